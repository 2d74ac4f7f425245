/*
 * Checks the rules for writing output files: each request for a temporary file gives a fresh name,
 * and a target that exists but is not a regular file is refused and left as it was. One test calls
 * the file helpers directly with a pipe, a link and a folder as targets. The other runs the game
 * and then looks at its exit code, its log and what lies in the output folder.
 */
#include "engine/core/FileOut.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

namespace fs = std::filesystem;

using vesper::test::readFile;

TEST(FileOut, TemporaryFilesAreFreshAndNeverTakeOverWhatIsThere) {
    test::TempDir dir;
    std::ofstream(dir.file("victim")) << "keep";
    std::string a, b, error;
    // Both calls ask for the same name while the first file still exists, so the second has to
    // pick another. The chosen path comes back through the string, and the result is an open
    // descriptor that the caller closes, negative on failure.
    const int fa = files::createTemporary(dir.file("out.tmp"), a, error);
    const int fb = files::createTemporary(dir.file("out.tmp"), b, error);
    ASSERT_GE(fa, 0) << error;
    ASSERT_GE(fb, 0) << error;
    EXPECT_NE(a, b);
    EXPECT_TRUE(files::isTemporaryFor(fs::path(a).filename().string(), "out.tmp"));
    EXPECT_FALSE(files::isTemporaryFor("out.tmp", "out.tmp"));
    EXPECT_FALSE(files::isTemporaryFor("out.tmp.bak", "out.tmp"));
    ::close(fa);
    ::close(fb);

    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0644), 0);
    // The link points at a regular file, so refusing it shows that the link itself is judged and
    // not what it leads to.
    fs::create_symlink(dir.file("victim"), dir.file("link"));
    fs::create_directory(dir.file("folder"));
    EXPECT_TRUE(files::checkOutputTarget(dir.file("victim"), error));
    // A name that does not exist yet is a good target.
    EXPECT_TRUE(files::checkOutputTarget(dir.file("new"), error));
    for (const char* n : {"pipe", "link", "folder"}) {
        EXPECT_FALSE(files::checkOutputTarget(dir.file(n), error)) << n;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
    EXPECT_FALSE(files::checkOutputTarget("/dev/null", error));
    EXPECT_FALSE(files::replaceWith(a, dir.file("pipe"), error));
    EXPECT_FALSE(fs::exists(a)) << "a refused temporary file is removed";
    // symlink_status does not follow links, and the type is still fifo, so the refused replace did
    // not rename anything over the pipe.
    EXPECT_EQ(fs::symlink_status(dir.file("pipe")).type(), fs::file_type::fifo);
}

// The game's own output files, through the real binary: links planted at the names a careless
// writer would use are not followed, and targets that are not regular files are refused.
TEST(FileOut, ScreenshotsAndRecordedAudioNeverWriteThroughPlantedLinks) {
    test::TempDir dir;
    std::ofstream(dir.file("victim")) << "keep";
    for (const char* n : {"g.png.tmp", "a.wav.part"})
        fs::create_symlink(dir.file("victim"), dir.file(n));
    const auto r = test::runGame("--scene Gallery --frames 3 --screenshot " + dir.file("g.png") +
                                 " --at 2 --audio-out " + dir.file("a.wav"));
    EXPECT_EQ(r.code, 0) << r.log;
    EXPECT_EQ(readFile(dir.file("victim")), "keep");
    EXPECT_EQ(readFile(dir.file("g.png")).substr(1, 3), "PNG");
    EXPECT_EQ(readFile(dir.file("a.wav")).substr(0, 4), "RIFF");
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files;
    // The five are victim, the two planted links, g.png and a.wav. The count has to come before
    // the pipe and the second link are made below.
    EXPECT_EQ(files, 5) << "no temporary file left behind";

    ASSERT_EQ(::mkfifo(dir.file("pipe.wav").c_str(), 0644), 0);
    fs::create_symlink(dir.file("victim"), dir.file("shot.png"));
    const struct {
        std::string args, error;
    } refused[] = {
        {"--audio-out " + dir.file("pipe.wav"),
         "error: --audio-out " + dir.file("pipe.wav") + " is a"},
        {"--screenshot " + dir.file("shot.png") + " --at 1",
         "error: --screenshot " + dir.file("shot.png") + " is a"},
    };
    // Exit code 2 marks a refused argument. The expected text stops at "is a", which leaves the
    // kind of target named after it unchecked.
    for (const auto& c : refused) {
        const auto run = test::runGame("--scene Gallery --frames 2 " + c.args);
        EXPECT_EQ(run.code, 2) << c.args;
        EXPECT_NE(run.log.find(c.error), std::string::npos) << run.log;
    }
    EXPECT_EQ(fs::symlink_status(dir.file("pipe.wav")).type(), fs::file_type::fifo);
    EXPECT_EQ(fs::symlink_status(dir.file("shot.png")).type(), fs::file_type::symlink);
    EXPECT_EQ(readFile(dir.file("victim")), "keep");
}

}  // namespace
}  // namespace vesper
