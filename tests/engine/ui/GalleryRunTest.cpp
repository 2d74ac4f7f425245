// The UI gallery run by the game binary with a scripted input file: the taps and drags show in
// the dumped fields.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/reflect/Reflect.h"
#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

TEST(UIGallery, ScriptedTapsAndDragsShowInTheDumpedFields) {
    const GameRun run = runGame("--scene UIGallery --input " + fixturePath("ui_taps.txt") +
                                " --frames 43 --dump-at 12 --dump-at 22 --dump-at 32 --dump-at 38 "
                                "--dump-at 42");
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_EQ(run.log, "") << "no warnings, no errors";
    std::map<int, Json> dumps = run.dumps;
    ASSERT_EQ(dumps.size(), 5u);

    auto field = [&](int frame, const std::string& path, const char* type, const char* name) {
        for (const Json& o : dumps[frame]["objects"])
            if (o["path"] == "Gallery/Safe/" + path) return o["components"][type][name];
        return Json();
    };
    struct Expect {
        int frame;
        float slider, fill;
        bool unlocked;
        float stick;
    };
    const Expect expected[] = {
        {12, 0.25f, 0.25f, false, 0},   // tapped 25%; the locked button ignored its tap
        {22, 0.5f, 0.5f, true, 0},      // the toggle unlocked it, and its tap set 0.5
        {32, 1.0f, 1.0f, true, 0},      // the slider dragged past its end
        {38, 1.0f, 1.0f, true, 0.75f},  // the joystick held three quarters right
        {42, 1.0f, 1.0f, true, 0},      // and let go
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE("frame " + std::to_string(e.frame));
        EXPECT_FLOAT_EQ(field(e.frame, "Amount", "Slider", "value").get<float>(), e.slider);
        for (const char* f : {"HFillFrame/HFill", "VFillFrame/VFill", "RFillFrame/RFill"})
            EXPECT_FLOAT_EQ(field(e.frame, f, "Image", "fillAmount").get<float>(), e.fill) << f;
        EXPECT_EQ(field(e.frame, "Unlock", "Toggle", "isOn"), e.unlocked);
        EXPECT_EQ(field(e.frame, "Locked", "Button", "interactable"), e.unlocked);
        EXPECT_EQ(field(e.frame, "Stick", "Joystick", "horizontal").get<float>(), e.stick);
        EXPECT_EQ(field(e.frame, "Stick", "Joystick", "vertical").get<float>(), 0.0f);
    }
}

}  // namespace
}  // namespace vesper::test
