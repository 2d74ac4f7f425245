// Keys, pointers, gamepads and scripts as one frame sees them.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/input/Input.h"
#include "engine/render/Window.h"
#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

// TestWorld's press and release reach the input at the next step. The down and up edges last one
// frame, while the held state runs from one to the other.
TEST(Input, KeysArePressedAndReleasedOnlyInTheFrameOfTheChange) {
    TestWorld w;
    const Input& in = w->input();
    w.step();
    w.press("left shift");
    w.step();
    EXPECT_TRUE(in.getKeyDown("left shift"));
    EXPECT_TRUE(in.getKey("left shift"));
    EXPECT_TRUE(in.anyKeyPressed());
    w.step();
    EXPECT_FALSE(in.getKeyDown("left shift"));
    EXPECT_TRUE(in.getKey("left shift"));
    w.release("left shift");
    w.step();
    EXPECT_TRUE(in.getKeyUp("left shift"));
    EXPECT_FALSE(in.getKey("left shift"));
    w.step();
    EXPECT_FALSE(in.getKeyUp("left shift"));
    // A press and release inside one frame still shows the press.
    w.press("space");
    // Both changes reach the same frame. Comparing the held state at two frame starts would show
    // no difference here, so the down edge has to come from the events themselves or the tap would
    // be lost.
    w.release("space");
    w.step();
    EXPECT_TRUE(in.getKeyDown("space"));
}

// The event starts zeroed, so fields not set here read as 0. The defaults describe a left click
// from mouse 0; a test overrides button or which to make an event that should be ignored.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

TEST(Input, MouseAndFingersArriveAsPointersInLogicalPixels) {
    Input in;
    in.setScreenMapping(3, {20, 0});  // 3 window pixels per logical pixel, 20-pixel border left
    in.setWindowSize({1480, 810});
    // Window to logical is (window - border) / scale: x is (50 - 20) / 3 = 10 and y is (30 - 0) /
    // 3 = 10.
    in.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 50, 30));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 80;
    motion.motion.y = 60;
    motion.motion.state = SDL_BUTTON_LMASK;
    in.handleEvent(motion);
    motion.motion.state = 0;  // hovering without a button: no pointer
    in.handleEvent(motion);
    in.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 80, 60));
    in.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 50, 30, SDL_BUTTON_RIGHT));
    // SDL also reports a touch as mouse events marked with this id. Taking them as well as the
    // finger events would make one finger two pointers.
    in.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 50, 30, SDL_BUTTON_LEFT,
                               SDL_TOUCH_MOUSEID));  // a finger's echo
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 4;
    // SDL gives finger positions as fractions of the window, which is why the window size is set
    // above: 0.5 * 1480 = 740, then (740 - 20) / 3 = 240; 0.25 * 810 = 202.5, then 202.5 / 3 =
    // 67.5.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    in.handleEvent(finger);
    EXPECT_TRUE(in.pointerEvents().empty());  // nothing counts before the frame starts
    in.beginFrame(0);

    const auto& p = in.pointerEvents();
    // Seven events went in. The hover, the right button and the finger's echo leave nothing, so
    // the mouse's down, move and up and the finger's down remain, in the order they came.
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].id, Input::kMousePointer);
    EXPECT_EQ(p[0].phase, PointerEvent::Phase::Down);
    EXPECT_EQ(p[0].pos, Vec2(10, 10));
    EXPECT_EQ(p[1].phase, PointerEvent::Phase::Move);
    EXPECT_EQ(p[1].pos, Vec2(20, 20));
    EXPECT_EQ(p[2].phase, PointerEvent::Phase::Up);
    EXPECT_EQ(p[3].id, 4);
    EXPECT_EQ(p[3].pos, Vec2(240, 67.5f));
    in.beginFrame(1);
    EXPECT_TRUE(in.pointerEvents().empty());

    // Losing focus cancels the finger still down.
    in.releaseAll();
    // The cancel waits for the next frame like other input. The mouse was already up, so it gets
    // none.
    in.beginFrame(2);
    ASSERT_EQ(in.pointerEvents().size(), 1u);
    EXPECT_EQ(in.pointerEvents()[0].id, 4);
    EXPECT_EQ(in.pointerEvents()[0].phase, PointerEvent::Phase::Cancel);
}

