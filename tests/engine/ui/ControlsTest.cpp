// Buttons, toggles and sliders as the player uses them: taps, touches and drags routed to the
// right control, and the operations bound in scene data called with the right arguments.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UITestSupport.h"

namespace vesper::test {
namespace {

// Builds small UI scenes as JSON text, drives them with scripted taps, queued pointers and gamepad
// buttons, and reads the outcome from a Probe component on the object Target. Bindings in the
// controls reach it by the path @Target:Probe. addProbe comes before the build, whose scene names
// the Probe type. Queued input takes effect when the world steps, while direct calls such as Click
// and SetValue show their result at once. The Probe counts a hit for each operation it receives,
// so hits tells how many handlers ran and the last... fields tell with what.
std::string scene(const std::string& uiChildren, const std::string& canvasFields = "{}") {
    return R"({"objects": [{"name": "Target", "components": [{"type": "Probe"}]},
                          {"name": "UI", "components": [{"type": "Canvas", "fields": )" +
           canvasFields + R"(}], "children": [)" + uiChildren + "]}]}";
}

// fields is the whole JSON object for the Button, braces included. The Image beside it is what the
// painter records in the tests that check drawing.
std::string button(const std::string& name, Rect r, const std::string& fields) {
    return uiObject(name, r, R"({"type": "Image"}, {"type": "Button", "fields": )" + fields + "}");
}

// Gives a bare key and value, so a caller can append further fields such as actOnPress. The caller
// has to add the enclosing braces.
std::string hitOnTarget() {
    return R"("onClick": [{"target": "@Target:Probe", "op": "Hit"}])";
}

Probe& probe(TestWorld& w) {
    return *w.get<Probe>("Target");
}

// Runs one frame per event, so a Down and an Up sent through here land in different frames. Calls
// that leave id alone are the same finger; a second finger needs another id.
void touch(TestWorld& w, Vec2 p, PointerEvent::Phase phase, int64_t id = 7) {
    w->input().queuePointer(id, phase, p);
    w.step();
}

TEST(UIControls, ATapCallsTheBoundOperationWithItsArgument) {
    struct Case {
        const char* binding;
        const char* field;
        // Held as Json so that one table can expect ints, floats, bools and strings.
        Json expected;
    };
    // SetFloat appears with 2.5 and with 2: a whole number in the scene is accepted for a float
    // operation. The reverse, 2.5 for SetInt, is rejected in BadBindingsAreErrorsNamingTheBinding.
    const Case cases[] = {
        {R"({"target": "@Target:Probe", "op": "Hit"})", "hits", 1},
        {R"({"target": "@Target:Probe", "op": "SetInt", "arg": 3})", "lastInt", 3},
        {R"({"target": "@Target:Probe", "op": "SetFloat", "arg": 2.5})", "lastFloat", 2.5},
        {R"({"target": "@Target:Probe", "op": "SetFloat", "arg": 2})", "lastFloat", 2.0},
        {R"({"target": "@Target:Probe", "op": "SetBool", "arg": true})", "lastBool", true},
        {R"({"target": "@Target:Probe", "op": "SetText", "arg": "https://example.org"})",
         "lastText", "https://example.org"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binding);
        TestWorld w;
        addProbe(w);
        w.build(scene(
            button("Play", {10, 10, 60, 20}, std::string(R"({"onClick": [)") + c.binding + "]}")));
        // Script frames count from 0. The two steps below run frames 0 and 1, so nothing is hit
        // yet, and the third step runs frame 2 with the tap.
        w.script("@2 tap UI/Play");
        w.step(2);
        EXPECT_EQ(probe(w).hits, 0);
        w.step();
        // Holds for the Set operations too, since the Probe counts them like Hit.
        EXPECT_EQ(probe(w).hits, 1);
        EXPECT_EQ(w.field("Target", "Probe", c.field), c.expected);
    }
}

// Tries both ways in, the scripted tap and queued pointer events, because a disabled button has to
// refuse each of them.
TEST(UIControls, ANonInteractableButtonIgnoresTapsAndTouchesAndLooksDisabled) {
    TestWorld w;
    addProbe(w);
    w.build(
        scene(button("Off", {10, 10, 60, 20},
                     "{" + hitOnTarget() +
                         R"(, "interactable": false, "disabledColor": [0.5, 0.5, 0.5, 0.5]})")));
    w.script("@1 tap UI/Off");
    w.step(2);
    touch(w, {30, 20}, PointerEvent::Phase::Down);
    touch(w, {30, 20}, PointerEvent::Phase::Up);
    EXPECT_EQ(probe(w).hits, 0);
    EXPECT_EQ(w.log().count(LogLevel::Warning), 0);

    RecordingPainter p;
    p.capture(w.world());
    ASSERT_EQ(p.batches.size(), 1u);
    // The scene gives the Image no colour of its own, so the vertices carry disabledColor
    // unchanged.
    EXPECT_EQ(p.batches[0].vertices[0].color, Color(0.5f, 0.5f, 0.5f, 0.5f));

    // Made interactable again (a screen unlocking it), the same touch clicks.
    w.get<Button>("UI/Off")->SetInteractable(true);
    touch(w, {30, 20}, PointerEvent::Phase::Down);
    touch(w, {30, 20}, PointerEvent::Phase::Up);
    EXPECT_EQ(probe(w).hits, 1);
}

// The button covers x 10 to 70 and y 10 to 30, so (30, 20) and (60, 25) are on it and (200, 200)
// is off it. What decides is where the pointer went down and where it came up, not the path
// between.
TEST(UIControls, AClickComesOnlyWhenThePointerIsReleasedOverTheButton) {
    TestWorld w;
    addProbe(w);
    w.build(scene(button("Play", {10, 10, 60, 20}, "{" + hitOnTarget() + "}")));
    w.step();

    touch(w, {30, 20}, PointerEvent::Phase::Down);
    EXPECT_TRUE(w.get<Button>("UI/Play")->isPressed());
    touch(w, {200, 200}, PointerEvent::Phase::Move);  // slid off: changed their mind
    touch(w, {200, 200}, PointerEvent::Phase::Up);
    EXPECT_EQ(probe(w).hits, 0);
    EXPECT_FALSE(w.get<Button>("UI/Play")->isPressed());

    touch(w, {30, 20}, PointerEvent::Phase::Down);
    EXPECT_EQ(probe(w).hits, 0);
    touch(w, {200, 200}, PointerEvent::Phase::Move);
    touch(w, {60, 25}, PointerEvent::Phase::Move);  // and back
    touch(w, {60, 25}, PointerEvent::Phase::Up);
    EXPECT_EQ(probe(w).hits, 1);

    // Down and up within one frame is still a click.
    w->input().queuePointer(7, PointerEvent::Phase::Down, {30, 20});
    // Both events wait in the queue and the single step below handles them in order, with no frame
    // between them.
    w->input().queuePointer(7, PointerEvent::Phase::Up, {30, 20});
    w.step();
    EXPECT_EQ(probe(w).hits, 2);

    // A press that starts outside and slides onto the button is not its press.
    touch(w, {200, 200}, PointerEvent::Phase::Down);
    touch(w, {30, 20}, PointerEvent::Phase::Move);
    touch(w, {30, 20}, PointerEvent::Phase::Up);
    EXPECT_EQ(probe(w).hits, 2);
}

TEST(UIControls, ActionButtonsActOnPress) {
    TestWorld w;
    addProbe(w);
    w.build(
        scene(button("Jump", {10, 10, 40, 40}, "{" + hitOnTarget() + R"(, "actOnPress": true})")));
    w.step();
    // (30, 240) is (30, 30) mirrored in the 270 high canvas, so a y axis taken the wrong way up
    // would score a hit here.
    touch(w, {30, 240}, PointerEvent::Phase::Down);  // outside: nothing
    touch(w, {30, 240}, PointerEvent::Phase::Up);
    touch(w, {30, 30}, PointerEvent::Phase::Down);
    EXPECT_EQ(probe(w).hits, 1);
    touch(w, {30, 30}, PointerEvent::Phase::Up);
    EXPECT_EQ(probe(w).hits, 1);
}

// A spans x 10 to 110 and B spans 50 to 150, both on y 10 to 60. At (20, 20) there is A alone, at
// (70, 20) they overlap. Each button passes its own number to SetInt, so lastInt names the one
// that was clicked.
TEST(UIControls, ThePointerReachesTheTopmostInteractableControl) {
    const std::string a =
        button("A", {10, 10, 100, 50},
               R"({"onClick": [{"target": "@Target:Probe", "op": "SetInt", "arg": 1}]})");
    const std::string b =
        button("B", {50, 10, 100, 50},
               R"({"onClick": [{"target": "@Target:Probe", "op": "SetInt", "arg": 2}]})");
    const std::string bOff = button(
        "B", {50, 10, 100, 50},
        R"({"interactable": false, "onClick": [{"target": "@Target:Probe", "op": "SetInt", "arg": 2}]})");
    const std::string cover = uiObject("Dialog", {0, 0, 480, 270},
                                       R"({"type": "Image", "fields": {"raycastTarget": true}})");
    // This canvas comes before UI in its scene, so it can win only by its sortOrder and not by
    // being later.
    const std::string high =
        R"({"name": "Top", "components": [{"type": "Canvas", "fields": {"sortOrder": 5}}], "children": [)" +
        button("C", {60, 10, 20, 20},
               R"({"onClick": [{"target": "@Target:Probe", "op": "SetInt", "arg": 3}]})") +
        "]}";
    struct Case {
        const char* what;
        std::string objects;
        Vec2 at;
        int expected;  // lastInt; 0: nothing clicked
    };
    const Case cases[] = {
        {"only A there", scene(a + "," + b), {20, 20}, 1},
        {"B drawn later is on top", scene(a + "," + b), {70, 20}, 2},
        {"a disabled B lets the pointer through", scene(a + "," + bOff), {70, 20}, 1},
        {"a dialog's back catches the pointer", scene(a + "," + cover), {20, 20}, 0},
        {"a canvas of higher sort order is on top",
         R"({"objects": [{"name": "Target", "components": [{"type": "Probe"}]},)" + high +
             R"(, {"name": "UI", "components": [{"type": "Canvas"}], "children": [)" + a + "]}]}",
         {70, 20},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world per case, so lastInt starts at 0 and the dialog case can tell that no
        // handler ran.
        TestWorld w;
        addProbe(w);
        w.build(c.objects);
        w.step();
        touch(w, c.at, PointerEvent::Phase::Down);
        touch(w, c.at, PointerEvent::Phase::Up);
        EXPECT_EQ(probe(w).lastInt, c.expected);
    }
}

TEST(UIControls, HiddenCanvasesAndInactiveObjectsTakeNoPointers) {
    TestWorld w;
    addProbe(w);
    w.build(
        scene(button("Play", {10, 10, 60, 20}, "{" + hitOnTarget() + "}"), R"({"sortOrder": 0})"));
    w.step();
    // Disabling the Canvas component leaves the objects in place, so UI/Play is still found by its
    // path; the tap fails because the button is not on screen.
    w.find("UI")->getComponent<Canvas>()->SetEnabled(false);
    touch(w, {30, 20}, PointerEvent::Phase::Down);
    touch(w, {30, 20}, PointerEvent::Phase::Up);
    // Three frames have run by now, so the ten steps below cover frames 3 to 12, and both taps
    // fall due in frame 10.
    w.script("@10 tap UI/Play\n@10 tap UI/Nothing");
    w.step(10);
    EXPECT_EQ(probe(w).hits, 0);
    EXPECT_TRUE(w.log().contains("tap 'UI/Play': the control is not on screen"));
    EXPECT_TRUE(w.log().contains("tap 'UI/Nothing': no such object"));
    RecordingPainter p;
    p.capture(w.world());
    EXPECT_TRUE(p.batches.empty());

    // A control switched off while held ends without a click.
    w.find("UI")->getComponent<Canvas>()->SetEnabled(true);
    touch(w, {30, 20}, PointerEvent::Phase::Down);
    w.find("UI/Play")->setActive(false);
    // Gives the held button one frame as an inactive object, with the pointer still down. The
    // press ends there, so the Up after reactivation has nothing to click.
    w.step();
    w.find("UI/Play")->setActive(true);
    touch(w, {30, 20}, PointerEvent::Phase::Up);
    EXPECT_EQ(probe(w).hits, 0);
}

// The first handler has no arg and receives the toggle's new state; the second has a fixed arg and
// gets 3 whatever the state. One tap therefore counts two hits.
TEST(UIControls, AToggleSetFromCodeCallsNothingAndATapFlipsItThroughItsHandlers) {
    TestWorld w;
    addProbe(w);
    w.build(scene(uiObject("Hard", {10, 10, 20, 20},
                           R"({"type": "Image"}, {"type": "Toggle", "fields": {"onValueChanged": [
                               {"target": "@Target:Probe", "op": "SetBool"},
                               {"target": "@Target:Probe", "op": "SetInt", "arg": 3}]}})")));
    auto* t = w.get<Toggle>("UI/Hard");
    w.step();
    // Unlike Slider's SetValue, SetIsOn changes the state without calling onValueChanged, so hits
    // stays at 0 through both changes.
    t->SetIsOn(true);
    w.step();
    t->SetIsOn(false);
    w.step();
    EXPECT_EQ(probe(w).hits, 0);

    w.script("@4 tap UI/Hard");
    w.step(2);
    EXPECT_TRUE(t->isOn);
    EXPECT_EQ(probe(w).hits, 2);
    EXPECT_TRUE(probe(w).lastBool);
    EXPECT_EQ(probe(w).lastInt, 3);
    touch(w, {20, 20}, PointerEvent::Phase::Down);
    touch(w, {20, 20}, PointerEvent::Phase::Up);
    EXPECT_FALSE(t->isOn);
    EXPECT_FALSE(probe(w).lastBool);
    EXPECT_EQ(w.field("UI/Hard", "Toggle", "isOn"), false);
}

// The range of 100 lies over a track 200 pixels wide from x = 100, so value = -80 + 100 * (x -
// 100) / 200. Pressing at x = 150 gives -80 + 25 = -55, and dragging to x = 250 gives -80 + 75 =
// -5.
TEST(UIControls, ASliderCallsItsHandlerOnEveryChangeFromCodeOrDrag) {
    TestWorld w;
    addProbe(w);
    const std::string fill = uiObject("Fill", {0, 0, 0, 0}, R"({"type": "Image"})");
    w.build(
        scene(uiObject("Volume", {100, 100, 200, 20},
                       R"({"type": "Slider", "fields": {"minValue": -80, "maxValue": 20, "value": 0,
                               "fillRect": "@UI/Volume/Fill:RectTransform",
                               "onValueChanged": [{"target": "@Target:Probe", "op": "SetFloat"}]}})",
                       fill)));
    auto* s = w.get<Slider>("UI/Volume");
    w.step();
    EXPECT_EQ(probe(w).hits, 0);  // the scene's value is no change

