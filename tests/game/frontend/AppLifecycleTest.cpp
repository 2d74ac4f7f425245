// The app's way to the background and back, as a phone (or a minimised window, a lost focus)
// sends it: a stage run waits behind the options menu, the audio output holds, the game
// service's saved games are on disk before the app may be ended; coming back lets the sound
// play, and the run goes on only when the player closes the menu.
#include "game/frontend/AppLifecycle.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "game/frontend/OptionManager.h"
#include "services/gameservices/LocalGameServices.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

struct Away : ::testing::Test {
    test::TestWorld w;
    AudioSystem& audio() { return *w->system<AudioSystem>(); }
    bool menuOpen() {
        return OptionManager::instance && OptionManager::instance->ButtonClickedNum == 1;
    }
};

TEST_F(Away, TheBackgroundPausesTheRunHoldsTheSoundAndWritesTheSavesOut) {
    ASSERT_TRUE(w.loadScene("Stage1"));
    w.step(200);  // past the countdown
    ASSERT_TRUE(OptionManager::instance && OptionManager::instance->Ingame);
    // A save still on its way when the app leaves.
    auto* service = w->system<LocalGameServices>();
    ASSERT_NE(service, nullptr);
    service->SaveFile("Gold", "77");
    w.script("@" + std::to_string(w->time().frameCount + 1) + " app background");
    w.step();
    EXPECT_TRUE(menuOpen());
    EXPECT_TRUE(audio().outputPaused());
    EXPECT_EQ(w.log().count("app: away (the run waits behind the menu)"), 1);
    EXPECT_EQ(w->system<AppLifecycle>()->timesAway(), 1);
    EXPECT_TRUE(service->finishWork(0)) << "the queue was written out on the way";
    w.step();
    EXPECT_TRUE(w->paused());
    const double clock = w->time().time;
    w.step(60);
    EXPECT_EQ(w->time().time, clock) << "away, the game's clock stands still";

    w.script("@" + std::to_string(w->time().frameCount + 1) + " app foreground");
    w.step();
    EXPECT_FALSE(audio().outputPaused());
    EXPECT_TRUE(menuOpen()) << "the run goes on when the player closes the menu";
    EXPECT_TRUE(w->paused());
    w.tapKey("escape");
    w.step();
    EXPECT_FALSE(w->paused());
}

// Outside a stage the way away holds the sound but opens no menu; a lost focus goes the same way.
TEST_F(Away, ALostFocusInTheLobbyOnlyHoldsTheSound) {
    ASSERT_TRUE(w.loadScene("Lobby"));
    w.step();
    w.script("@" + std::to_string(w->time().frameCount + 1) + " focus lost\n@" +
             std::to_string(w->time().frameCount + 5) + " focus gained");
    w.step(2);
    EXPECT_TRUE(audio().outputPaused());
    EXPECT_FALSE(menuOpen());
    EXPECT_FALSE(w->paused());
    w.step(5);
    EXPECT_FALSE(audio().outputPaused());
}

}  // namespace
}  // namespace vesper
