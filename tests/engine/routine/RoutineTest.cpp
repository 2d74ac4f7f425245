/*
 * Checks when routines run, wait and stop. The Timer component notes the frame and time at each
 * step of its routines, so a test starts one by name, steps the world and reads how many steps
 * were noted and when. One entry means the routine has begun and is waiting.
 */
#include <gtest/gtest.h>

#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

// Records the frame in which each step of its routine runs.
class Timer : public Component {
public:
    float seconds = 1.0f;
    std::vector<int64_t> steps;
    std::vector<double> times;
    RoutineId last = 0;

    static void reflect(TypeBuilder<Timer>& t) {
        t.field("seconds", &Timer::seconds)
            .routine("Wait", &Timer::Wait)
            .routine("Twice", &Timer::Twice);
    }
    Routine Wait() {
        mark();
        co_await wait(seconds);
        mark();
    }
    Routine Twice() {
        mark();
        co_await wait(0);
        mark();
        co_await wait(0);
        mark();
    }
    // Adds to both lists together, so steps[i] and times[i] describe the same moment.
    void mark() {
        steps.push_back(time().frameCount);
        times.push_back(time().time);
    }
};

class Routines : public ::testing::Test {
protected:
    // The type must be registered before build(), which finds it by the name in the JSON.
    void SetUp() override {
        w->types().add<Timer>("Timer");
        w.build(R"({"objects": [{"name": "T", "components": [{"type": "Timer"}]}]})");
        t = w.get<Timer>("T");
    }
    TestWorld w;
    Timer* t = nullptr;
};

TEST_F(Routines, FirstStepRunsAtOnceInTheCallersFrame) {
    w.step(5);
    t->startRoutine("Wait");
    ASSERT_EQ(t->steps.size(), 1u);
    EXPECT_EQ(t->steps[0], 4);  // frames counted from 0
}

struct WaitCase {
    float seconds;
    float dt;
};

TEST_F(Routines, AWaitResumesInTheFirstFrameAtOrAfterItsEnd) {
    const WaitCase cases[] = {
        {1.0f, 1.0f / 60}, {1.0f, 0.3f}, {0.5f, 0.02f}, {0.25f, 0.1f}, {0.0f, 1.0f / 60}};
    for (const auto& c : cases) {
        t->steps.clear();
        t->times.clear();
        t->seconds = c.seconds;
        w.step(1, c.dt);
        t->startRoutine("Wait");
        const double started = t->times[0];
        // The longest case needs 60 frames, so the limit of 400 only ends a wait that never
        // resumes.
        for (int i = 0; i < 400 && t->steps.size() < 2; ++i) w.step(1, c.dt);
        ASSERT_EQ(t->steps.size(), 2u) << c.seconds << " s at " << c.dt;
        const double resumed = t->times[1];
        EXPECT_GE(resumed + 1e-6, started + c.seconds) << c.seconds << " s at " << c.dt;
        // The frame before the resume must lie before the wait's end. For 1 s at 0.3 s a frame the
        // routine resumes at 1.2, and 1.2 - 0.3 = 0.9 is below 1. A wait of 0 may take until the
        // next frame, so it gets one more dt.
        EXPECT_LT(resumed - c.dt, started + c.seconds - 1e-6 + (c.seconds == 0 ? c.dt : 0))
            << "resumed a frame late: " << c.seconds << " s at " << c.dt;
    }
}

TEST_F(Routines, AOneSecondWaitAtSixtyFramesTakesSixtyFrames) {
    w.step(1);
    t->startRoutine("Wait");
    // One frame short of the full second, so the routine must still be waiting.
    w.step(59);
    EXPECT_EQ(t->steps.size(), 1u);
    w.step(1);
    ASSERT_EQ(t->steps.size(), 2u);
    EXPECT_EQ(t->steps[1] - t->steps[0], 60);
}

TEST_F(Routines, WaitsOfZeroResumeOncePerFrame) {
    w.step(1);
    t->startRoutine("Twice");  // started in update order, before the routine phase
    w.step(3);
    ASSERT_EQ(t->steps.size(), 3u);
    // Two waits of 0 in a row must not both end in the same frame.
    EXPECT_NE(t->steps[1], t->steps[2]);
}

TEST_F(Routines, StopWithTheirObject) {
    t->seconds = 0.5f;
    t->startRoutine("Wait");
    t->gameObject().setActive(false);
    // Twice the length of the wait, so a routine still alive would have noted its second step.
    w.stepSeconds(1);
    EXPECT_EQ(t->steps.size(), 1u);  // deactivation stopped it
    t->gameObject().setActive(true);
    t->startRoutine("Wait");
    w->destroy(t->gameObject());
    w.step(1);
    EXPECT_EQ(w->routines().activeCount(), 0);
}

TEST_F(Routines, UnknownNameWarnsAndStartsNothing) {
    // 0 is the id that stands for no routine.
    EXPECT_EQ(t->startRoutine("Nope"), 0u);
    EXPECT_TRUE(w.log().contains("no routine 'Nope'"));
    EXPECT_EQ(w->routines().activeCount(), 0);
}

TEST_F(Routines, StopEndsARoutineAtOnce) {
    RoutineId id = t->startRoutine("Wait");
    EXPECT_TRUE(w->routines().isRunning(id));
    t->stopRoutine(id);
    w.stepSeconds(2);
    EXPECT_EQ(t->steps.size(), 1u);
}

}  // namespace
}  // namespace vesper::test
