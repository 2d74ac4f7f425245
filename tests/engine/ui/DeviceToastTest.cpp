#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/ui/DeviceToast.h"
#include "tests/engine/ui/UITestSupport.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

// A virtual controller goes through the same SDL path as a USB gamepad: open on "added",
// close on "removed".
TEST(DeviceToast, APluggedAndPulledGamepadShowsAShortNotice) {
    {
        test::TestWorld w;
        Input& in = w->input();
        in.enableGamepads();
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        auto* toast = w->system<DeviceToast>();
        ASSERT_NE(toast, nullptr);
        w.step();
        EXPECT_EQ(toast->text(), "");

        SDL_Event e{};
        e.type = SDL_CONTROLLERDEVICEADDED;
        e.cdevice.which = index;
        in.handleEvent(e);
        w.step();
        EXPECT_EQ(toast->text().rfind("GAMEPAD CONNECTED", 0), 0u) << toast->text();
        EXPECT_FLOAT_EQ(toast->opacity(), 1);
        // Drawn last, over every canvas and service screen, centred at the bottom: the top holds
        // the stage clock.
        test::RecordingPainter painter;
        painter.capture(w.world());
        ASSERT_FALSE(painter.texts.empty());
        const auto& drawn = painter.texts.back();
        EXPECT_EQ(drawn.text, toast->text());
        EXPECT_NEAR(drawn.topLeft.x + painter.measureText(drawn.text, 1).x * 0.5f, 240, 1);
        EXPECT_GT(drawn.topLeft.y, 270 - 30);
        EXPECT_LT(drawn.topLeft.y + painter.measureText(drawn.text, 1).y, 270);
        // Plugging the same pad in twice (SDL reports pads present at start-up again) says nothing
        // new.
        in.handleEvent(e);
        w.stepSeconds(2.3f);
        EXPECT_GT(toast->opacity(), 0);
        EXPECT_LT(toast->opacity(), 1);
        w.stepSeconds(0.3f);
        EXPECT_EQ(toast->text(), "");

        e.type = SDL_CONTROLLERDEVICEREMOVED;
        e.cdevice.which = id;
        in.handleEvent(e);
        SDL_JoystickDetachVirtual(index);
        w.step();
        EXPECT_EQ(toast->text(), "GAMEPAD DISCONNECTED");
        // A removal of a pad that was never opened is not news.
        w.stepSeconds(3);
        in.handleEvent(e);
        w.step();
        EXPECT_EQ(toast->text(), "");
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace vesper
