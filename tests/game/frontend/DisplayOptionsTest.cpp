// The options menu's device toggles. Pixel-perfect: off by default (the picture fills the window),
// a tap switches whole-number scaling on and the next one off again. Forgiving jumps: off by
// default, each tap written to the settings file. Each toggle shows its setting.
#include "game/frontend/DisplayOptions.h"

#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/ui/Toggle.h"
#include "game/settings/DeviceSettings.h"
#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

TEST(DisplayOptions, TheMenuToggleSwitchesWholeNumberScaling) {
    TestWorld w;
    w.build(R"({"objects": [{"prefab": "OptionMenu"}]})");
    Renderer* r = w->system<Renderer>();
    auto* toggle = w.get<Toggle>("OptionMenu/OptionBG/Panel/PixelPerfect");
    ASSERT_NE(toggle, nullptr);
    w.script(
        "@2 tap OptionMenu/OptionButton\n"
        "@4 tap OptionMenu/OptionBG/Panel/PixelPerfect\n"
        "@6 tap OptionMenu/OptionBG/Panel/PixelPerfect\n");
    w.step(3);
    EXPECT_FALSE(r->integerScaling());
    EXPECT_FALSE(toggle->isOn);
    w.step(2);
    EXPECT_TRUE(r->integerScaling());
    EXPECT_TRUE(toggle->isOn);
    w.step(2);
    EXPECT_FALSE(r->integerScaling());
    EXPECT_FALSE(toggle->isOn);
}

TEST(DisplayOptions, TheForgivingJumpsToggleIsKeptInTheSettingsFile) {
    TempDir dir;
    const std::string path = dir.file("vesper/settings.json");
    TestWorld w;
    auto& store = w->addSystem<SettingsStore>(path);
    w.build(R"({"objects": [{"prefab": "OptionMenu"}]})");
    auto* toggle = w.get<Toggle>("OptionMenu/OptionBG/Panel/ForgivingJumps");
    ASSERT_NE(toggle, nullptr);
    w.script(
        "@2 tap OptionMenu/OptionButton\n"
        "@4 tap OptionMenu/OptionBG/Panel/ForgivingJumps\n"
        "@6 tap OptionMenu/OptionBG/Panel/ForgivingJumps\n");
    w.step(3);
    EXPECT_FALSE(toggle->isOn) << "off by default";
    for (const bool on : {true, false}) {
        w.step(2);
        EXPECT_EQ(toggle->isOn, on);
        EXPECT_EQ(store.settings().toggle("forgivingJumps"), on);
        SettingsStore reread(path);
        EXPECT_EQ(reread.settings().toggle("forgivingJumps", !on), on) << "written at once";
    }
    EXPECT_EQ(w.log().count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace vesper::test
