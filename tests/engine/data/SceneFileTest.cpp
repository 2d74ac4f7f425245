/*
 * Builds scenes from JSON and checks both the objects that result and the errors for bad input. An
 * error names the file and the path down to the bad object, component or field, and a failed build
 * must leave none of its objects behind. Scene files, prefabs and frames are written to a
 * temporary assets folder that the world is given when it is constructed. Tests that use HookProbe
 * in JSON register it with the world first, since components are looked up by type name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include "tests/engine/scene/HookProbe.h"

#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

struct BadScene {
    const char* json;
    const char* message;  // part of the error
};

// All cases share one world, so an object left over from one failed build would show up in the
// check after it. References are written as @Object, or @Object:Component when the field wants a
// component.
TEST(SceneFile, ErrorsNameTheFileAndThePlace) {
    TestWorld w;
    registerHookProbe(w.world());
    const BadScene cases[] = {
        {R"({"objects": [{"name": "A",}]})", "test scene:1:"},
        {R"({"things": []})", "expected {\"objects\""},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "objects[0]: unknown key 'colour'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "objects[0] 'A': components[0]: unknown component type 'Nope'"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "HookProbe", "fields": {"value": "x"}}]}]}]})",
         "objects[0] 'A' > children[0] 'B': components[0] 'HookProbe': field 'value': expected a "
         "whole "
         "number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "HookProbe", "fields": {"valeu": 1}}]}]})",
         "field 'valeu': HookProbe has no such field"},
        {R"({"objects": [{"name": "A", "components": [{"type": "HookProbe", "fields": {"target": "@Missing"}}]}]})",
         "no object 'Missing'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "HookProbe", "fields": {"peer": "@A:Timer"}}]}]})",
         "has no component 'Timer'"},
        {R"({"objects": [{"prefab": "NoSuchPrefab"}]})", "prefab 'NoSuchPrefab' does not exist"},
        {R"({"objects": [{"name": "A", "layer": 40}]})", "layer: unknown layer 40"},
        {R"({"objects": [{"name": "A", "transform": {"position": [1]}}]})",
         "transform: position: expected [x, y, z]"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(w.tryBuild(c.json, error)) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos)
            << "error: " << error << "\nexpected: " << c.message;
        // Nothing half-built is left behind.
        EXPECT_EQ(w.find("A"), nullptr) << c.json;
    }
}

TEST(SceneFile, NumbersOutOfRangeAndEndlessNestingAreClearErrors) {
    TestWorld w;
    // 100000 nested arrays are far beyond the limit of 256 levels, so the reader has to stop with
    // an error instead of recursing to the bottom. The text is tried twice below, once for the
    // place and once for the reason.
    const std::string deep =
        "{\"objects\": [" + std::string(100000, '[') + std::string(100000, ']') + "]}";
    const struct {
        std::string json, message;
    } cases[] = {
        {"{\"objects\": [\n {\"name\": \"A\", \"transform\": {\"position\": [1e309, 0, 0]}}]}",
         "test scene:2:43: bad JSON (number overflow parsing '1e309')"},
        {deep, "test scene:1:"},
        {deep, "nested deeper than 256 levels"},
        {R"({"objects": [{"name": "A", "transform": {"position": [1e38, 1e38, 0]}}]})",
         "objects[0] 'A': transform: position: outside the world"},
        {R"({"objects": [{"name": "A", "transform": {"position": [-1000001, 0, 0]}}]})",
         "objects[0] 'A': transform: position: outside the world"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(w.tryBuild(c.json, error));
        EXPECT_NE(error.find(c.message), std::string::npos)
            << "error: " << error << "\nexpected: " << c.message;
        // The message has to stay on one line even when the scene text has several.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
        EXPECT_EQ(w.find("A"), nullptr);
    }
    std::string error;
    // The limit itself is allowed on both sides: 1000000 passes here, while -1000001 was refused
    // above.
    EXPECT_TRUE(w.tryBuild(
        R"({"objects": [{"name": "A", "transform": {"position": [1000000, -1000000, 0]}}]})",
        error))
        << error;
}

TEST(SceneFile, ABadSceneFileLeavesTheRunningSceneAlone) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() + "/scenes");
    std::filesystem::create_directories(dir.path() + "/config");
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir.file("scenes/" + name + ".json")) << text;
    };
    write("Good", R"({"objects": [{"name": "Stay"}]})");
    // X is valid and stands before the bad Y, so the check that X is absent shows that objects
    // ahead of the error are dropped as well.
    write("Broken",
          R"({"objects": [{"name": "X"}, {"name": "Y", "components": [{"type": "Nope"}]}]})");
    Options o;
    o.assetsDir = dir.path();
    // The options have to be complete before the world is made from them. The world is declared
    // after the folder and is therefore destroyed before it.
    TestWorld w(o);
    ASSERT_TRUE(w.loadScene("Good"));
    EXPECT_FALSE(w.loadScene("Broken"));
    // The failed load must neither unload the objects of the running scene nor change the active
    // scene's name.
    EXPECT_NE(w.find("Stay"), nullptr);
    EXPECT_EQ(w.find("X"), nullptr);
    EXPECT_EQ(w->scenes().activeName(), "Good");
    EXPECT_TRUE(w.log().contains("scenes/Broken.json: objects[1] 'Y'"));
    EXPECT_FALSE(w.loadScene("../Good"));  // names never leave the scenes folder
}

TEST(SceneFile, PrefabInstancesTakeOverridesAndResolveInsideThemselves) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() + "/prefabs");
    std::ofstream(dir.file("prefabs/Bot.json")) << R"({"object": {"name": "Bot",
        "components": [{"type": "HookProbe", "fields": {"value": 1, "target": "@Eye"}}],
        "children": [{"name": "Eye", "components": [{"type": "HookProbe", "fields": {"value": 2}}]}]}})";
    Options o;
    o.assetsDir = dir.path();
    TestWorld w(o);
    registerHookProbe(w.world());
    // An override key without a path means a component on the root of the prefab; "Eye:HookProbe"
    // means one on the child Eye. Bot2 has no overrides and shows that those of Bot1 do not change
    // the shared prefab.
    w.build(R"({"objects": [
        {"prefab": "Bot", "name": "Bot1", "transform": {"position": [3, 4]}, "overrides": {"HookProbe": {"value": 10}, "Eye:HookProbe": {"value": 20}}},
        {"prefab": "Bot", "name": "Bot2"}]})");
    HookProbe* b1 = w.get<HookProbe>("Bot1");
    HookProbe* b2 = w.get<HookProbe>("Bot2");
    ASSERT_TRUE(b1 && b2);
    EXPECT_EQ(b1->value, 10);
    EXPECT_EQ(w.get<HookProbe>("Bot1/Eye")->value, 20);
    EXPECT_EQ(b2->value, 1);
    // Both instances hold a child called Eye, so @Eye has to be looked up inside the instance it
    // was written for. A search of the whole scene could give both the same one.
    EXPECT_EQ(b1->target, w.find("Bot1/Eye"));
    EXPECT_EQ(b2->target, w.find("Bot2/Eye"));
    // A position may leave out z, which is then 0 here.
    EXPECT_EQ(w.find("Bot1")->transform().position(), (Vec3{3, 4, 0}));
}

// A frame is shared by several scenes: its objects become the scene's own roots, reach the
// scene's objects by path both ways and take the scene's overrides and extra children.
TEST(SceneFile, AnIncludedFrameBuildsItsObjectsAsSceneRoots) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() + "/frames");
    // Run refers to Hero, which is not in the frame and comes later in the scene, so references
    // can be resolved only once the objects of both exist.
    std::ofstream(dir.file("frames/Frame.json")) << R"({"objects": [
        {"name": "Run", "components": [{"type": "HookProbe", "fields": {"value": 1, "target": "@Hero"}}]},
        {"name": "Cam", "children": [{"name": "Lens", "components": [{"type": "HookProbe"}]}]}]})";
    Options o;
    o.assetsDir = dir.path();
    TestWorld w(o);
    registerHookProbe(w.world());
    // Keys in overrides are an object path, a colon and a component type, with GameObject standing
    // for the object's own settings such as its transform. Keys in children are paths alone, and
    // their objects are added below the one named.
    w.build(R"({"objects": [
        {"include": "Frame", "overrides": {"Run:HookProbe": {"value": 4},
                                           "Cam/Lens:HookProbe": {"target": "@Run"},
                                           "Cam:GameObject": {"transform": {"position": [5, 6]}}},
         "children": {"Cam/Lens": [{"name": "Sun"}]}},
        {"name": "Hero", "components": [{"type": "HookProbe", "fields": {"target": "@Cam"}}]}]})");
    ASSERT_NE(w.get<HookProbe>("Run"), nullptr);
    EXPECT_EQ(w.get<HookProbe>("Run")->value, 4);
    EXPECT_EQ(w.get<HookProbe>("Run")->target, w.find("Hero"));
    EXPECT_EQ(w.get<HookProbe>("Hero")->target, w.find("Cam"));
    EXPECT_EQ(w.get<HookProbe>("Cam/Lens")->target, w.find("Run"));
    EXPECT_NE(w.find("Cam/Lens/Sun"), nullptr);
    EXPECT_EQ(w.find("Cam")->transform().position(), (Vec3{5, 6, 0}));

    // Paths in overrides and children must exist in the frame, even when there is nothing to
    // apply, as with the empty override for Gone. An include entry takes no name of its own.
    const BadScene bad[] = {
        {R"({"objects": [{"include": "Nope"}]})", "frame 'Nope' does not exist"},
        {R"({"objects": [{"include": "../Frame"}]})", "may hold only letters"},
        {R"({"objects": [{"include": "Frame", "overrides": {"Gone:HookProbe": {}}}]})",
         "no object 'Gone' in frame 'Frame'"},
        {R"({"objects": [{"include": "Frame", "children": {"Cam/Gone": []}}]})",
         "no object 'Cam/Gone'"},
        {R"({"objects": [{"include": "Frame", "name": "X"}]})", "unknown key 'name'"},
    };
    for (const auto& c : bad) {
        // The first world already holds a Run, so each case gets a new one. Otherwise the check
        // that Run is absent would find the object from the good build.
        TestWorld fresh(o);
        registerHookProbe(fresh.world());
        std::string error;
        EXPECT_FALSE(fresh.tryBuild(c.json, error)) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos)
            << "error: " << error << "\nexpected: " << c.message;
        EXPECT_EQ(fresh.find("Run"), nullptr) << c.json;
    }
}

}  // namespace
}  // namespace vesper::test
