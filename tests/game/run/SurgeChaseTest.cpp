// Stage 6's plasma surge bites at every pace: played frame by frame in a headless world, the
// committed intermediate and hard clears pass within 4 units of its front at least once, and it
// is still chasing (not halted) when the hero reaches the portal; a hard run that stops for 3 s
// on the vent hall's floor, where the chase starts, is caught.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "game/hazards/CoreSurge.h"
#include "game/player/Player.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

constexpr float kFront = 0.5f;  // the surge's reach ends this far right of its x
constexpr float kBites = 4.0f;  // how near a clear passes the front at least once
constexpr float kRisen = -10;   // y above which the surge has risen out of the floor
constexpr int kStopAt = 735;    // the hard clear's hero is on the vent hall's floor here

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Chase {
    bool cleared = false, lost = false;
    int lostAt = -1;
    float nearest = 1e9f;  // hero x minus the surge's front, while it chases
    bool haltedAtEnd = false;
};

Chase play(int difficulty, const std::string& script, int frames) {
    Options options;
    options.difficulty = difficulty;
    test::TestWorld w(options);
    EXPECT_TRUE(w.loadScene("Stage6"));
    w.script(script);
    Chase c;
    const CoreSurge* surge = w.get<CoreSurge>("Surge");
    EXPECT_NE(surge, nullptr);
    bool live = false;
    int endedAt = -1;
    // Played on past `frames` only to see the board of a run that ended by then.
    for (int f = 0; f < frames + 240 && surge; ++f) {
        if (f >= frames && endedAt < 0) break;
        w.step();
        const Vec3 s = surge->transform().position();
        const Player* hero = Player::instance;
        if (!hero) continue;
        if (hero->Gamestarted) {
            live = true;
            if (surge->surging() && s.y > kRisen)
                c.nearest = std::min(c.nearest, hero->transform().position().x - (s.x + kFront));
        } else if (live && endedAt < 0) {
            endedAt = f;
            c.haltedAtEnd = surge->halted();
        }
        const GameObject* win = w.find("WinBoard");
        const GameObject* fail = w.find("FailBoard");
        if (win && win->activeInHierarchy()) {
            c.cleared = true;
            break;
        }
        if (fail && fail->activeInHierarchy()) {
            c.lost = true;
            c.lostAt = endedAt;
            break;
        }
    }
    return c;
}

TEST(SurgeChase, TheIntermediateAndHardClearsPassCloseToItsFrontAndItChasesToThePortal) {
    for (int d : {2, 3}) {
        SCOPED_TRACE("difficulty " + std::to_string(d));
        const std::string script =
            readText(test::fixturePath("stage6_d" + std::to_string(d) + ".txt"));
        const Chase c = play(d, script, 4000);
        ASSERT_TRUE(c.cleared);
        EXPECT_LE(c.nearest, kBites);
        EXPECT_GT(c.nearest, 0.0f);
        EXPECT_FALSE(c.haltedAtEnd) << "the surge gave up before the portal";
    }
}

TEST(SurgeChase, AHardRunThatStopsThreeSecondsWhereTheChaseStartsIsCaught) {
    // The hard clear's inputs up to the vent hall's floor, then nothing.
    std::istringstream in(readText(test::fixturePath("stage6_d3.txt")));
    std::string script;
    for (std::string line; std::getline(in, line);)
        if (line.size() > 1 && line[0] == '@' && std::atoi(line.c_str() + 1) < kStopAt)
            script += line + "\n";
    script += "@" + std::to_string(kStopAt) + " key d up\n";
    script += "@" + std::to_string(kStopAt) + " key left shift up\n";
    const Chase c = play(3, script, kStopAt + 180);
    EXPECT_TRUE(c.lost) << "still running 3 s after the stop";
    EXPECT_LT(c.lostAt, kStopAt + 180);
}

}  // namespace
}  // namespace vesper
