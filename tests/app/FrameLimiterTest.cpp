// The frame limiter holds a window to its target rate only where vsync does not.
#include <gtest/gtest.h>

#include "app/FrameLimiter.h"

namespace vesper {
namespace {

/// Runs `frames` frames that take `work` s of drawing plus `vsyncWait` s of waiting in the swap,
/// sleeping what the limiter asks; returns the average frame period over the last half.
double averagePeriod(FrameLimiter& limiter, int target, double work, double vsyncWait,
                     int frames = 240) {
    double now = 0, halfway = 0;
    for (int i = 0; i < frames; ++i) {
        if (i == frames / 2) halfway = now;
        now += work + vsyncWait;
        now += limiter.frameShown(now, target);
    }
    return (now - halfway) / (frames - frames / 2);
}

// A stay away (the app in the background, a lost focus) never lands in the game as a long frame:
// the frame after the clock starts afresh is one frame of the target rate at most.
TEST(FrameTime, TheFirstFrameBackIsOneFrameLong) {
    const struct {
        double elapsed;
        bool reset;
        int rate;
        float dt;
    } cases[] = {
        {0.016, false, 60, 0.016f},  {0.05, false, 60, 0.05f},      {30.0, false, 60, 1.0f / 3},
        {30.0, true, 60, 1.0f / 60}, {30.0, true, 144, 1.0f / 144}, {30.0, true, 0, 1.0f / 60},
        {0.004, true, 60, 0.004f},   {0.0, false, 60, 1.0f / 60},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(frameTime(c.elapsed, c.reset, c.rate, 1.0f / 3), c.dt)
            << c.elapsed << " s, reset " << c.reset << ", " << c.rate << " Hz";
}

TEST(FrameLimiter, FastFramesWithoutVsyncArePacedToTheTarget) {
    for (int target : {60, 120}) {
        SCOPED_TRACE(target);
        FrameLimiter limiter;
        EXPECT_NEAR(averagePeriod(limiter, target, 0.004, 0), 1.0 / target, 1e-9);
        EXPECT_TRUE(limiter.sleeping());
    }
}

TEST(FrameLimiter, VsyncAtTheTargetIsLeftAlone) {
    FrameLimiter limiter;
    // The swap waits for the display: each frame takes a 60 Hz period without any sleep.
    double now = 0;
    for (int i = 0; i < 240; ++i) {
        now += 1.0 / 60;
        EXPECT_EQ(limiter.frameShown(now, 60), 0.0);
    }
    EXPECT_FALSE(limiter.sleeping());
}

TEST(FrameLimiter, SlowFramesAndNoTargetNeverSleep) {
    FrameLimiter slow, unthrottled;
    EXPECT_NEAR(averagePeriod(slow, 60, 0.025, 0), 0.025, 1e-9);
    EXPECT_NEAR(averagePeriod(unthrottled, 0, 0.004, 0), 0.004, 1e-9);
    EXPECT_FALSE(unthrottled.sleeping());
}

TEST(FrameLimiter, ALateFrameDoesNotMakeTheNextOnesHurry) {
    FrameLimiter limiter;
    averagePeriod(limiter, 60, 0.002, 0);
    ASSERT_TRUE(limiter.sleeping());
    double now = 1000;  // a long hitch (a load)
    now += limiter.frameShown(now, 60);
    const double after = now + 0.002;
    EXPECT_NEAR(limiter.frameShown(after, 60), 1.0 / 60 - 0.002, 1e-9);
}

TEST(FrameLimiter, ANewTargetIsJudgedAfresh) {
    FrameLimiter limiter;
    averagePeriod(limiter, 60, 0.004, 0);
    ASSERT_TRUE(limiter.sleeping());
    // Now vsync paces the frames at 30 Hz and the target is 30: nothing to add.
    EXPECT_NEAR(averagePeriod(limiter, 30, 0.004, 1.0 / 30 - 0.004), 1.0 / 30, 1e-9);
    EXPECT_FALSE(limiter.sleeping());
}

}  // namespace
}  // namespace vesper