TEST(Input, GamepadButtonsHaveFramesLikeKeysAndAPulledGamepadLetsGo) {
    Input in;
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    in.handleEvent(e);
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = 32767;
    in.handleEvent(e);
    EXPECT_FALSE(in.gamepadInUse());
    in.beginFrame(0);
    const int a = Input::gamepadButtonCode("a");
    EXPECT_TRUE(in.gamepadPressed(a));
    EXPECT_TRUE(in.gamepadHeld(a));
    EXPECT_EQ(in.gamepadStick(), Vec2(1, 0));
    EXPECT_TRUE(in.gamepadInUse());
    in.beginFrame(1);
    EXPECT_FALSE(in.gamepadPressed(a));
    EXPECT_TRUE(in.gamepadHeld(a));

    e.type = SDL_CONTROLLERDEVICEREMOVED;
    // The zeroed event left which at 0 for the button and the axis too, so this names the same
    // gamepad. Pulling it must release the held button, or it would stay down with nothing left to
    // let it go.
    e.cdevice.which = 0;
    in.handleEvent(e);
    in.beginFrame(2);
    EXPECT_TRUE(in.gamepadReleased(a));
    EXPECT_EQ(in.gamepadStick(), Vec2(0, 0));

    // A touch brings the on-screen controls back.
    in.queuePointer(1, PointerEvent::Phase::Down, {5, 5});
    in.beginFrame(3);
    EXPECT_FALSE(in.gamepadInUse());
    EXPECT_EQ(Input::gamepadButtonCode("nonsense"), -1);
}

// The on-screen controls show on a touch screen and after a finger touch; a key press or the
// gamepad hides them until the next touch; a mouse click does not bring them back.
TEST(Input, OnScreenControlsShowForTouchAndHideForKeysAndGamepads) {
    Input in;
    EXPECT_TRUE(in.onScreenControlsShown());  // as on a phone
    in.setTouchDevice(false);                 // a desktop without a touch screen
    in.beginFrame(0);
    EXPECT_FALSE(in.onScreenControlsShown());
    // The pointer id tells mouse from finger: kMousePointer leaves the controls hidden, while 7
    // below brings them back.
    in.queuePointer(Input::kMousePointer, PointerEvent::Phase::Down, {5, 5});
    in.beginFrame(1);
    EXPECT_FALSE(in.onScreenControlsShown());
    in.queuePointer(7, PointerEvent::Phase::Down, {5, 5});  // a finger
    in.beginFrame(2);
    EXPECT_TRUE(in.onScreenControlsShown());
    in.queueKey(Input::keyCode("d"), true);
    in.beginFrame(3);
    EXPECT_FALSE(in.onScreenControlsShown());
    in.queuePointer(7, PointerEvent::Phase::Down, {5, 5});
    in.beginFrame(4);
    EXPECT_TRUE(in.onScreenControlsShown());
    in.queueGamepadButton(Input::gamepadButtonCode("a"), true);
    in.beginFrame(5);
    EXPECT_FALSE(in.onScreenControlsShown());
    std::string err;
    ASSERT_TRUE(in.loadScript("@6 tap Controls/Jump\n", "script", err)) << err;
    in.beginFrame(6);
    EXPECT_TRUE(in.onScreenControlsShown());
}

