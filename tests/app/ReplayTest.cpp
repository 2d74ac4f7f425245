// `vesper --replay FILE` as a player starts it: a broken recording is refused in one line with
// code 2 and nothing else happens; a replay that does not end as recorded says so and exits 1;
// a replay saves nothing. (Every stage's hard clear is replayed by StageClears.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/run/RunRecording.h"
#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(Replay, ABrokenRecordingIsRefusedInOneLine) {
    test::TempDir dir;
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"empty", "", "not a run recording"},
        {"stage", "vesper-run 1\nstage 9\n", "line 2: stage is not 1 to 6"},
        {"cut", "vesper-run 1\nstage 1\ndifficulty 3\n", "ends before \"mastery\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        writeFile(path, c.text);
        const test::GameRun run = test::runGame("--replay " + path + " --data-dir " + dir.path());
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.log.rfind("error: --replay " + path + ": " + c.says, 0), 0u) << run.log;
        EXPECT_EQ(std::count(run.log.begin(), run.log.end(), '\n'), 1) << run.log;
    }
    const test::GameRun missing = test::runGame("--replay " + dir.file("none"));
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.log.find("error: --replay " + dir.file("none")), std::string::npos)
        << missing.log;
}

TEST(Replay, ARecordingWithLevelsNoSkillReachesIsRefusedInOneLine) {
    test::TempDir dir;
    RunRecording r;
    r.stage = 1;
    r.difficulty = 3;
    r.mastery = {0, 0, 1000, 0, 0, 0};
    r.frames = 1;
    r.path.push_back({{0, 0}, -1, false});
    const std::string path = dir.file("fast");
    writeFile(path, r.toText());
    const test::GameRun run = test::runGame("--replay " + path + " --data-dir " + dir.path());
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(
        run.log.rfind(
            "error: --replay " + path + ": mastery level 1000 of skill 3 is outside 0 to 5", 0),
        0u)
        << run.log;
    EXPECT_EQ(std::count(run.log.begin(), run.log.end(), '\n'), 1) << run.log;
}

TEST(Replay, ARunThatDoesNotEndAsRecordedFailsAndNothingIsSaved) {
    // Recorded as a clear, but nobody presses anything: the hero stands at the start.
    RunRecording r;
    r.stage = 1;
    r.difficulty = 3;
    r.won = true;
    r.lapTime = 12.5f;
    r.frames = 240;
    test::TempDir dir;
    const std::string path = dir.file("standing.run");
    writeFile(path, r.toText());
    test::TempDir data;
    const test::GameRun run = test::runGame("--replay " + path + " --data-dir " + data.path());
    EXPECT_EQ(run.code, 1) << run.log;
    EXPECT_EQ(test::countLines(run.log, "error: replay: no end, recorded clear at 12.500 s"), 1)
        << run.log;
    // Neither a saved value nor a leaderboard: a replay leaves progress alone.
    EXPECT_TRUE(std::filesystem::is_empty(data.path()));
}

}  // namespace
}  // namespace vesper
