/*
 * Checks that a material file is read whole or not at all, and that a scene naming a missing one
 * fails to build. Bad texts are parsed one by one and judged by the returned false, the file name
 * and cause in the message, and an output left untouched.
 */
#include "engine/physics/PhysicsMaterial2D.h"

#include <gtest/gtest.h>

#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

TEST(PhysicsMaterial, ReadsFrictionAndBouncinessAndRejectsBadFiles) {
    PhysicsMaterial2D m;
    std::string err;
    ASSERT_TRUE(parsePhysicsMaterial(R"({"friction": 0.25, "bounciness": 0.5})",
                                     "assets/physics/Ice.json", m, err))
        << err;
    EXPECT_FLOAT_EQ(m.friction, 0.25f);
    EXPECT_FLOAT_EQ(m.bounciness, 0.5f);

    struct Case {
        const char* text;
        const char* mentions;
    };
    const Case bad[] = {
        {R"({"friction": )", "assets/physics/Bad.json"},
        {R"([0.4, 0])", "expected an object"},
        {R"({"friction": 0.4, "bouncy": 0})", "'bouncy'"},
        {R"({"friction": "high"})", "'friction': expected a number"},
        {R"({"friction": -1})", "'friction': expected a number of at least 0, got -1"},
        {R"({"bounciness": 2})", "'bounciness': expected a number from 0 to 1, got 2"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.text);
        PhysicsMaterial2D kept;
        // A value set beforehand shows up a partial read: in the 'bouncy' case friction 0.4 is
        // valid, and must still not be stored.
        kept.friction = 0.9f;
        // Otherwise the last case's message could satisfy the searches below.
        err.clear();
        EXPECT_FALSE(parsePhysicsMaterial(c.text, "assets/physics/Bad.json", kept, err));
        EXPECT_NE(err.find("assets/physics/Bad.json"), std::string::npos) << err;
        EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
        EXPECT_FLOAT_EQ(kept.friction, 0.9f) << "a bad file changes nothing";
    }
}

TEST(PhysicsMaterial, SceneWithAMissingMaterialFailsNamingIt) {
    TestWorld w;
    std::string err;
    EXPECT_FALSE(w.tryBuild(R"({"objects": [{"name": "Hero", "components": [
        {"type": "Rigidbody2D", "fields": {"material": "physmat:Missing"}}]}]})",
                            err));
    EXPECT_NE(err.find("physics/Missing.json"), std::string::npos) << err;
    EXPECT_NE(err.find("Rigidbody2D"), std::string::npos) << err;
    // The failed build leaves no half-made object behind.
    EXPECT_EQ(w.find("Hero"), nullptr);
}

}  // namespace
}  // namespace vesper::test
