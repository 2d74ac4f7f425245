// The options menu's CONTROLS screen in the real game: a row waits for the next key or gamepad
// button and binds it, a key another action has is refused with the reason and changes nothing,
// "RESET TO DEFAULTS" brings the shipped map back, and each change is in the settings file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/settings/DeviceSettings.h"
#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

constexpr const char* kScreen = "OptionMenu/OptionBG/Controls";

std::string row(int i, const char* column) {
    return std::string(kScreen) + "/Row" + std::to_string(i) + "/" + column;
}

TEST(ControlsScreen, RebindsKeysAndButtonsRefusesConflictsAndResets) {
    test::TempDir config;
    const std::string script = config.file("controls.txt");
    std::ofstream(script) << "@200 key escape down\n@201 key escape up\n"
                             "@210 tap OptionMenu/OptionBG/Panel/ControlsButton\n"
                             "@220 tap "
                          << kScreen
                          << "/Row4\n"  // jump
                             "@230 key k down\n@231 key k up\n"
                             "@240 tap "
                          << kScreen
                          << "/Row3\n"  // climb
                             "@250 key k down\n@251 key k up\n"
                             "@260 tap "
                          << kScreen
                          << "/Row6\n"  // dash, while climb waits
                             "@270 button leftshoulder down\n@271 button leftshoulder up\n"
                             "@290 tap "
                          << kScreen << "/Reset\n";
    const test::GameRun r =
        test::runGame("--scene Stage1 --frames 301 --input " + script +
                          " --dump-at 235 --dump-at 255 --dump-at 280" + " --dump-at 300",
                      "XDG_CONFIG_HOME=" + config.path());
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_EQ(r.log.find("warning:"), std::string::npos) << r.log;
    auto text = [&](int frame, const std::string& path) {
        return test::dumpedField(r.dumps.at(frame), path, "Text", "text");
    };
    EXPECT_TRUE(test::dumpedActive(r.dumps.at(235), kScreen));
    EXPECT_FALSE(test::dumpedActive(r.dumps.at(235), "OptionMenu/OptionBG/Panel"));
    // The new key comes first, the old one stays as the second: two presses set both.
    EXPECT_EQ(text(235, row(4, "Key")), "K / SPACE");
    EXPECT_EQ(text(235, row(0, "Key")), "D / RIGHT") << "the arrows run by default";
    EXPECT_EQ(text(235, std::string(kScreen) + "/Status"), "SAVED");

    EXPECT_EQ(text(255, std::string(kScreen) + "/Status"), "'K' IS ALREADY JUMP");
    EXPECT_EQ(text(255, row(3, "Key")), "...") << "climb still waits";

    EXPECT_EQ(text(280, row(3, "Key")), "W / UP") << "the refused key changed nothing";
    EXPECT_EQ(text(280, row(6, "Pad")), "LEFTSHOULDER");
    EXPECT_EQ(text(280, row(4, "Key")), "K / SPACE");

    EXPECT_EQ(text(300, row(4, "Key")), "SPACE");
    EXPECT_EQ(text(300, row(6, "Pad")), "X");
    std::ifstream in(config.path() + "/vesper/settings.json");
    std::stringstream saved;
    saved << in.rdbuf();
    DeviceSettings back;
    std::string error;
    ASSERT_TRUE(DeviceSettings::parse(saved.str(), "settings.json", back, error)) << error;
    EXPECT_EQ(back.bindings.keys, HeroBindings::defaults().keys);
    EXPECT_EQ(back.bindings.keys2, HeroBindings::defaults().keys2);
    EXPECT_EQ(back.bindings.buttons, HeroBindings::defaults().buttons);
}

}  // namespace
}  // namespace vesper
