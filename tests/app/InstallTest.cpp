/*
 * Installs the build with cmake into a temporary prefix, checks the installed files and the
 * desktop entry, then plays the installed binary from a second, unrelated folder. The order
 * matters: a good run comes first, then a scene is deleted from the prefix to show which assets
 * are read, and last the working folder is searched for stray files.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

namespace fs = std::filesystem;

// Installs this build into a fresh prefix, as `./dev install PREFIX` does, and plays the
// installed copy from an unrelated working folder.
TEST(Install, TheInstalledGameRunsFromAnyFolderOnItsOwnAssets) {
    test::TempDir prefix, elsewhere;
    // cmake --install works on a build tree, which is taken to be the folder holding the tested
    // binary.
    const std::string buildDir = fs::path(VESPER_BINARY).parent_path().string();
    const std::string install = "cmake --install " + buildDir + " --prefix " + prefix.path() +
                                " > " + prefix.file("install.txt") + " 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << std::ifstream(prefix.file("install.txt")).rdbuf();
    for (const char* f :
         {"bin/vesper", "share/vesper/assets/scenes/Login.json",
          "share/vesper/assets/sprites/hero.png", "share/applications/vesper.desktop",
          "share/icons/hicolor/64x64/apps/vesper.png"})
        EXPECT_TRUE(fs::is_regular_file(prefix.file(f))) << f;
    std::ifstream desktop(prefix.file("share/applications/vesper.desktop"));
    std::stringstream entry;
    entry << desktop.rdbuf();
    // The newlines on both sides make each entry match a whole line, so "Exec=vesper" with further
    // arguments would not pass.
    for (const char* line :
         {"[Desktop Entry]\n", "\nExec=vesper\n", "\nIcon=vesper\n", "\nType=Application\n"})
        EXPECT_NE(entry.str().find(line), std::string::npos) << line;

    // Runs the installed game headless from `elsewhere`, with stderr joined to stdout in `log`, so
    // one text holds both output and errors.
    auto play = [&](const std::string& args) {
        test::GameRun r;
        const std::string cmd = "cd " + elsewhere.path() +
                                " && env LANG=C XDG_STATE_HOME=" + elsewhere.file("state") + " " +
                                prefix.file("bin/vesper") + " --headless " + args + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        std::array<char, 65536> buf{};
        for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.log.append(buf.data(), n);
        const int status = pclose(p);
        // A process that did not exit normally gives -1, which can't be mistaken for success.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    };
    // Saves and cache get known names inside the working folder, so the count at the end can tell
    // them from files nobody asked for.
    const std::string keep =
        " --data-dir " + elsewhere.file("cloud") + " --cache-dir " + elsewhere.file("cache");
    const test::GameRun ok = play("--scene Stage1 --frames 30" + keep);
    EXPECT_EQ(ok.code, 0) << ok.log;
    EXPECT_EQ(ok.log.find("error:"), std::string::npos) << ok.log;
    // It reads the installed copy, not the source tree: take a scene away and it is missing.
    fs::remove(prefix.file("share/vesper/assets/scenes/HeroLab.json"));
    const test::GameRun missing = play("--scene HeroLab --frames 1" + keep);
    EXPECT_NE(missing.code, 0);
    EXPECT_NE(missing.log.find("scene 'HeroLab' does not exist"), std::string::npos) << missing.log;
    // Nothing was written into the working folder.
    int made = 0;
    for (auto& e : fs::directory_iterator(elsewhere.path())) {
        const std::string name = e.path().filename().string();
        // Adds 1 for each entry other than the three folders this test itself named.
        made += name != "state" && name != "cloud" && name != "cache";
    }
    EXPECT_EQ(made, 0);
}

}  // namespace
}  // namespace vesper
