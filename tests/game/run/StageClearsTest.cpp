// Every stage's committed clears, one per difficulty (tests/fixtures/stageN_dD.txt), played by the
// shipped binary: each clears once with no warning or error, and the stage's time limits in
// assets/config/stages.json are the hard clear's time T x 2.2, x 1.7 and x 1.3, each rounded up
// to 5 s, and its author time T (tools/stage_limits prints and writes them). The hard clear, the
// stage's first best, keeps its recording beside the best time, and `--replay` of it ends with the
// same clear at the same lap time to the millisecond. A stage's three runs share one test and run
// side by side.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "engine/reflect/Reflect.h"
#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

std::string clearFile(int stage, int difficulty) {
    return test::fixturePath("stage" + std::to_string(stage) + "_d" + std::to_string(difficulty) +
                             ".txt");
}

/// The frame the run is read at: the portal is reached within 10 s of the last input.
int endFrame(const std::string& path) {
    std::ifstream in(path);
    int last = 0;
    for (std::string line; std::getline(in, line);)
        if (line.size() > 1 && line[0] == '@') last = std::max(last, std::atoi(line.c_str() + 1));
    return last + 600;
}

int limitFor(float clearTime, double factor) {
    const double t = std::round(static_cast<double>(clearTime) * factor * 1000.0) / 1000.0;
    return static_cast<int>(std::ceil(t / 5.0) * 5);
}

struct Clear {
    int difficulty;
    int end;
    std::future<test::GameRun> run;
};

class StageClears : public ::testing::TestWithParam<int> {};

TEST_P(StageClears, EveryDifficultyClearsAndTheLimitsFollowTheHardClear) {
    const int stage = GetParam();
    if (!std::filesystem::exists(clearFile(stage, 3))) GTEST_SKIP() << "no clear files yet";
    std::vector<Clear> clears;
    // Each run saves into its own folder: side by side they would share the player's files.
    test::TempDir data[3];
    for (int d = 1; d <= 3; ++d) {
        const std::string path = clearFile(stage, d);
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        const int end = endFrame(path);
        const std::string args = "--scene Stage" + std::to_string(stage) + " --difficulty " +
                                 std::to_string(d) + " --data-dir " + data[d - 1].path() +
                                 " --input " + path + " --frames " + std::to_string(end + 1) +
                                 " --dump-at " + std::to_string(end);
        clears.push_back({d, end, test::runGameAsync(args)});
    }
    float hardTime = 0;
    float laps[3] = {};
    for (Clear& c : clears) {
        SCOPED_TRACE("difficulty " + std::to_string(c.difficulty));
        const test::GameRun run = c.run.get();
        ASSERT_EQ(run.code, 0) << run.log;
        ASSERT_TRUE(run.dumps.count(c.end)) << run.log;
        EXPECT_EQ(test::countLines(run.log, "info: Clear"), 1) << run.log;
        EXPECT_EQ(run.log.find("Failed"), std::string::npos) << run.log;
        EXPECT_EQ(run.log.find("warning:"), std::string::npos) << run.log;
        EXPECT_EQ(run.log.find("error:"), std::string::npos) << run.log;
        const Json& end = run.dumps.at(c.end);
        EXPECT_EQ(test::dumpedField(end, "Run", "GameManager", "currentstage"), stage);
        EXPECT_TRUE(test::dumpedActive(end, "WinBoard"));
        // The board shows the hard medal won: the committed expert clear sets the author time.
        EXPECT_EQ(test::dumpedField(end, "WinBoard/Panel/Medal", "Text", "text"),
                  c.difficulty == 3 ? "MEDAL : AUTHOR" : "");
        const float lap = test::dumpedField(end, "Run", "GameManager", "LapTime").get<float>();
        laps[c.difficulty - 1] = lap;
        if (c.difficulty == 3) hardTime = lap;
    }
    ASSERT_GT(hardTime, 0.0f);
    // The expert's hard clear takes 30 to 70 s (the tutorial 25 to 50 s); the beginner's and the
    // intermediate's are slower, and under their own limits (checked against stages.json below).
    EXPECT_GE(hardTime, stage == 1 ? 25.0f : 30.0f);
    EXPECT_LE(hardTime, stage == 1 ? 50.0f : 70.0f);
    EXPECT_GE(laps[0], hardTime);
    EXPECT_GE(laps[1], hardTime);

    std::string recording;
    for (const auto& f : std::filesystem::recursive_directory_iterator(data[2].path()))
        if (f.path().filename() == "BestRun0" + std::to_string(stage)) recording = f.path();
    ASSERT_FALSE(recording.empty()) << "no recording of the hard clear in " << data[2].path();
    const test::GameRun replay = test::runGame("--replay " + recording);
    EXPECT_EQ(replay.code, 0) << replay.log;
    char expected[64];
    std::snprintf(expected, sizeof expected, "info: replay: clear at %.3f s, as recorded",
                  static_cast<double>(hardTime));
    EXPECT_EQ(test::countLines(replay.log, expected), 1) << replay.log;

    std::ifstream in(std::string(VESPER_SOURCE_DIR) + "/assets/config/stages.json");
    const Json record = Json::parse(in)["Stage" + std::to_string(stage)];
    EXPECT_EQ(record["TimeLimit01"].get<int>(), limitFor(hardTime, 2.2))
        << "T = " << hardTime << " s: run tools/stage_limits --write";
    EXPECT_EQ(record["TimeLimit02"].get<int>(), limitFor(hardTime, 1.7))
        << "T = " << hardTime << " s: run tools/stage_limits --write";
    EXPECT_EQ(record["TimeLimit03"].get<int>(), limitFor(hardTime, 1.3))
        << "T = " << hardTime << " s: run tools/stage_limits --write";
    EXPECT_LT(laps[0], static_cast<float>(record["TimeLimit01"].get<int>()));
    EXPECT_LT(laps[1], static_cast<float>(record["TimeLimit02"].get<int>()));
    // The author time of the hard medals: T rounded up to the millisecond.
    EXPECT_FLOAT_EQ(
        record["AuthorTime"].get<float>(),
        static_cast<float>(std::ceil(std::round(hardTime * 1000.0 * 1000.0) / 1000.0) / 1000.0))
        << "T = " << hardTime << " s: run tools/stage_limits --write";
}

INSTANTIATE_TEST_SUITE_P(Stages, StageClears, ::testing::Range(1, 7),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return "Stage" + std::to_string(p.param);
                         });

}  // namespace
}  // namespace vesper