TEST(Input, ScriptTouchLinesArriveAsPointersAndBadLinesNameTheirPlace) {
    Input in;
    std::string error;
    ASSERT_TRUE(in.loadScript(
        "# drag\n@1 touch 10 20 down\n@1 touch 30 20 move\n@2 touch 30 20 up\n@2 tap UI/Play",
        "taps.txt", error));
    in.beginFrame(0);
    EXPECT_TRUE(in.pointerEvents().empty());
    in.beginFrame(1);
    ASSERT_EQ(in.pointerEvents().size(), 2u);
    EXPECT_EQ(in.pointerEvents()[1].id, Input::kScriptPointer);
    EXPECT_EQ(in.pointerEvents()[1].pos, Vec2(30, 20));
    in.beginFrame(2);
    EXPECT_EQ(in.pointerEvents()[0].phase, PointerEvent::Phase::Up);
    ASSERT_EQ(in.frameEvents().size(), 2u);
    EXPECT_EQ(in.frameEvents()[1].name, "UI/Play");

    // Named fingers are pointers of their own; finger 0 is the one the old form names.
    ASSERT_TRUE(in.loadScript("@3 touch 0 10 20 down\n@3 touch 1 50 60 down\n@3 touch 9 1 2 up",
                              "fingers.txt", error))
        << error;
    in.beginFrame(3);
    ASSERT_EQ(in.pointerEvents().size(), 3u);
    EXPECT_EQ(in.pointerEvents()[0].id, Input::kScriptPointer);
    EXPECT_EQ(in.pointerEvents()[1].id, Input::scriptPointer(1));
    EXPECT_EQ(in.pointerEvents()[1].pos, Vec2(50, 60));
    EXPECT_EQ(in.pointerEvents()[2].id, Input::scriptPointer(9));
    EXPECT_NE(Input::scriptPointer(1), Input::kMousePointer);

    const std::pair<const char*, const char*> bad[] = {
        {"@1 touch 10 20 press", "taps.txt:1: touch phase is down, move or up"},
        {"@1 touch 10 10 20 down", "taps.txt:1: touch finger ids are whole numbers from 0 to 9"},
        {"@1 touch -1 10 20 down", "taps.txt:1: touch finger ids are whole numbers from 0 to 9"},
        {"@1 touch 10 down", "taps.txt:1: expected: @FRAME touch [ID] X Y down|move|up"},
        {"\n@x tap A", "taps.txt:2: bad frame number '@x'"},
        {"@1 stick 2 0", "taps.txt:1: stick deflections are numbers from -1 to 1"},
        {"@1 tap", "taps.txt:1: expected: @FRAME tap PATH"},
        {"@1 gamepad wiggle", "taps.txt:1: expected: @FRAME gamepad plug|unplug"},
    };
    for (const auto& [text, message] : bad) {
        EXPECT_FALSE(in.loadScript(text, "taps.txt", error));
        EXPECT_EQ(error, message);
    }
}

// Android's Back key is Escape to everything that reads keys; the window traps it so that it never
// closes the app, and keeps the picture in landscape.
TEST(Input, TheBackKeyIsEscapeAndTheWindowTrapsIt) {
    Input in;
    in.queueKey(Input::keyCode("AC Back"), true);
    in.beginFrame(1);
    EXPECT_TRUE(in.getKeyDown("escape"));
    EXPECT_TRUE(in.getKey("escape"));
    in.queueKey(Input::keyCode("ac back"), false);
    in.beginFrame(2);
    EXPECT_FALSE(in.getKey("escape"));

    Window::applyPlatformHints();
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON), "1");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_ORIENTATIONS), "LandscapeLeft LandscapeRight");
}

// A script plugs a virtual controller in and pulls it out through SDL, as a USB one would be.
TEST(Input, ScriptedGamepadGoesThroughSdl) {
    {
        // The inner block destroys the Input before SDL's controller subsystem is shut down below,
        // so its destructor runs while SDL can still close a controller.
        Input in;
        std::string error;
        ASSERT_TRUE(in.loadScript("@1 gamepad plug\n@2 gamepad plug\n@3 gamepad unplug\n",
                                  "pad.txt", error))
            << error;
        in.enableGamepads();
        auto frame = [&](int64_t n) {
            // beginFrame runs the script line, which makes SDL post a device event; polling
            // afterwards hands it to Input within the same frame. In the opposite order the notice
            // would come one frame late and the checks after frame(1) and frame(3) would fail.
            in.beginFrame(n);
            for (SDL_Event e; SDL_PollEvent(&e);) in.handleEvent(e);
        };
        frame(0);
        EXPECT_EQ(in.gamepadNoticeSerial(), 0u);
        frame(1);
        EXPECT_EQ(in.gamepadNotice().rfind("GAMEPAD CONNECTED: ", 0), 0u) << in.gamepadNotice();
        frame(2);  // a second plug while one is in says nothing new
        EXPECT_EQ(in.gamepadNoticeSerial(), 1u);
        frame(3);
        EXPECT_EQ(in.gamepadNotice(), "GAMEPAD DISCONNECTED");
        EXPECT_EQ(in.gamepadNoticeSerial(), 2u);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace vesper::test
