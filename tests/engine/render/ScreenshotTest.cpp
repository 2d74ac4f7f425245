#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <sstream>

#include "engine/render/SheetLoader.h"
#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

using test::readFile;

TEST(Screenshot, HeadlessGalleryIsAPicture) {
    test::TempDir tmp;
    const std::string png = tmp.file("g.png");
    const std::string cmd = std::string(VESPER_BINARY) +
                            " --headless --scene Gallery --screenshot " + png + " --at 30" +
                            test::glArgument() + " 2> " + tmp.file("log.txt");
    ASSERT_EQ(std::system(cmd.c_str()), 0) << readFile(tmp.file("log.txt"));
    Texture t;
    std::string err;
    ASSERT_TRUE(loadPng(png, t, err)) << err;
    EXPECT_EQ(t.width, 480);
    EXPECT_EQ(t.height, 270);
    std::set<uint32_t> colours;
    for (size_t i = 0; i < t.rgba.size(); i += 4)
        colours.insert((uint32_t{t.rgba[i]} << 16) | (uint32_t{t.rgba[i + 1]} << 8) |
                       t.rgba[i + 2]);
    EXPECT_GT(colours.size(), 40u) << "tiles, sprites, text and effects give many colours";
}

TEST(Screenshot, ScreenTextShowsInAScreenWithoutWorldText) {
    // The UI gallery is the first to use the font: its title must come out as bright letters, not
    // as the black boxes of a texture that was never uploaded.
    test::TempDir tmp;
    const std::string png = tmp.file("ui.png");
    const std::string cmd = std::string(VESPER_BINARY) +
                            " --headless --scene UIGallery --screenshot " + png + " --at 5" +
                            test::glArgument() + " 2> " + tmp.file("log.txt");
    ASSERT_EQ(std::system(cmd.c_str()), 0) << readFile(tmp.file("log.txt"));
    Texture t;
    std::string err;
    ASSERT_TRUE(loadPng(png, t, err)) << err;
    int bright = 0;
    for (int y = 4; y < 24; ++y)
        for (int x = 180; x < 300; ++x) {
            const uint8_t* p = &t.rgba[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4];
            const int lum = p[0] + p[1] + p[2];
            bright += lum > 400;
        }
    EXPECT_GT(bright, 40) << "the title's letters";
}

TEST(Screenshot, AnUnwritablePathIsAClearError) {
    test::TempDir tmp;
    const std::string cmd = std::string(VESPER_BINARY) +
                            " --headless --scene Gallery --screenshot " +
                            tmp.file("no/such/dir/g.png") + " --at 1 2> " + tmp.file("log.txt");
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_NE(readFile(tmp.file("log.txt"))
                  .find("error: screenshot " + tmp.file("no/such/dir/g.png") + ": cannot write"),
              std::string::npos)
        << readFile(tmp.file("log.txt"));
}

// Phones draw through OpenGL ES 3.0 with the shaders the desktop uses: every scene's picture comes
// out the same to the byte on both (GLSL ES's low-precision samplers once picked the wrong
// palette colours). A few scenes at a time, each on both paths side by side.
TEST(Screenshot, EverySceneIsTheSameOnGlesAsOnDesktopGl) {
    std::vector<std::string> scenes;
    for (const auto& f :
         std::filesystem::directory_iterator(std::string(VESPER_SOURCE_DIR) + "/assets/scenes"))
        if (f.path().extension() == ".json") scenes.push_back(f.path().stem().string());
    std::sort(scenes.begin(), scenes.end());
    ASSERT_GE(scenes.size(), 10u);
    test::TempDir tmp;
    constexpr size_t kAtOnce = 3;
    for (size_t first = 0; first < scenes.size(); first += kAtOnce) {
        std::vector<std::pair<std::string, std::future<test::GameRun>>> runs;
        for (size_t i = first; i < std::min(scenes.size(), first + kAtOnce); ++i)
            for (const char* api : {"desktop", "es"})
                runs.emplace_back(
                    scenes[i] + "." + api,
                    test::runGameAsync("--scene " + scenes[i] + " --gl " + api + " --screenshot " +
                                       tmp.file(scenes[i] + "." + api + ".png") + " --at 40"));
        for (auto& [name, run] : runs) {
            const test::GameRun r = run.get();
            EXPECT_EQ(r.code, 0) << name << ":\n" << r.log;
        }
        for (size_t i = first; i < std::min(scenes.size(), first + kAtOnce); ++i) {
            const std::string desktop = readFile(tmp.file(scenes[i] + ".desktop.png"));
            ASSERT_FALSE(desktop.empty()) << scenes[i];
            EXPECT_TRUE(desktop == readFile(tmp.file(scenes[i] + ".es.png")))
                << scenes[i] << ": the OpenGL ES picture differs from the desktop one";
        }
    }
    // A window's picture too (fixed frames: the particles follow the clock): its canvas scaled up
    // to the window through the present shader.
    for (const char* api : {"desktop", "es"}) {
        const test::GameRun r = test::runGameWindowed(
            std::string("--scene Gallery --window 960x540 --frames 41 --dt 0.016666667 --gl ") +
            api + " --screenshot " + tmp.file(std::string("window.") + api + ".png") + " --at 40");
        EXPECT_EQ(r.code, 0) << api << ":\n" << r.log;
    }
    const std::string desktop = readFile(tmp.file("window.desktop.png"));
    ASSERT_FALSE(desktop.empty());
    EXPECT_TRUE(desktop == readFile(tmp.file("window.es.png")))
        << "the OpenGL ES window differs from the desktop one";
}

// The committed font, tileset, gallery sprites and map are exactly what the generator draws.
TEST(Art, RegeneratingGivesTheCommittedBytes) {
    const std::string gen =
        (std::filesystem::path(VESPER_BINARY).parent_path() / "gen_tiles").string();
    if (!std::filesystem::exists(gen)) GTEST_SKIP() << "gen_tiles is not built";
    test::TempDir tmp;
    ASSERT_EQ(std::system((gen + " " + tmp.path()).c_str()), 0);
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(tmp.path())) {
        if (!e.is_regular_file()) continue;
        const std::string rel = std::filesystem::relative(e.path(), tmp.path()).string();
        const std::string committed = std::string(VESPER_SOURCE_DIR) + "/assets/" + rel;
        // A plain comparison inside EXPECT_TRUE keeps a mismatch from printing whole binary files.
        EXPECT_TRUE(readFile(e.path().string()) == readFile(committed))
            << rel << " differs from the generator's output";
        ++files;
    }
    // Without a minimum, a generator that wrote nothing would pass, as the loop would compare no
    // files.
    EXPECT_GE(files, 7);
}

}  // namespace
}  // namespace vesper
