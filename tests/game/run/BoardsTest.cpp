// The win and fail boards with keys only: AGAIN has the focus when a board shows, the arrows move
// it, Enter presses it (again or back to the lobby); the fail board names what ended the run, the
// win board marks a new best time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <string>

#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// `keys` ("NAME" per press, a frame apart by 10) pressed from `from` on.
std::string presses(int from, std::initializer_list<const char*> keys) {
    std::string s;
    for (const char* k : keys) {
        s += "@" + std::to_string(from) + " key " + k + " down\n@" + std::to_string(from + 1) +
             " key " + k + " up\n";
        from += 10;
    }
    return s;
}

struct Board {
    const char* name;
    int stage;
    const char* fixture;
    int boardUp;  // a frame the board is up in (0: 600 frames after the last input)
    std::initializer_list<const char*> keys;
    const char* scene;  // where the presses lead
    const char* board;
};

TEST(Boards, KeysMoveTheFocusAndEnterPresses) {
    const Board boards[] = {
        // Enter on the win board: AGAIN, focused first, plays the stage again.
        {"win", 1, "stage1_d3.txt", 0, {"return"}, "Stage1", "WinBoard"},
        // Right to LOBBY (the first arrow only shows the focus), then Enter.
        {"fail", 2, "stage2_shot.txt", 0, {"right", "right", "return"}, "Lobby", "FailBoard"},
    };
    test::TempDir data[2];
    std::future<test::GameRun> runs[2];
    int ups[2], ends[2];
    for (int i = 0; i < 2; ++i) {
        const Board& b = boards[i];
        const std::string clear = readAll(test::fixturePath(b.fixture));
        ups[i] = b.boardUp ? b.boardUp : test::lastScriptFrame(clear) + 600;
        ends[i] = ups[i] + 10 * static_cast<int>(b.keys.size()) + 20;
        const std::string script = data[i].file("board.txt");
        std::ofstream(script) << clear << presses(ups[i] + 1, b.keys);
        runs[i] = test::runGameAsync(
            "--scene Stage" + std::to_string(b.stage) + " --difficulty 3 --data-dir " +
            data[i].path() + " --input " + script + " --frames " + std::to_string(ends[i] + 1) +
            " --dump-at " + std::to_string(ups[i]) + " --dump-at " + std::to_string(ends[i]));
    }
    for (int i = 0; i < 2; ++i) {
        const Board& b = boards[i];
        SCOPED_TRACE(b.name);
        const test::GameRun run = runs[i].get();
        ASSERT_EQ(run.code, 0) << run.log;
        ASSERT_EQ(run.dumps.size(), 2u) << run.log;
        const Json& up = run.dumps.at(ups[i]);
        EXPECT_TRUE(test::dumpedActive(up, b.board));
        EXPECT_EQ(run.dumps.at(ends[i])["scene"], b.scene) << run.log;
        if (i == 0) {
            EXPECT_TRUE(test::dumpedActive(up, "WinBoard/Panel/NewBest")) << "the first hard clear";
            EXPECT_EQ(test::countLines(run.log, "info: countdown"), 2) << run.log;
        } else {
            EXPECT_EQ(test::dumpedField(up, "FailBoard/Panel/Cause", "Text", "text"),
                      "HIT BY A BULLET");
        }
    }
}

}  // namespace
}  // namespace vesper
