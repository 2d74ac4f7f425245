// The hero's moves played from committed input files through the game binary in the HeroLab
// scene: each run must put the hero where the move ends.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/reflect/Reflect.h"
#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

struct Place {
    int frame;
    float xMin, xMax, yMin, yMax;
    const char* flag = nullptr;  ///< a Player flag that must be set then
};

struct Case {
    const char* file;
    std::vector<Place> places;
};

/// Hero's dumps by frame, from one headless run; `log` gets a bad exit and every warning or error.
std::map<int, Json> runHero(const std::string& input, const std::vector<Place>& places,
                            std::string& log) {
    std::string args = "--scene HeroLab --input " + input;
    int last = 0;
    for (const Place& p : places) {
        args += " --dump-at " + std::to_string(p.frame);
        last = std::max(last, p.frame);
    }
    const test::GameRun run = test::runGame(args + " --frames " + std::to_string(last + 1));
    if (run.code != 0) log = "exit status " + std::to_string(run.code) + "\n";
    std::map<int, Json> hero;
    for (const auto& [frame, dump] : run.dumps)
        if (const Json* o = test::dumpedObject(dump, "Hero")) hero[frame] = *o;
    std::istringstream lines(run.log);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("warning:", 0) == 0 || line.rfind("error:", 0) == 0) log += line + "\n";
    return hero;
}

class HeroLabRun : public ::testing::TestWithParam<Case> {};

TEST_P(HeroLabRun, EndsWhereTheMoveLeadsTo) {
    const Case& c = GetParam();
    std::string log;
    const auto hero = runHero(test::fixturePath(c.file), c.places, log);
    EXPECT_EQ(log, "");
    for (const Place& p : c.places) {
        SCOPED_TRACE("frame " + std::to_string(p.frame));
        auto it = hero.find(p.frame);
        ASSERT_NE(it, hero.end());
        const float x = it->second["position"][0].get<float>();
        const float y = it->second["position"][1].get<float>();
        EXPECT_GE(x, p.xMin);
        EXPECT_LE(x, p.xMax);
        EXPECT_GE(y, p.yMin);
        EXPECT_LE(y, p.yMax);
        if (p.flag) {
            EXPECT_EQ(it->second["components"]["Player"][p.flag], true) << p.flag;
        }
    }
}

// The hero stands with its centre 0.645 above what it stands on.
INSTANTIATE_TEST_SUITE_P(
    Moves, HeroLabRun,
    ::testing::Values(
        // 12^2 / (2 x 19.62) = 3.67 units up (3.55 in 50 Hz steps), then back on the ground.
        Case{"herolab_jump.txt",
             {{47, -0.01f, 0.01f, 4.1f, 4.35f}, {120, -0.01f, 0.01f, 0.64f, 0.66f, "m_grounded"}}},
        // Up the shaft by two wall jumps and onto the tall block's top (y 6).
        Case{"herolab_walljump.txt",
             {{170, 6.0f, 6.4f, 5.5f, 7.5f, "m_wallSlide"},
              {299, 8.5f, 12.0f, 6.63f, 6.67f, "m_grounded"}}},
        // Hanging below the corner at (-10, 4), then standing on the block.
        Case{"herolab_ledge.txt",
             {{205, -9.71f, -9.69f, 3.38f, 3.39f, "m_ledgeGrab"},
              {260, -10.4f, -10.2f, 4.64f, 4.67f, "m_grounded"}}},
        // A dash of about 3 units to the right that stops dead, still cooling down.
        Case{"herolab_dash.txt",
             {{22, 0.5f, 2.0f, 0.64f, 0.66f, "m_dashing"},
              {60, 2.6f, 3.8f, 0.64f, 0.66f, "m_grounded"}}},
        // The on-screen jump button lifts the hero; the dash button dashes it in the air.
        Case{"herolab_taps.txt",
             {{30, -0.01f, 0.01f, 3.0f, 4.2f}, {84, 1.5f, 4.0f, 0.7f, 3.0f, "m_dashing"}}},
        // On the platform (top 2.5), then through it to the ground below.
        Case{"herolab_drop.txt",
             {{150, -7.0f, -4.0f, 3.13f, 3.16f, "OnPlatForm"},
              {259, -7.0f, -4.0f, 0.64f, 0.66f, "m_grounded"}}}),
    [](const ::testing::TestParamInfo<Case>& param) {
        std::string name = param.param.file;
        name = name.substr(8, name.find('.') - 8);  // "herolab_" ... ".txt"
        return name;
    });

}  // namespace
}  // namespace vesper
