// The hard medals against a stage's author time T: AUTHOR at or under T, GOLD within 10 %,
// SILVER within 25 %, BRONZE for any other hard clear, none without a clear; and the next medal
// with the time that earns it.
#include <gtest/gtest.h>

#include "game/data/Medals.h"

namespace vesper {
namespace {

TEST(Medals, TheTimeAgainstTheAuthorTimeGivesTheMedalAndTheNextOne) {
    const struct {
        float time, author;
        Medal medal;
        Medal next;
        float nextTime;
    } cases[] = {
        {0.0f, 30.0f, Medal::None, Medal::Bronze, 0.0f},       // never cleared on hard
        {25.0f, 30.0f, Medal::Author, Medal::None, 0.0f},      // under the author time
        {30.0f, 30.0f, Medal::Author, Medal::None, 0.0f},      // exactly it
        {30.01f, 30.0f, Medal::Gold, Medal::Author, 30.0f},    // just over it
        {33.0f, 30.0f, Medal::Gold, Medal::Author, 30.0f},     // 1.1 T
        {33.01f, 30.0f, Medal::Silver, Medal::Gold, 33.0f},    //
        {37.5f, 30.0f, Medal::Silver, Medal::Gold, 33.0f},     // 1.25 T
        {37.51f, 30.0f, Medal::Bronze, Medal::Silver, 37.5f},  //
        {600.0f, 30.0f, Medal::Bronze, Medal::Silver, 37.5f},  // any hard clear
        {40.0f, 0.0f, Medal::Bronze, Medal::None, 0.0f},       // a stage without an author time
        {0.0f, 0.0f, Medal::None, Medal::Bronze, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.time << " s against " << c.author << " s");
        const Medal m = medalFor(c.time, c.author);
        EXPECT_EQ(m, c.medal);
        float t = -1;
        EXPECT_EQ(nextMedal(m, c.author, t), c.next);
        EXPECT_NEAR(t, c.nextTime, 1e-4);
    }
    EXPECT_STREQ(medalName(Medal::Author), "AUTHOR");
    EXPECT_STREQ(medalName(Medal::Gold), "GOLD");
    EXPECT_STREQ(medalName(Medal::Silver), "SILVER");
    EXPECT_STREQ(medalName(Medal::Bronze), "BRONZE");
    EXPECT_STREQ(medalName(Medal::None), "");
}

}  // namespace
}  // namespace vesper
