// The options menu's pixel-perfect toggle: off by default (the picture fills the window), a tap
// switches whole-number scaling on and the next one off again; the toggle shows the setting.
#include "game/frontend/DisplayOptions.h"

#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/ui/Toggle.h"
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

}  // namespace
}  // namespace vesper::test
