// The game binary saves a volume moved in the options menu whatever ends it: the menu's QUIT, or
// the run ending (as the window's close box ends it) with the menu still open. The next start of
// the device then plays at that volume until the saved one arrives.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

using test::readFile;

TEST(QuitRun, EveryWayOutSavesAMovedVolume) {
    const struct {
        const char* way;
        const char* lastLines;  ///< after the menu opened and the music slider moved twice
        const char* frames;
    } cases[] = {
        {"QUIT", "@70 tap OptionMenu/OptionBG/Panel/Shutoff\n", "--frames 400 --dump-at 399"},
        {"the end with the menu open", "", "--frames 80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        test::TempDir dir;
        // Escape opens the menu in the lobby with the focus on the music slider; each arrow moves
        // it a tenth of its range (8 dB).
        std::ofstream(dir.file("input.txt")) << "@30 key escape down\n@31 key escape up\n"
                                                "@40 key left down\n@41 key left up\n"
                                                "@50 key left down\n@51 key left up\n"
                                             << c.lastLines;
        const test::GameRun r =
            test::runGame(std::string("--scene Lobby --player p --data-dir ") + dir.path() +
                              " --input " + dir.file("input.txt") + " " + c.frames,
                          "XDG_CONFIG_HOME=" + dir.file("config"));
        EXPECT_EQ(r.code, 0) << r.log;
        EXPECT_TRUE(r.dumps.empty()) << "QUIT ends the game at once";
        EXPECT_EQ(readFile(dir.file("p/BGMVolume")), "-16");
        EXPECT_NE(readFile(dir.file("config/vesper/settings.json")).find("\"music\": -16.0"),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace vesper
