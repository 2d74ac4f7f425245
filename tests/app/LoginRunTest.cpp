// The game as a player starts it: the login scene first, the sign-in's status, the lobby 4 s after
// the sign-in; and with the sign-in failing, the scene stays until "PLAY OFFLINE" is tapped.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/SheetLoader.h"
#include "engine/render/Sprite.h"
#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

// Looks up one field of the sign-in message in the dump taken at `frame`. A frame that was not
// asked for with its own --dump-at makes at() throw, so keep the two lists in step.
Json status(const test::GameRun& run, int frame, const char* field) {
    return test::dumpedField(run.dumps.at(frame), "Login/Safe/Status", "Text", field);
}

TEST(LoginRun, SignsInThenEntersTheLobbyFourSecondsLater) {
    test::TempDir dir;
    // The sign-in reports 1.5 s in (frame 90); the lobby follows 4 s later (frame 330).
    const test::GameRun run = test::runGame(
        "--data-dir " + dir.path() +
        " --player p1 --frames 420 --dump-at 0 --dump-at 60 --dump-at 200 --dump-at 327 "
        "--dump-at 333 --dump-at 419");
    ASSERT_EQ(run.code, 0) << run.log;
    // Six --dump-at options must give six dumps. Stopping here keeps the at() calls below from
    // throwing on a missing frame.
    ASSERT_EQ(run.dumps.size(), 6u) << run.log;
    EXPECT_EQ(run.dumps.at(0)["scene"], "Login");
    EXPECT_TRUE(test::dumpedField(run.dumps.at(0), "FadeInOut/FadeCanvas", "Canvas", "enabled"));
    EXPECT_EQ(status(run, 60, "text"), "Connecting To Google Play");
    EXPECT_EQ(status(run, 200, "text"), "Successfully Logged in Google Play");
    const Json green = status(run, 200, "color");
    ASSERT_EQ(green.size(), 4u);
    // The dump holds colour channels as fractions of 1. Scaling and rounding compares the red
    // channel as the byte 35, about 0.137, without depending on how the float was printed.
    EXPECT_EQ(static_cast<int>(std::lround(green[0].get<double>() * 255)), 35);
    EXPECT_EQ(green[1].get<double>(), 1.0);
    EXPECT_EQ(green[2].get<double>(), 0.0);
    // The change is due at 90 + 4 * 60 = 330. Looking three frames to each side pins the moment
    // while allowing for a frame or two of slack.
    EXPECT_EQ(run.dumps.at(327)["scene"], "Login");
    EXPECT_EQ(run.dumps.at(333)["scene"], "Lobby");
    EXPECT_EQ(run.dumps.at(419)["scene"], "Lobby");
    EXPECT_FALSE(test::dumpedField(run.dumps.at(419), "FadeInOut/FadeCanvas", "Canvas", "enabled"))
        << "the fade came along, lifted";
}

TEST(LoginRun, AFailingSignInKeepsTheSceneUntilPlayOfflineIsTapped) {
    test::TempDir dir;
    // The unnamed stream is destroyed at the end of this statement, which closes the file, so the
    // whole script is on disk before the game starts.
    std::ofstream(dir.file("taps.txt")) << "@1860 tap Login/Safe/PlayOffline\n";
    // The tap at frame 1860 puts the lobby at 1860 + 240 = 2100, between the dumps at 2090 and
    // 2109. A run of 2110 frames ends with frame 2109, so that is the last one there is to dump.
    const test::GameRun run =
        test::runGame("--data-dir " + dir.path() +
                      " --player p1 --service-faults signin=fail --frames 2110 --input " +
                      dir.file("taps.txt") + " --dump-at 1850 --dump-at 2090 --dump-at 2109");
    ASSERT_EQ(run.code, 0) << run.log;
    ASSERT_EQ(run.dumps.size(), 3u) << run.log;
    EXPECT_EQ(run.dumps.at(1850)["scene"], "Login") << "30 s on";
    EXPECT_EQ(status(run, 1850, "text"), "Connecting To Google Play");
    EXPECT_EQ(test::dumpedField(run.dumps.at(1850), "Manager", "LoginManager", "login"), false);
    EXPECT_EQ(run.dumps.at(2090)["scene"], "Login") << "4 s after the tap, not before";
    EXPECT_EQ(run.dumps.at(2109)["scene"], "Lobby");
}

TEST(LoginRun, TheFirstFrameIsBlackAndTheFadeIsLiftedByFrameNinety) {
    test::TempDir dir;
    for (const int frame : {0, 90}) {
        SCOPED_TRACE(frame);
        const std::string png = dir.file("f" + std::to_string(frame) + ".png");
        // Each frame gets a run of its own, with the picture named after the frame so that the
        // second does not overwrite the first.
        const test::GameRun run =
            test::runGame("--data-dir " + dir.path() + " --player p1 --screenshot " + png +
                          " --at " + std::to_string(frame));
        ASSERT_EQ(run.code, 0) << run.log;
        Texture t;
        std::string err;
        ASSERT_TRUE(loadPng(png, t, err)) << err;
        size_t black = 0;
        // Four bytes make a pixel. A pixel counts as black when red, green and blue are all 0; its
        // alpha is not looked at.
        for (size_t i = 0; i < t.rgba.size(); i += 4)
            black += t.rgba[i] == 0 && t.rgba[i + 1] == 0 && t.rgba[i + 2] == 0;
        const size_t pixels = t.rgba.size() / 4;
        // At frame 0 every pixel has to be black. At frame 90 less than a twentieth may be, which
        // leaves room for dark spots in the scene itself.
        if (frame == 0)
            EXPECT_EQ(black, pixels);
        else
            EXPECT_LT(black, pixels / 20) << "the scene shows through";
    }
}

}  // namespace
}  // namespace vesper
