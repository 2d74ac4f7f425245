// Keyboard and gamepad use of a screen: the focus of the topmost open group moving between its
// usable controls, Enter / A pressing, Escape / B going back, a group opening over another, and
// overlays above the UI keeping it still.
#include <gtest/gtest.h>

#include "engine/render/ScreenPainter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UITestSupport.h"

namespace vesper::test {
namespace {

// Moves the focus around a screen with keys, gamepad buttons and touches and checks which control
// holds it and which one was pressed. Each button calls SetInt with its own number, so the Probe's
// lastInt names the button. The screen and the dialog each have a FocusGroup with a back button,
// and the dialog opens when its Canvas is enabled. Changes made directly to components are
// followed by a step before the focus is checked. Text passed as more goes behind the onClick
// array, so it has to begin with a comma.
std::string button(const std::string& name, Rect r, int arg, const std::string& more = "") {
    return uiObject(
        name, r,
        R"({"type": "Image"}, {"type": "Button", "fields": {"onClick": [{"target": "@Target:Probe", "op": "SetInt", "arg": )" +
            std::to_string(arg) + "}]" + more + "}}");
}

// A screen of four buttons (a row of three over a wide one) with a back button, and a dialog
// canvas above it, closed.
const std::string kScene =
    R"({"objects": [{"name": "Target", "components": [{"type": "Probe"}]},
  {"name": "Screen", "components": [{"type": "Canvas", "fields": {"sortOrder": 1}},
     {"type": "FocusGroup", "fields": {"backButton": "@Screen/Back:Button"}}], "children": [)" +
    button("Back", {10, 10, 40, 30}, 9) + "," + button("A", {100, 100, 60, 30}, 1) + "," +
    button("B", {200, 100, 60, 30}, 2) + "," + button("C", {300, 100, 60, 30}, 3) + "," +
    button("Wide", {100, 160, 260, 30}, 4) + R"(]},
  {"name": "Dialog", "components": [{"type": "Canvas", "fields": {"sortOrder": 5}, "enabled": false},
     {"type": "FocusGroup", "fields": {"backButton": "@Dialog/No:Button", "firstSelected": "@Dialog/Yes:Button"}}],
   "children": [)" +
    button("No", {150, 200, 60, 30}, 20) + "," + button("Yes", {250, 200, 60, 30}, 10) + "]}]}";

// googletest makes a new fixture for each test, so each starts from a fresh scene. The step in
// SetUp matters: by then the focus is already on its first control.
struct Focus : ::testing::Test {
    TestWorld w;
    void SetUp() override {
        addProbe(w);
        w.build(kScene);
        w.step();
    }
    UISystem& ui() { return *w->system<UISystem>(); }
    std::string focused() { return w.focusedName(); }
    void key(const std::string& k) { w.tapKey(k); }
    Probe& probe() { return *w.get<Probe>("Target"); }
};

TEST_F(Focus, ArrowsMoveBetweenTheControlsAndEnterPresses) {
    EXPECT_EQ(focused(), "Back") << "the first control of the group";
    EXPECT_FALSE(ui().focusVisible());
    key("right");
    EXPECT_EQ(focused(), "Back") << "the first arrow only shows the focus";
    EXPECT_TRUE(ui().focusVisible());
    // Moves go by position on screen, not by order in the scene. Wide is centred at x = 230, the
    // same as B, so going up from it reaches B and not A. Right of C there is nothing, and the
    // focus stays instead of wrapping round.
    const struct {
        const char* key;
        const char* to;
    } moves[] = {{"down", "A"},    {"right", "B"}, {"right", "C"}, {"right", "C"},
                 {"down", "Wide"}, {"up", "B"},    {"left", "A"},  {"up", "Back"}};
    for (const auto& m : moves) {
        key(m.key);
        EXPECT_EQ(focused(), m.to) << m.key;
    }
    key("down");
    key("return");
    EXPECT_EQ(probe().lastInt, 1);
    EXPECT_EQ(probe().hits, 1);
    key("escape");
    EXPECT_EQ(probe().lastInt, 9) << "Escape presses the back button";
    // A touch hides the frame again; the focus stays where it was.
    w->input().queuePointer(3, PointerEvent::Phase::Down, {5, 260});
    // The touch at (5, 260) lies on no control, so it can only hide the frame.
    w.step();
    EXPECT_FALSE(ui().focusVisible());
    EXPECT_EQ(focused(), "A");
}

TEST_F(Focus, TheGamepadDoesTheSame) {
    // Press and release get a frame each, because these buttons act on the release.
    auto pad = [&](const char* b) {
        w->input().queueGamepadButton(Input::gamepadButtonCode(b), true);
        w.step();
        w->input().queueGamepadButton(Input::gamepadButtonCode(b), false);
        w.step();
    };
    pad("dpdown");  // shows
    pad("dpdown");
    pad("dpright");
    EXPECT_EQ(focused(), "B");
    pad("a");
    EXPECT_EQ(probe().lastInt, 2);
    pad("b");
    EXPECT_EQ(probe().lastInt, 9);
}

TEST_F(Focus, ADialogAboveTakesTheFocusAndGivesItBack) {
    w.get<Canvas>("Dialog")->setEnabled(true);
    w.step();
    // No comes first among the dialog's children, so this answer can only come from firstSelected.
    EXPECT_EQ(focused(), "Yes") << "its chosen first control";
    key("return");
    EXPECT_EQ(probe().lastInt, 10);
    key("escape");
    EXPECT_EQ(probe().lastInt, 20) << "the dialog's own back button, not the screen's";
    w.get<Canvas>("Dialog")->setEnabled(false);
    w.step();
    EXPECT_EQ(focused(), "Back");
}

TEST_F(Focus, UnusableControlsAreSkippedAndTheFirstChoiceWaitsForItsControl) {
    w.get<Button>("Screen/Back")->interactable = false;
    w.step();
    EXPECT_EQ(focused(), "A") << "the first usable one meanwhile";
    w.get<Button>("Screen/Back")->interactable = true;
    w.step();
    EXPECT_EQ(focused(), "Back") << "the group's first control, once it can be used";
    // Once the player has moved the focus it stays where they put it.
    key("down");  // shows
    key("down");
    EXPECT_EQ(focused(), "A");
    w.get<Button>("Screen/B")->interactable = false;
    w.step();
    key("right");
    EXPECT_EQ(focused(), "C") << "B is passed over";
    w.find("Screen/C")->setActive(false);
    w.step();
    // It goes to the group's first control, not to a neighbour of C.
    EXPECT_EQ(focused(), "Back") << "a focused control that goes away hands the focus back";
    key("escape");
    EXPECT_EQ(probe().lastInt, 9);
}

TEST_F(Focus, AModalOverlayKeepsTheScreenStill) {
    bool open = true;
    int taps = 0;
    ScreenLayers& layers = *w->system<ScreenLayers>();
    // The first callback is asked about a press and answers whether the overlay takes it; ++taps >
    // 0 is always true here and just counts. The second says whether the overlay is open, which is
    // what holds back the keys. Both refer to locals of this test, while the world belongs to the
    // fixture and outlives them, so remove() has to run before the test returns.
    layers.setInputCatcher(
        this, [&](Vec2) { return open && ++taps > 0; }, [&] { return open; });
    key("down");
    key("return");
    key("escape");
    EXPECT_EQ(probe().hits, 0);
    // A press over a button goes to the overlay, not to the button.
    w->input().queuePointer(4, PointerEvent::Phase::Down, {130, 115});
    w.step();
    w->input().queuePointer(4, PointerEvent::Phase::Up, {130, 115});
    w.step();
    // The press is counted once; the release does not ask the catcher again.
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(probe().hits, 0);
    open = false;
    key("escape");
    EXPECT_EQ(probe().lastInt, 9);
    layers.remove(this);
}

// The arrows follow the layout: a control in the row or column pressed toward wins over one a
// little nearer but off to the side, and a corner shared by a few pixels does not make a column.
TEST(FocusLayout, TheArrowsGoToTheControlInTheirRowOrColumn) {
    TestWorld w;
    addProbe(w);
    // Stage selection's lower half as it was: the difficulty row, a colour button whose left
    // edge reaches 2 px under HARD, START below, and RANK far up on the right.
    w.build(R"({"objects": [{"name": "Target", "components": [{"type": "Probe"}]},
      {"name": "Screen", "components": [{"type": "Canvas"}, {"type": "FocusGroup"}], "children": [)" +
            button("Easy", {12, 158, 74, 30}, 1) + "," + button("Medium", {88, 158, 74, 30}, 2) +
            "," + button("Hard", {164, 158, 74, 30}, 3) + "," +
            button("Dash", {236, 172, 30, 30}, 4) + "," + button("Yellow", {350, 172, 30, 30}, 5) +
            "," + button("Start", {12, 208, 226, 34}, 6) + "," +
            button("Rank", {346, 8, 66, 30}, 7) + "]}]}");
    w.step();
    const struct {
        const char* key;
        const char* to;
    } moves[] = {{"right", "Easy"},  // shows the focus
                 {"right", "Medium"}, {"right", "Hard"}, {"down", "Start"},   {"up", "Medium"},
                 {"right", "Hard"},   {"right", "Dash"}, {"right", "Yellow"}, {"up", "Rank"},
                 {"down", "Yellow"},  {"left", "Dash"}};
    for (const auto& m : moves) {
        w.tapKey(m.key);
        EXPECT_EQ(w.focusedName(), m.to) << m.key;
    }
}

TEST(FocusSlider, LeftAndRightStepAFocusedSlider) {
    TestWorld w;
    addProbe(w);
    w.build(
        R"({"objects": [{"name": "Target", "components": [{"type": "Probe"}]},
      {"name": "Menu", "components": [{"type": "Canvas"}, {"type": "FocusGroup"}], "children": [)" +
        uiObject(
            "Volume", {100, 100, 120, 12},
            R"({"type": "Image"}, {"type": "Slider", "fields": {"minValue": -40, "maxValue": 0, "value": -20,
                         "onValueChanged": [{"target": "@Target:Probe", "op": "SetFloat"}]}})") +
        "]}]}");
    w.step();
    // The first press only shows the focus, so three rights make two steps: -20, -16, -12, and
    // left goes back to -16. A step of 4 is a tenth of the range of 40.
    for (const char* k : {"right", "right", "right", "left"}) {
        w.press(k);
        w.step();
        w.release(k);
        w.step();
    }
    EXPECT_FLOAT_EQ(w.get<Slider>("Menu/Volume")->value, -16) << "two steps of 4 up, one down";
    EXPECT_FLOAT_EQ(w.get<Probe>("Target")->lastFloat, -16);
}

}  // namespace
}  // namespace vesper::test
