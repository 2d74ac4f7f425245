// The login scene as the game ships it: the status line, the sign-in and the way on to the lobby.
#include "game/frontend/LoginManager.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "services/gameservices/LocalGameServices.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

constexpr const char* kConnecting = "Connecting To Google Play";
constexpr const char* kSignedIn = "Successfully Logged in Google Play";

struct LoginScene : ::testing::Test {
    test::TempDir dir;
    std::unique_ptr<test::TestWorld> w;
    LocalGameServices* gs = nullptr;

    void SetUp() override {
        Options o;
        o.dataDir = dir.path();
        o.player = "p1";
        w = std::make_unique<test::TestWorld>(o);
        gs = (*w)->system<LocalGameServices>();
    }
    void load() { ASSERT_TRUE(w->loadScene("Login")); }
    const Text& status() { return *w->get<Text>("Login/Safe/Status"); }
    std::string scene() { return (*w)->scenes().activeName(); }
    double now() { return (*w)->time().time; }
    /// Steps until the active scene is no longer the login scene (at most `seconds`); the time
    /// of the frame that loaded the next one, or -1.
    double stepUntilLeft(double seconds) {
        while (now() < seconds) {
            w->step(1);
            if (scene() != "Login") return now();
        }
        return -1;
    }
};

TEST_F(LoginScene, ASignInAfterTwoSecondsLoadsTheLobbyOnceAboutSixSecondsIn) {
    gs->settings.signInDelay = 2.0f;
    load();
    w->step(1);
    EXPECT_EQ(status().text, kConnecting);
    w->stepSeconds(1.9f);
    EXPECT_EQ(status().text, kConnecting);
    w->stepSeconds(0.2f);
    EXPECT_EQ(status().text, kSignedIn);
    EXPECT_EQ(status().color, (Color{0.13725491f, 1, 0, 1}));
    EXPECT_TRUE(w->field("Manager", "LoginManager", "login").get<bool>());

    const double loaded = stepUntilLeft(10);
    EXPECT_NEAR(loaded, 6.0, 2.0 / 60) << "4 s after the sign-in";
    EXPECT_EQ(scene(), "Lobby");
    EXPECT_EQ((*w)->scenes().activeBuildIndex(), 1);
    w->stepSeconds(6.0f);
    EXPECT_EQ(scene(), "Lobby");
    EXPECT_GT((*w)->time().timeSinceLevelLoad, 5.9) << "loaded once, never again";
}

TEST_F(LoginScene, AFailedSignInChangesNothingAndNeverLoadsTheLobby) {
    gs->settings.signInFails = true;
    load();
    w->step(1);
    const Color before = status().color;
    w->stepSeconds(30.0f);
    EXPECT_EQ(scene(), "Login");
    EXPECT_EQ(status().text, kConnecting);
    EXPECT_EQ(status().color, before);
    EXPECT_FALSE(w->field("Manager", "LoginManager", "login").get<bool>());
    EXPECT_EQ(gs->pendingCount(), 0u) << "the sign-in did report, and is not tried again";
}

TEST_F(LoginScene, PlayOfflineLoadsTheLobbyFourSecondsLater) {
    gs->settings.signInFails = true;
    load();
    w->step(30);
    w->script("@40 tap Login/Safe/PlayOffline");
    w->step(11);  // the tap lands in frame 40
    const double tapped = now();
    const double loaded = stepUntilLeft(tapped + 6);
    EXPECT_NEAR(loaded - tapped, 4.0, 2.0 / 60);
    EXPECT_EQ(scene(), "Lobby");
}

TEST_F(LoginScene, ASignInThatReportsAfterTheSceneIsGoneIsIgnored) {
    gs->settings.signInDelay = 6.0f;
    load();
    w->step(1);
    w->get<LoginManager>("Manager")->StartTest();
    EXPECT_GT(stepUntilLeft(5), 0);
    w->stepSeconds(2.0f);  // the sign-in's callback arrives in the lobby
    EXPECT_EQ(scene(), "Lobby");
    EXPECT_EQ(gs->pendingCount(), 0u);
}

TEST_F(LoginScene, TheTargetFrameRateIsSixtyWhereTheDisplayReportsNone) {
    // The display's own rate is taken as it is (see the walking hero's test at 60 and 120 Hz).
    (*w)->mutableTime().refreshRate = 0;
    load();
    w->step(1);
    EXPECT_EQ((*w)->time().targetFrameRate, 60);
}

}  // namespace
}  // namespace vesper
