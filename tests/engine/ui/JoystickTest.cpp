// The on-screen joystick as the hero reads it: deflection from a drag, exactly 0 when untouched,
// a dead zone, scripted sticks and the gamepad driving the same deflection.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UITestSupport.h"

namespace vesper::test {
namespace {

// A 100 x 100 joystick centred at (60, 210) on screen, with a knob.
const char* kScene =
    R"({"objects": [{"name": "Controls", "tag": "GameController", "components": [{"type": "Canvas"}], "children": [
    {"name": "Stick", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [10, 10], "sizeDelta": [100, 100]}},
        {"type": "Image"}, {"type": "Joystick", "fields": {"handle": "@Controls/Stick/Knob:RectTransform"}}],
     "children": [{"name": "Knob", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [30, 30]}}, {"type": "Image"}]}]}]}]})";

constexpr Vec2 kCentre{60, 210};

struct StickWorld {
    TestWorld w;
    Joystick* stick;
    StickWorld() {
        w.build(kScene);
        stick = w.get<Joystick>("Controls/Stick");
        w.step();
    }
    void pointer(Vec2 p, PointerEvent::Phase phase) {
        w->input().queuePointer(3, phase, p);
        w.step();
    }
};

TEST(UIJoystick, ADragDeflectsItAndItReadsExactlyZeroOnceReleased) {
    struct Case {
        Vec2 drag;  // from the centre, screen pixels (y down)
        float horizontal, vertical;
    };
    const Case cases[] = {
        {{25, 0}, 0.5f, 0},      {{0, -50}, 0, 1},           // up is positive
        {{-50, 0}, -1, 0},       {{0, 200}, 0, -1},          // past the edge: full deflection
        {{30, 40}, 0.6f, -0.8f}, {{300, -400}, 0.6f, 0.8f},  // clamped along its direction
        {{4, 0}, 0, 0},     // inside the dead zone (0.1 of 50 pixels)
        {{5, 0}, 0.1f, 0},  // its edge counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.drag.x) + ", " + std::to_string(c.drag.y));
        StickWorld s;
        EXPECT_EQ(s.stick->horizontal(), 0.0f);
        EXPECT_EQ(s.stick->vertical(), 0.0f);
        s.pointer(kCentre, PointerEvent::Phase::Down);
        s.pointer(kCentre + c.drag, PointerEvent::Phase::Move);
        EXPECT_NEAR(s.stick->horizontal(), c.horizontal, 1e-5f);
        EXPECT_NEAR(s.stick->vertical(), c.vertical, 1e-5f);
        EXPECT_NEAR(s.w.field("Controls/Stick", "Joystick", "horizontal").get<float>(),
                    c.horizontal, 1e-5f);
        s.pointer(kCentre + c.drag, PointerEvent::Phase::Up);
        EXPECT_EQ(s.stick->horizontal(), 0.0f);
        EXPECT_EQ(s.stick->vertical(), 0.0f);
    }
}

TEST(UIJoystick, TheKnobFollowsTheDeflection) {
    StickWorld s;
    s.pointer(kCentre, PointerEvent::Phase::Down);
    s.pointer(kCentre + Vec2{25, -50}, PointerEvent::Phase::Move);
    const Rect knob = s.w.get<RectTransform>("Controls/Stick/Knob")->screenRect();
    EXPECT_NEAR(knob.center().x, kCentre.x + 50 * s.stick->horizontal(), 1e-3f);
    EXPECT_NEAR(knob.center().y, kCentre.y - 50 * s.stick->vertical(), 1e-3f);
    s.pointer(kCentre, PointerEvent::Phase::Up);
    EXPECT_EQ(s.w.get<RectTransform>("Controls/Stick/Knob")->screenRect().center(), kCentre);
}

TEST(UIJoystick, ALostPointerLetsGo) {
    StickWorld s;
    s.pointer(kCentre, PointerEvent::Phase::Down);
    s.pointer(kCentre + Vec2{50, 0}, PointerEvent::Phase::Move);
    s.w->input().releaseAll();  // the window lost focus mid-drag
    s.w.step();
    EXPECT_EQ(s.stick->horizontal(), 0.0f);
}

TEST(UIJoystick, ScriptedSticksSetTheDeflectionExactlyUntilTheNextStickLine) {
    StickWorld s;
    s.w.script("@3 stick 0.1 -0.75\n@5 stick 0 0");
    s.w.step(3);
    EXPECT_EQ(s.stick->horizontal(), 0.1f);  // no dead zone: the hero's thresholds are exact
    EXPECT_EQ(s.stick->vertical(), -0.75f);
    s.w.step();
    EXPECT_EQ(s.stick->horizontal(), 0.1f);
    s.w.step();
    EXPECT_EQ(s.stick->horizontal(), 0.0f);
    EXPECT_EQ(s.stick->vertical(), 0.0f);
}

TEST(UIJoystick, TheGamepadStickAndDpadDriveTheSameDeflection) {
    StickWorld s;
    Input& in = s.w->input();
    struct Case {
        int x, y;  // raw SDL axis values (y grows downwards)
        float h, v;
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {5000, -5000, 0, 0},  // resting drift inside the dead zone
        {32767, 0, 1, 0},
        {0, -32767, 0, 1},
        {-16384, 0, -(0.5f - 0.25f) / 0.75f, 0},  // rescaled past the dead zone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        in.queueGamepadAxis(SDL_CONTROLLER_AXIS_LEFTX, c.x);
        in.queueGamepadAxis(SDL_CONTROLLER_AXIS_LEFTY, c.y);
        s.w.step();
        EXPECT_NEAR(s.stick->horizontal(), c.h, 1e-3f);
        EXPECT_NEAR(s.stick->vertical(), c.v, 1e-3f);
    }
    // The d-pad wins while held.
    in.queueGamepadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    s.w.step();
    EXPECT_EQ(s.stick->horizontal(), -1.0f);
    EXPECT_EQ(s.stick->vertical(), 0.0f);
    in.queueGamepadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    in.queueGamepadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    s.w.step();
    EXPECT_EQ(s.stick->horizontal(), 0.0f);
    // A touch takes over from the gamepad.
    in.queueGamepadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    s.w.step();
    s.pointer(kCentre, PointerEvent::Phase::Down);
    s.pointer(kCentre + Vec2{-25, 0}, PointerEvent::Phase::Move);
    EXPECT_FLOAT_EQ(s.stick->horizontal(), -0.5f);
    // Hidden behind a menu, it reads centred whatever drives it.
    s.w.find("Controls/Stick")->setActive(false);
    s.w.step();
    EXPECT_EQ(s.stick->horizontal(), 0.0f);
}

}  // namespace
}  // namespace vesper::test
