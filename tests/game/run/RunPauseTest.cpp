// A run paused by the options menu, by a lost focus or by the app going to the background stands
// still (both clocks, the hero, hazards, bullets, the wave, routines, physics) and then goes on
// exactly where it was: the committed hard clear played with a pause in it ends in the same state
// as without one, and records the same run byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <ostream>
#include <sstream>
#include <string>

#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

constexpr int kPausedFrames = 300;

/// The clear's script with every event after frame `at` moved kPausedFrames later, and the lines
/// of `pause` (frames counted from `at`) in between.
std::string withPause(const std::string& clear, int at, const std::string& pause) {
    std::istringstream in(clear);
    std::ostringstream out;
    for (std::string line; std::getline(in, line);) {
        if (line.size() > 1 && line[0] == '@') {
            const int frame = std::atoi(line.c_str() + 1);
            const std::string rest = line.substr(line.find(' '));
            out << '@' << (frame > at ? frame + kPausedFrames : frame) << rest << '\n';
        }
    }
    std::istringstream p(pause);
    for (std::string line; std::getline(p, line);)
        out << '@' << at + std::atoi(line.c_str()) << line.substr(line.find(' ')) << '\n';
    return out.str();
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string bestRun(const test::TempDir& data, int stage) {
    for (const auto& f : std::filesystem::recursive_directory_iterator(data.path()))
        if (f.path().filename() == "BestRun0" + std::to_string(stage)) return readAll(f.path());
    return {};
}

struct Way {
    const char* name;
    int stage;
    int at;             // the frame the pause starts in
    const char* lines;  // "OFFSET event" lines; the last one closes the menu at +kPausedFrames
    bool away;          // the app went away: the log says so
};

const Way kWays[] = {
    // Mid-run in the finale: cars, turrets and their bullets, the surge.
    {"menu", 6, 1500,
     "0 key escape down\n1 key escape up\n300 key escape down\n301 key escape up\n", false},
    {"focus", 1, 900, "0 focus lost\n100 focus gained\n300 key escape down\n301 key escape up\n",
     true},
    {"background", 1, 1000,
     "0 app background\n150 app foreground\n300 key escape down\n301 key escape up\n", true},
};

void PrintTo(const Way& way, std::ostream* out) {
    *out << way.name;
}

class RunPause : public ::testing::TestWithParam<Way> {};

TEST_P(RunPause, StandsStillAndGoesOnAsIfNeverPaused) {
    const Way& way = GetParam();
    const std::string clearPath =
        test::fixturePath("stage" + std::to_string(way.stage) + "_d3.txt");
    const std::string clear = readAll(clearPath);
    const int end = test::lastScriptFrame(clear) + 600;
    test::TempDir data[2];
    const std::string paused = data[1].path() + "/paused.txt";
    std::ofstream(paused) << withPause(clear, way.at, way.lines);
    const std::string common = "--scene Stage" + std::to_string(way.stage) + " --difficulty 3";
    auto plain = test::runGameAsync(common + " --data-dir " + data[0].path() + " --input " +
                                    clearPath + " --frames " + std::to_string(end + 1) +
                                    " --dump-at " + std::to_string(end));
    const int pausedEnd = end + kPausedFrames;
    const int during = way.at + 120, later = way.at + 250;
    const test::GameRun run = test::runGame(
        common + " --data-dir " + data[1].path() + " --input " + paused + " --frames " +
        std::to_string(pausedEnd + 1) + " --dump-at " + std::to_string(way.at) + " --dump-at " +
        std::to_string(during) + " --dump-at " + std::to_string(later) + " --dump-at " +
        std::to_string(pausedEnd));
    const test::GameRun base = plain.get();
    ASSERT_EQ(base.code, 0) << base.log;
    ASSERT_EQ(run.code, 0) << run.log;
    ASSERT_EQ(run.dumps.size(), 4u) << run.log;

    // Paused: the menu is up and nothing of the run moves, the clocks least of all.
    const Json& a = run.dumps.at(during);
    const Json& b = run.dumps.at(later);
    EXPECT_TRUE(test::dumpedActive(a, "OptionMenu/OptionBG"));
    for (const char* field : {"LapTime", "SetTime"})
        EXPECT_EQ(test::dumpedField(a, "Run", "GameManager", field),
                  test::dumpedField(b, "Run", "GameManager", field))
            << field;
    EXPECT_EQ(test::dumpedField(run.dumps.at(way.at), "Run", "GameManager", "LapTime"),
              test::dumpedField(a, "Run", "GameManager", "LapTime"));
    EXPECT_EQ(a["time"], b["time"]);
    EXPECT_EQ(a["objects"], b["objects"]) << "something moved during the pause";
    EXPECT_EQ(run.log.find("app: away") != std::string::npos, way.away) << run.log;

    // Resumed: the same clear, the same world at its end, the same recording.
    EXPECT_EQ(test::countLines(run.log, "info: Clear"), 1) << run.log;
    const Json& mine = run.dumps.at(pausedEnd);
    const Json& theirs = base.dumps.at(end);
    EXPECT_EQ(mine["time"], theirs["time"]);
    EXPECT_EQ(test::dumpedField(mine, "Run", "GameManager", "LapTime"),
              test::dumpedField(theirs, "Run", "GameManager", "LapTime"));
    EXPECT_TRUE(mine["objects"] == theirs["objects"]) << "the paused run ended elsewhere";
    const std::string recorded = bestRun(data[1], way.stage);
    EXPECT_FALSE(recorded.empty());
    EXPECT_EQ(recorded, bestRun(data[0], way.stage));
}

INSTANTIATE_TEST_SUITE_P(Ways, RunPause, ::testing::ValuesIn(kWays),
                         [](const ::testing::TestParamInfo<Way>& p) { return p.param.name; });

}  // namespace
}  // namespace vesper
