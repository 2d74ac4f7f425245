/*
 * Checks the pure functions that turn a run's seconds into clock text, scale gold by difficulty
 * and make leaderboard scores. They need no game world, so each test is a table or a few direct
 * calls, mostly at rounding edges and limits.
 */
#include <gtest/gtest.h>

#include "game/data/ClockText.h"

namespace vesper {
namespace {

struct ClockCase {
    float t;
    const char* text;
    int minutes;
};

TEST(ClockText, ReadsAsTheHudShowsIt) {
    // 59.996 rounds up to 60.00 seconds without carrying into the minutes, so it reads 00:60.00
    // and not 01:00.00.
    const ClockCase cases[] = {
        {65.237f, "01:05.24", 1},
        {600, "10:00.00", 10},
        {59.996f, "00:60.00", 0},
        {0, "00:00.00", 0},
        {90, "01:30.00", 1},
        {9.5f, "00:09.50", 0},
        {10, "00:10.00", 0},
        {725.5f, "12:05.50", 12},
        // Never below zero: the frame before a time-out has the time a hair under 0.
        {-0.01f, "00:00.00", 0},
        {-0.004f, "00:00.00", 0},
        {-75, "00:00.00", 0},
    };
    // The same parts are reused for all rows, so each call must overwrite what the last one left.
    ClockParts p;
    for (const auto& c : cases) {
        splitClock(c.t, p);
        EXPECT_STREQ(p.text, c.text) << c.t;
        EXPECT_EQ(p.minutes, c.minutes) << c.t;
    }
    splitClock(59.996f, p);
    EXPECT_FLOAT_EQ(p.secondsValue, 60.0f);
}

TEST(ClockText, FollowsTheCulture) {
    ClockParts p;
    splitClock(65.237f, p, NumberCulture{",", ".", "-"});
    EXPECT_STREQ(p.text, "01:05,24");
    EXPECT_FLOAT_EQ(p.secondsValue, 5.24f);
}

TEST(ClockText, GoldByDifficultyRoundsHalvesToEven) {
    // Columns are reward, difficulty and expected gold. At difficulty 2, 25 gives 37.5 and so 38,
    // while 15 gives 22.5 and so 22; a difficulty outside 1 to 3 gives -1.
    const int cases[][3] = {{25, 2, 38},
                            {15, 2, 22},
                            {1, 2, 2},
                            {3, 2, 4},
                            {5, 2, 8},
                            {7, 2, 10},
                            {25, 1, 25},
                            {25, 3, 50},
                            {25, 0, -1},
                            {25, 4, -1},
                            // design rewards too large to scale stop at the largest int
                            {2000000000, 2, 2147483647},
                            {2000000000, 3, 2147483647}};
    for (const auto& c : cases)
        EXPECT_EQ(goldForDifficulty(c[0], c[1]), c[2]) << c[0] << " at " << c[1];
}

TEST(ClockText, ScoresAreTruncatedMilliseconds) {
    EXPECT_EQ(leaderboardScore(65.2374f), 65237);
    EXPECT_EQ(leaderboardScore(70.0f), 70000);
    // 0.9 ms becomes 0, where rounding would give 1.
    EXPECT_EQ(leaderboardScore(0.0009f), 0);
}

}  // namespace
}  // namespace vesper
