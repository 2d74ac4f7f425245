/*
 * Checks that replacing a file leaves either the old content or the new, and that reads report why
 * they failed. The first tests call the file functions directly on temporary folders. The last one
 * stops a forked writer between its write and its rename, kills it, and then starts the game
 * service on the same folder to see it recover.
 */
#include "services/gameservices/AtomicFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "services/gameservices/LocalGameServices.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

using vesper::test::readFile;

// Counts dot files and subfolders as well, so a temporary file shows up under any name.
int fileCount(const std::string& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

TEST(AtomicFile, WritesReplaceTheWholeContentAndLeaveNoTemporaryFile) {
    test::TempDir dir;
    std::string error;
    struct Case {
        const char* text;
    } cases[] = {
        {"250"}, {""}, {"65.2374"}, {"a much longer text than before, to be cut back next"}, {"1"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(files::writeAtomically(dir.path(), "Gold", c.text, error)) << error;
        EXPECT_EQ(readFile(dir.file("Gold")), c.text);
        EXPECT_EQ(fileCount(dir.path()), 1);
    }
}

TEST(AtomicFile, ReadsTellMissingFromUnopenable) {
    test::TempDir dir;
    std::string out, error;
    EXPECT_EQ(files::readWhole(dir.file("none"), out, error), files::ReadStatus::Missing);
    std::filesystem::create_directory(dir.file("folder"));
    EXPECT_EQ(files::readWhole(dir.file("folder"), out, error), files::ReadStatus::CannotOpen);
    EXPECT_NE(error.find("folder"), std::string::npos);
    ASSERT_TRUE(files::writeAtomically(dir.path(), "big", std::string(100, 'x'), error));
    // The last argument is the largest size accepted, inclusive: 100 bytes are too many for 99 and
    // fit 100.
    EXPECT_EQ(files::readWhole(dir.file("big"), out, error, 99), files::ReadStatus::TooLarge);
    EXPECT_EQ(files::readWhole(dir.file("big"), out, error, 100), files::ReadStatus::Ok);
    EXPECT_EQ(out.size(), 100u);
}

// A writer process killed after writing its temporary file and before the rename leaves the old
// content in place; the next start of the game service clears the leftover and reads the old value.
TEST(AtomicFile, WriterKilledBeforeTheRenameLeavesTheOldContent) {
    test::TempDir root;
    const std::string folder = root.file("alice");
    std::string error;
    ASSERT_TRUE(files::ensureFolder(folder, error));
    ASSERT_TRUE(files::writeAtomically(folder, "Gold", "250", error));

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        std::string e;
        // The callback runs once the temporary file is written. It reports through the pipe and
        // then never returns, so the rename can't happen.
        files::writeAtomically(folder, "Gold", "999999", e, [&] {
            const char byte = 1;
            (void)!write(ready[1], &byte, 1);
            for (;;) pause();  // killed here, between the write and the rename
            return true;
        });
        // Keeps the child from running on into the parent's checks; an exit here would also fail
        // the WIFSIGNALED check.
        _exit(3);
    }
    // With the parent's copy of the write end closed, the read below returns 0 if the child dies
    // early, where it would otherwise wait forever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    EXPECT_EQ(readFile(folder + "/Gold"), "250");
    EXPECT_EQ(fileCount(folder), 2) << "the killed writer's temporary file is still there";

    Options o;
    // The data folder and the player name together lead to `folder`, where the leftover lies.
    o.dataDir = root.path();
    o.player = "alice";
    test::TestWorld w(o);
    auto* gs = w->system<LocalGameServices>();
    std::string got = "-";
    gs->LoadFile("Gold", [&](bool ok, const std::string& text) { got = ok ? text : "failed"; });
    // The load answers through a callback, so the world has to be stepped before `got` is read.
    w.stepSeconds(0.5f);
    EXPECT_EQ(got, "250");
    EXPECT_EQ(fileCount(folder), 1) << "the leftover is removed when the service opens the folder";
}

}  // namespace
}  // namespace vesper
