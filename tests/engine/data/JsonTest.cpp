/*
 * Checks the helpers that read settings out of parsed JSON and the exact wording of their errors.
 * The caller passes in the text that says where it is, and a message is that place, a colon and
 * what is wrong. Typed readers write through a reference only when the value is good, so a default
 * set beforehand survives an absent or bad field.
 */
#include "engine/data/Json.h"

#include <gtest/gtest.h>

#include <functional>

namespace vesper {
namespace {

// A parse failure is reported with EXPECT, so the calling test goes on with whatever the document
// then holds.
Json doc(const char* text) {
    Json j;
    std::string error;
    EXPECT_TRUE(parseJson(text, "t.json", j, error)) << error;
    return j;
}

TEST(JsonReader, UnknownKeysAndNonObjectsNameTheFileThePlaceAndTheKey) {
    const struct {
        const char* text;
        const char* hint;
        const char* error;  // the whole message, or "" when the keys pass
    } cases[] = {
        {R"({"speed": 1, "loop": true})", "", ""},
        {R"({})", "", ""},
        {R"({"speed": 1, "sped": 2})", "", "t.json: states[2]: unknown key 'sped'"},
        {R"({"sped": 2})", "speed, loop", "t.json: states[2]: unknown key 'sped' (speed, loop)"},
        {R"([1, 2])", "", "t.json: states[2]: expected an object"},
        {R"("speed")", "speed, loop", "t.json: states[2]: expected an object (speed, loop)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const bool ok =
            json::checkKeys(doc(c.text), {"speed", "loop"}, "t.json: states[2]", error, c.hint);
        // An empty expected error means the keys pass. The message is compared too, so success
        // must also leave the error empty.
        EXPECT_EQ(ok, *c.error == '\0');
        EXPECT_EQ(error, c.error);
    }
}

TEST(JsonReader, TypedFieldsCheckTypeAndRangeAndLeaveAbsentOnesAlone) {
    const Json j = doc(R"({"gain": 0.5, "loud": 9, "name": "Run", "empty": "", "count": 3,
                           "half": 2.5, "on": true, "word": "yes"})");
    const std::string at = "sounds/a.json: layers[1]";
    // The starting values differ from those in the document, so a read that did nothing would
    // show. 7 also lies outside the range 0 to 1 used for the missing key: a default is not
    // checked against the range.
    float f = 7;
    double d = 7;
    int n = 7;
    bool b = false;
    std::string s = "kept";
    std::string error;

    // Present and good: read; absent: the value stays.
    EXPECT_TRUE(json::number(j, "gain", 0, 1, f, at, error) && f == 0.5f) << error;
    EXPECT_TRUE(json::number(j, "missing", 0, 1, d, at, error) && d == 7) << error;
    EXPECT_TRUE(json::wholeNumber(j, "count", 0, 10, n, at, error) && n == 3) << error;
    EXPECT_TRUE(json::flag(j, "on", b, at, error) && b) << error;
    EXPECT_TRUE(json::text(j, "missing", s, at, error) && s == "kept") << error;
    EXPECT_TRUE(json::name(j, "name", s, at, error) && s == "Run") << error;

    // The reads are stored as lambdas that capture by reference, so they run in the loop below and
    // write to the same variables as the good reads. With kNoMax the message says "at least"
    // instead of giving a range. A name must be present and not empty, whereas an absent text is
    // accepted.
    const struct {
        std::function<bool()> read;
        std::string message;
    } bad[] = {
        {[&] { return json::number(j, "loud", 0, 4, f, at, error); },
         "'loud': expected a number from 0 to 4, got 9"},
        {[&] { return json::number(j, "word", 0, json::kNoMax, d, at, error); },
         "'word': expected a number of at least 0, got \"yes\""},
        {[&] { return json::number(j, "gain", 0.75, json::kNoMax, d, at, error); },
         "'gain': expected a number of at least 0.75, got 0.5"},
        {[&] { return json::wholeNumber(j, "half", 0, 10, n, at, error); },
         "'half': expected a whole number from 0 to 10, got 2.5"},
        {[&] { return json::flag(j, "count", b, at, error); },
         "'count': expected true or false, got 3"},
        {[&] { return json::text(j, "on", s, at, error); }, "'on': expected a text, got true"},
        {[&] { return json::name(j, "empty", s, at, error); },
         "'empty': expected a name, got \"\""},
        {[&] { return json::name(j, "missing", s, at, error); }, "'missing': expected a name"},
    };
    for (const auto& c : bad) {
        // Cleared so that a message left from the case before cannot pass for this one.
        error.clear();
        EXPECT_FALSE(c.read());
        EXPECT_EQ(error, at + ": " + c.message);
    }
    // A failed read changes nothing.
    EXPECT_EQ(f, 0.5f);
    // Still the starting value: "word" had the wrong type and 0.5 was below the minimum of 0.75.
    EXPECT_EQ(d, 7);
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(b);
    EXPECT_EQ(s, "Run");
}

}  // namespace
}  // namespace vesper
