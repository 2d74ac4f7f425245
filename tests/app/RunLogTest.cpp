#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

namespace fs = std::filesystem;

using test::readFile;

TEST(RunLog, KeepsTheLastFiveRunsNewestFirst) {
    test::TempDir state;
    test::GameRun last;
    // Six runs are one more than is kept. Each asks for a scene with its own number, which marks
    // its log, and `last` ends up holding the sixth run.
    for (int run = 1; run <= 6; ++run)
        last = test::runGame("--frames 1 --scene Missing" + std::to_string(run),
                             "XDG_STATE_HOME=" + state.path());
    EXPECT_NE(last.code, 0);
    const std::string dir = state.path() + "/vesper";
    // The newest log holds exactly what the run wrote to standard error, after a line naming the
    // build.
    const std::string newest = readFile(dir + "/vesper.log");
    ASSERT_EQ(newest.rfind("info: vesper ", 0), 0u) << newest;
    EXPECT_EQ(newest.substr(newest.find('\n') + 1), last.log);
    // Age 0 is vesper.log with Missing6, and age 4 is vesper.4.log with Missing2. Missing1 has
    // dropped out, which the file count below confirms.
    for (int age = 0; age < 5; ++age) {
        const std::string name = age == 0 ? "vesper.log" : "vesper." + std::to_string(age) + ".log";
        EXPECT_NE(readFile(dir + "/" + name).find("scene 'Missing" + std::to_string(6 - age) + "'"),
                  std::string::npos)
            << name;
    }
    int files = 0;
    for (auto& e : fs::directory_iterator(dir)) files += e.is_regular_file();
    EXPECT_EQ(files, 5);
}

TEST(RunLog, AnUnwritableLogFolderIsAWarningAndTheGameRuns) {
    test::TempDir state;
    // A plain file already has the folder's name, so creating the folder fails even for a user
    // whom permission bits would not stop.
    std::ofstream(state.file("vesper")) << "a file where the folder should be";
    const test::GameRun r = test::runGame("--frames 2", "XDG_STATE_HOME=" + state.path());
    EXPECT_EQ(r.code, 0) << r.log;
    EXPECT_EQ(r.log.rfind("warning: no log file: cannot create " + state.path() + "/vesper (", 0),
              0u)
        << r.log;
}

// A link planted at vesper.log while the rotation cannot move it (vesper.1.log is a folder) is
// never followed: its target stays as it was (or absent), and the run logs to a fresh file.
TEST(RunLog, ALinkedLogThatCannotRotateIsNeverFollowed) {
    for (const bool targetExists : {true, false}) {
        SCOPED_TRACE(targetExists ? "a link to a file" : "a link to nowhere");
        test::TempDir state, elsewhere;
        const std::string dir = state.path() + "/vesper";
        fs::create_directories(dir + "/vesper.1.log/stuck");
        const std::string target = elsewhere.file("precious.txt");
        if (targetExists) std::ofstream(target) << "keep me";
        fs::create_symlink(target, dir + "/vesper.log");

        const test::GameRun r = test::runGame("--frames 2", "XDG_STATE_HOME=" + state.path());
        EXPECT_EQ(r.code, 0) << r.log;
        if (targetExists) {
            EXPECT_EQ(readFile(target), "keep me");
        } else {
            EXPECT_FALSE(fs::exists(target));
        }
        EXPECT_FALSE(fs::is_symlink(dir + "/vesper.log"));
        EXPECT_EQ(readFile(dir + "/vesper.log").rfind("info: vesper ", 0), 0u);
    }
}

TEST(RunLog, ACrashSaysWhereTheLogIs) {
    test::TempDir state;
    const std::string log = state.path() + "/vesper/vesper.log";
    // A run that would go on for ever, killed the way a bad pointer kills it, once its log is open.
    const std::string cmd = "XDG_STATE_HOME=" + state.path() + " " + VESPER_BINARY +
                            " --headless --frames 1000000000 2>&1 & pid=$!; "
                            "for i in $(seq 200); do [ -s " +
                            log +
                            " ] && break; sleep 0.05; done; "
                            "sleep 0.3; kill -SEGV $pid; wait $pid; echo \"status $?\"";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    std::array<char, 4096> buf{};
    // Reads until the pipe closes, so the game's own output and the shell's status line both end
    // up in `out`.
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
    pclose(p);
    EXPECT_NE(out.find("vesper crashed (SIGSEGV); the log is at " + log +
                       " (attach it to a bug report)\n"),
              std::string::npos)
        << out;
    // A shell reports death by a signal as 128 plus its number, and SIGSEGV is 11, which gives
    // 139.
    EXPECT_NE(out.find("status 139"), std::string::npos) << out;  // still dies of the signal
    const std::string text = readFile(log);
    EXPECT_NE(text.find("error: crashed on signal SIGSEGV\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace vesper
