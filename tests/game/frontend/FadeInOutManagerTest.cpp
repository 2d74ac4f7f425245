// The screen fade: black on the game's first frame, lifted by the login scene, off 1 s after
// FadeOut, and kept across scene loads.
#include "game/frontend/FadeInOutManager.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

struct Fade : ::testing::Test {
    // Declared before the world, so it is destroyed after it: the data folder outlives the world
    // that uses it.
    test::TempDir dir;
    std::unique_ptr<test::TestWorld> w;
    void SetUp() override {
        Options o;
        o.dataDir = dir.path();
        o.player = "p1";
        w = std::make_unique<test::TestWorld>(o);
        ASSERT_TRUE(w->loadScene("Login"));
    }
    // Looked up anew on each call and dereferenced unchecked, so the object must exist in the
    // current world.
    Canvas& canvas() { return *w->get<Canvas>("FadeInOut/FadeCanvas"); }
    Animator& animator() { return *w->get<Animator>("FadeInOut/FadeCanvas"); }
};

TEST_F(Fade, TheCanvasStartsCoveringAndGoesOffOneSecondAfterFadeOut) {
    w->step(1);  // the login scene's FadeOut, in its first frame
    EXPECT_TRUE(canvas().isShown());
    EXPECT_EQ(animator().currentState(), "FadeOut");
    // 59 frames have now run, about 0.98 s at 60 frames a second; the next three make 62, about
    // 1.03 s.
    w->step(58);
    EXPECT_TRUE(canvas().isShown()) << "still on just before 1 s";
    w->step(3);
    EXPECT_FALSE(canvas().isShown());
}

TEST_F(Fade, FadeInShowsTheCanvasAgain) {
    w->stepSeconds(1.5f);
    // Without a hidden canvas first, the check after FadeIn would prove nothing.
    ASSERT_FALSE(canvas().isShown());
    FadeInOutManager::instance->FadeIn();
    // No frame has run since the call, so FadeIn itself must show the canvas; the animator's state
    // is read one frame later.
    EXPECT_TRUE(canvas().isShown());
    w->step(1);
    EXPECT_EQ(animator().currentState(), "FadeIn");
}

TEST_F(Fade, TheFadeSurvivesTheLoadAndTheLatestCopyIsTheInstance) {
    FadeInOutManager* first = FadeInOutManager::instance;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, w->get<FadeInOutManager>("FadeInOut"));
    w->step(1);
    ASSERT_TRUE(w->loadScene("Lobby"));
    w->step(1);
    // The same pointer means the load neither replaced the manager nor handed the instance to
    // another.
    EXPECT_EQ(FadeInOutManager::instance, first);
    EXPECT_EQ(w->get<FadeInOutManager>("FadeInOut"), first);

    w->build(R"({"objects": [{"name": "Fade2", "components": [{"type": "FadeInOutManager"}]}]})");
    // Checked before any step: building the second manager is enough to take over the instance.
    EXPECT_EQ(FadeInOutManager::instance, w->get<FadeInOutManager>("Fade2"));
    // Gives a removal put off to a later frame time to show.
    w->step(2);
    EXPECT_NE(w->find("FadeInOut"), nullptr) << "no copy is removed";
    EXPECT_NE(w->find("Fade2"), nullptr);
}

}  // namespace
}  // namespace vesper
