// The window remembers its size and fullscreen in the device settings file: written once the
// window is still, from the settings' writer thread; the next start opens as it was left;
// --window sizes one run without touching what is stored.
#include "app/WindowMemory.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "game/settings/DeviceSettings.h"
#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

using test::readFile;

DeviceSettings stored(const std::string& path) {
    DeviceSettings s;
    std::string error;
    EXPECT_TRUE(DeviceSettings::parse(readFile(path), path, s, error)) << error << ": " << path;
    return s;
}

TEST(WindowMemory, WritesOnlyOnceTheWindowHasSettled) {
    test::TempDir dir;
    const std::string path = dir.file("vesper/settings.json");
    SettingsStore store(path);
    WindowMemory memory(&store, false, 0);
    // Dragging an edge: a new size every frame, then the mouse lets go.
    double t = 10;
    for (uint32_t n = 1; n <= 30; ++n, t += 1.0 / 60) memory.frame(t, false, n, 900 + n, 500);
    store.finishWrites();
    EXPECT_FALSE(std::filesystem::exists(path)) << "written while the player still resizes";
    memory.frame(t + WindowMemory::kSettleSeconds * 0.9, false, 30, 930, 500);
    store.finishWrites();
    EXPECT_FALSE(std::filesystem::exists(path));
    memory.frame(t + WindowMemory::kSettleSeconds, false, 30, 930, 500);
    EXPECT_FALSE(memory.pending());
    store.finishWrites();
    DeviceSettings s = stored(path);
    EXPECT_EQ(s.windowWidth, 930);
    EXPECT_EQ(s.windowHeight, 500);
    EXPECT_FALSE(s.fullscreen);

    // Fullscreen alone keeps the windowed size; the file keeps everything else it held.
    store.edit().toggles["ghost"] = true;
    memory.frame(20, true, 30, 930, 500);
    memory.frame(21, true, 30, 930, 500);
    store.finishWrites();
    s = stored(path);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.windowWidth, 930);
    EXPECT_TRUE(s.toggle("ghost"));

    // A change that has not settled when the game closes is still written.
    memory.frame(22, false, 30, 930, 500);
    EXPECT_TRUE(memory.pending());
    memory.flush();
    store.finishWrites();
    EXPECT_FALSE(stored(path).fullscreen);
}

TEST(WindowMemory, AnUnwritableFileIsReportedOnTheGamesThreadAndPlayGoesOn) {
    test::TempDir dir;
    // A plain file where the settings folder should be.
    std::ofstream(dir.file("vesper")) << "not a folder";
    SettingsStore store(dir.file("vesper/settings.json"));
    LogCapture log;
    WindowMemory memory(&store, false, 0);
    memory.frame(1, false, 1, 1000, 600);
    memory.frame(2, false, 1, 1000, 600);
    store.finishWrites();
    EXPECT_EQ(log.count(LogLevel::Warning), 0) << "logged from the writer thread";
    memory.frame(3, false, 1, 1000, 600);
    EXPECT_EQ(log.countContaining("the window's size and fullscreen are not kept"), 1);
    EXPECT_EQ(store.settings().windowWidth, 1000);  // kept in memory for this run
}

// PNG width and height from the IHDR chunk.
std::array<int, 2> pngSize(const std::string& path) {
    const std::string png = readFile(path);
    if (png.size() < 24) return {0, 0};
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) |
               (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) |
               static_cast<unsigned char>(png[at + 3]);
    };
    return {be32(16), be32(20)};
}

// One windowed run of the login screen with the settings folder `config`, an optional script and
// a screenshot of the whole window at frame 40.
test::GameRun windowedRun(const test::TempDir& config, const std::string& name,
                          const std::string& script, const std::string& extra = "") {
    std::string input;
    if (!script.empty()) {
        std::ofstream(config.file(name + ".txt")) << script;
        input = " --input " + config.file(name + ".txt");
    }
    return test::runGameWindowed("--scene Login --frames 41 --screenshot " +
                                     config.file(name + ".png") + " --at 40" + input + " " + extra,
                                 "XDG_CONFIG_HOME='" + config.path() + "'");
}

constexpr const char* kToggle = "@5 key f11 down\n@6 key f11 up\n";
constexpr std::array<int, 2> kDesktop{test::kXvfbWidth, test::kXvfbHeight};

TEST(WindowMemory, TheGameOpensAsTheWindowWasLeft) {
    // Two players' folders side by side: one toggles fullscreen across starts, the other starts
    // with --window.
    test::TempDir a, b;
    std::filesystem::create_directories(a.file("vesper"));
    std::filesystem::create_directories(b.file("vesper"));
    std::ofstream(a.file("vesper/settings.json")) << R"({"window": {"width": 800, "height": 450}})";
    const std::string bText = R"({"window": {"width": 800, "height": 450, "fullscreen": true}})";
    std::ofstream(b.file("vesper/settings.json")) << bText;

    auto sized = std::async(std::launch::async, [&] {
        return windowedRun(b, "sized", kToggle + std::string("@20 key f11 down\n@21 key f11 up\n"),
                           "--window 640x360");
    });

    // The stored size opens the window; F11 goes to desktop fullscreen and is written.
    test::GameRun first = windowedRun(a, "first", kToggle);
    ASSERT_EQ(first.code, 0) << first.log;
    EXPECT_EQ(pngSize(a.file("first.png")), kDesktop) << first.log;
    DeviceSettings s = stored(a.file("vesper/settings.json"));
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.windowWidth, 800);
    EXPECT_EQ(s.windowHeight, 450);

    // The next start is fullscreen at once.
    test::GameRun second = windowedRun(a, "second", "");
    ASSERT_EQ(second.code, 0) << second.log;
    EXPECT_EQ(pngSize(a.file("second.png")), kDesktop);

    // Leaving fullscreen brings the windowed size back, and that is remembered too.
    test::GameRun third = windowedRun(a, "third", kToggle);
    ASSERT_EQ(third.code, 0) << third.log;
    EXPECT_EQ(pngSize(a.file("third.png")), (std::array<int, 2>{800, 450})) << third.log;
    EXPECT_FALSE(stored(a.file("vesper/settings.json")).fullscreen);

    // --window sizes only this run, as a window; toggling fullscreen there and back without a
    // resize leaves the stored size as it was.
    test::GameRun run = sized.get();
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_EQ(pngSize(b.file("sized.png")), (std::array<int, 2>{640, 360})) << run.log;
    s = stored(b.file("vesper/settings.json"));
    EXPECT_EQ(s.windowWidth, 800);
    EXPECT_EQ(s.windowHeight, 450);
}

}  // namespace
}  // namespace vesper