    // The handler runs inside the call, so no step is needed before checking.
    s->SetValue(-20);  // a loaded setting
    EXPECT_EQ(probe(w).hits, 1);
    EXPECT_FLOAT_EQ(probe(w).lastFloat, -20);
    s->SetValue(-20);  // unchanged: nothing
    EXPECT_EQ(probe(w).hits, 1);
    s->SetValue(500);  // clamped to the range
    EXPECT_FLOAT_EQ(s->value, 20);
    EXPECT_FLOAT_EQ(probe(w).lastFloat, 20);

    // Pressing at a quarter of the track and dragging to three quarters.
    touch(w, {150, 110}, PointerEvent::Phase::Down);
    EXPECT_FLOAT_EQ(s->value, -55);
    EXPECT_FLOAT_EQ(probe(w).lastFloat, -55);
    // Only x matters during a drag: y = 300 is far below the track, which ends at y = 120.
    touch(w, {250, 300}, PointerEvent::Phase::Move);  // off the track: still its drag
    EXPECT_FLOAT_EQ(s->value, -5);
    // x = 400 lies past the track's right end at 300, so the value stops at the maximum of 20.
    touch(w, {400, 300}, PointerEvent::Phase::Move);
    touch(w, {400, 300}, PointerEvent::Phase::Up);
    EXPECT_FLOAT_EQ(s->value, 20);
    // Five changes in all: -20, 20, -55, -5 and 20.
    EXPECT_EQ(probe(w).hits, 5);  // the release changed nothing
    // The fill shows the value.
    EXPECT_EQ(w.field("UI/Volume/Fill", "RectTransform", "anchorMax"), Json::array({1.0, 1.0}));
    s->SetValue(-30);
    w.step();
    // (-30 + 80) / 100 = 0.5, so the fill reaches half way along the track.
    EXPECT_FLOAT_EQ(w.get<RectTransform>("UI/Volume/Fill")->anchorMax.x, 0.5f);
}

TEST(UIControls, BadBindingsAreErrorsNamingTheBinding) {
    struct Case {
        const char* binding;
        const char* error;
    };
    const Case cases[] = {
        {R"({"target": "@Target:Probe", "op": "Jump"})",
         "'Target:Probe' has no operation 'Jump' (it has: Hit, SetInt, SetFloat, SetBool, "
         "SetText)"},
        {R"({"target": "@Target:Probe", "op": "SetInt", "arg": 2.5})",
         "SetInt of 'Target:Probe' takes an int, the binding gives a float"},
        {R"({"target": "@Target:Probe", "op": "SetInt"})",
         "SetInt of 'Target:Probe' takes an int: give it an \"arg\""},
        {R"({"target": "@Target:Probe", "op": "Hit", "arg": 1})",
         "Hit of 'Target:Probe' takes no argument"},
        {R"({"target": "@Nobody:Probe", "op": "Hit"})", "no object 'Nobody'"},
        {R"({"target": "@Target:Probe", "op": "Hit", "args": 1})", "unknown key 'args'"},
        {R"({"op": "Hit"})", "needs \"target\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binding);
        TestWorld w;
        addProbe(w);
        std::string error;
        // The build itself has to fail, so a bad binding is found when the scene loads and not
        // when a player first taps the button.
        EXPECT_FALSE(w.tryBuild(
            scene(button("B", {0, 0, 10, 10}, std::string(R"({"onClick": [)") + c.binding + "]}")),
            error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(UIControls, BindingsSurviveCopiesAndDestroyedTargets) {
    TestWorld w;
    addProbe(w);
    w.build(scene(button("Play", {10, 10, 60, 20}, "{" + hitOnTarget() + "}")));
    w.step();
    // A copied button still calls the same target.
    GameObject* copy = w->instantiate(*w.find("UI/Play"), &w.find("UI")->transform());
    copy->getComponent<Button>()->Click();
    EXPECT_EQ(probe(w).hits, 1);
    w->destroy(*w.find("Target"));
    w.step();
    w.get<Button>("UI/Play")->Click();  // the target is gone: nothing, and no crash
    // Json() is null: once its target is destroyed the binding reads back with no target, while
    // the onClick entry itself stays.
    EXPECT_EQ(w.field("UI/Play", "Button", "onClick")[0]["target"], Json());
}

// The stick covers (10, 170) to (110, 270) with its centre at (60, 220). Finger 1 goes 50 pixels
// right from there, to the edge, which is full deflection, 1. Finger 2 lifting must not let go of
// it.
TEST(UIControls, SeveralFingersEachHoldTheirOwnControl) {
    TestWorld w;
    addProbe(w);
    w.build(scene(
        uiObject("Stick", {10, 170, 100, 100}, R"({"type": "Joystick"})") + "," +
        button("Jump", {400, 200, 50, 50}, "{" + hitOnTarget() + R"(, "actOnPress": true})")));
    w.step();
    touch(w, {60, 220}, PointerEvent::Phase::Down, 1);
    touch(w, {110, 220}, PointerEvent::Phase::Move, 1);
    touch(w, {420, 220}, PointerEvent::Phase::Down, 2);  // jump while running
    touch(w, {420, 220}, PointerEvent::Phase::Up, 2);
    EXPECT_EQ(probe(w).hits, 1);
    EXPECT_FLOAT_EQ(w.field("UI/Stick", "Joystick", "horizontal").get<float>(), 1.0f);
    touch(w, {110, 220}, PointerEvent::Phase::Up, 1);
    EXPECT_EQ(w.field("UI/Stick", "Joystick", "horizontal"), 0.0);
}

TEST(UIControls, GamepadButtonsPressTheirOnScreenButtonsWhichHideUntilTheNextTouch) {
    TestWorld w;
    addProbe(w);
    w.build(scene(
        button("Jump", {400, 200, 50, 50},
               "{" + hitOnTarget() +
                   R"(, "actOnPress": true, "gamepadButton": "a", "hideWithGamepad": true})") +
        "," +
        button(
            "Menu", {10, 10, 50, 20},
            R"({"onClick": [{"target": "@Target:Probe", "op": "SetInt", "arg": 9}], "gamepadButton": "start"})")));
    w.step();
    RecordingPainter p;
    p.capture(w.world());
    EXPECT_EQ(p.batches.size(), 2u);

    const int a = Input::gamepadButtonCode("a"), start = Input::gamepadButtonCode("start");
    w->input().queueGamepadButton(a, true);
    w.step();
    EXPECT_EQ(probe(w).hits, 1);  // on the press
    w->input().queueGamepadButton(a, false);
    w.step();
    EXPECT_EQ(probe(w).hits, 1);
    w->input().queueGamepadButton(start, true);
    w.step();
    // Menu has no actOnPress, so holding start does nothing yet and lastInt keeps its initial 0.
    EXPECT_EQ(probe(w).lastInt, 0);  // a menu button acts on release
    w->input().queueGamepadButton(start, false);
    w.step();
    EXPECT_EQ(probe(w).lastInt, 9);

    // Hidden and untouchable while the gamepad is in use; the menu button stays.
    EXPECT_TRUE(w->input().gamepadInUse());
    p.capture(w.world());
    EXPECT_EQ(p.batches.size(), 1u);
    touch(w, {420, 220}, PointerEvent::Phase::Down);  // this touch brings it back and presses it
    touch(w, {420, 220}, PointerEvent::Phase::Up);
    // Jump from the pad, Menu's SetInt, which counts as a hit too, and Jump from the touch.
    EXPECT_EQ(probe(w).hits, 3);
    p.capture(w.world());
    EXPECT_EQ(p.batches.size(), 2u);
}

}  // namespace
}  // namespace vesper::test
