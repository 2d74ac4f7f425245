// The safe-area panel and link opening, as a scene uses them.
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/render/ScreenPainter.h"
#include "engine/ui/LinkOpener.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

// The panel's anchors span its whole parent, while its size and position offsets are non-zero. A
// fit that cleared the offsets along with moving the anchors would therefore show.
const char* kPanel =
    R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Safe", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-8, -6], "anchoredPosition": [1, 2]}},
        {"type": "SafeArea"}]}]}]})";

TEST(SafeArea, FitsThePanelsAnchorsToTheScreensSafeArea) {
    struct Case {
        const char* what;
        Vec2 screen;
        std::optional<Insets> cutouts;
        Vec2 minAnchor, maxAnchor;
    };
    // Insets run left, bottom, right, top, and each becomes a share of the canvas on its own axis.
    // On 1000 x 2000, 100 at the bottom gives minAnchor.y = 100 / 2000 = 0.05 and 200 at the top
    // gives maxAnchor.y = 1 - 200 / 2000 = 0.9. On 480 x 270, 24 at the left gives 24 / 480 =
    // 0.05.
    const Case cases[] = {
        {"a screen without cut-outs", {480, 270}, std::nullopt, {0, 0}, {1, 1}},
        {"a portrait phone losing 100 pixels at the bottom and 200 at the top",
         {1000, 2000},
         Insets{0, 100, 0, 200},
         {0, 0.05f},
         {1, 0.9f}},
        {"a landscape phone with a notch on the left",
         {480, 270},
         Insets{24, 0, 0, 0},
         {0.05f, 0},
         {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        // Canvas size and insets go in before the panel is built, and the test steps no frame
        // afterwards, so the fit has to be in place once build() returns.
        w->system<ScreenLayers>()->setCanvasSize(c.screen);
        w->system<UISystem>()->setSafeAreaInsets(c.cutouts);
        w.build(kPanel);
        auto* rt = w.get<RectTransform>("UI/Safe");
        EXPECT_NEAR(rt->anchorMin.x, c.minAnchor.x, 1e-6f);
        EXPECT_NEAR(rt->anchorMin.y, c.minAnchor.y, 1e-6f);
        EXPECT_NEAR(rt->anchorMax.x, c.maxAnchor.x, 1e-6f);
        EXPECT_NEAR(rt->anchorMax.y, c.maxAnchor.y, 1e-6f);
        // Only the anchors change: the offsets stay as the scene set them.
        EXPECT_EQ(rt->sizeDelta, Vec2(-8, -6));
        EXPECT_EQ(rt->anchoredPosition, Vec2(1, 2));
        // Compared with the anchors read back from the rectangle, not with the table, so exact
        // equality holds whatever the division rounded to.
        EXPECT_EQ(w.field("UI/Safe", "SafeArea", "minAnchor"),
                  (Json::array({rt->anchorMin.x, rt->anchorMin.y})));
        EXPECT_EQ(w.field("UI/Safe", "SafeArea", "rectTransform"), "@UI/Safe:RectTransform");
    }
}

// A phone's insets come from its platform and may change while a panel is up (the phone turned
// over, a window resized): the panel refits in the next frame, from whatever source gives them.
class TurningPhone : public SafeAreaSource {
public:
    // The insets are borrowed, not copied: the test keeps the Insets and changes them through this
    // pointer, so they must stay alive while insets() can still be called.
    explicit TurningPhone(Insets* now) : now_(now) {}
    std::optional<Insets> insets(Vec2) override { return *now_; }

private:
    Insets* now_;
};

TEST(SafeArea, RefitsWhenTheInsetsOrTheCanvasChangeAndReportsAPanelWithoutARectangle) {
    TestWorld w;
    w.build(kPanel);
    auto* rt = w.get<RectTransform>("UI/Safe");
    // 27 of the canvas height of 270 makes the 0.1 expected below. The panel already exists here,
    // so this checks a refit and not the first fit.
    w->system<UISystem>()->setSafeAreaInsets(Insets{0, 27, 0, 0});
    w.step();
    EXPECT_EQ(rt->anchorMin, Vec2(0, 0.1f)) << "fixed insets set after the panel came";

    Insets notch{48, 0, 0, 0};
    // The source's answer replaces the fixed insets and does not add to them: anchorMin.y falls
    // back to 0 while x becomes 48 / 480 = 0.1.
    w->system<UISystem>()->setSafeAreaSource(std::make_unique<TurningPhone>(&notch));
    w.step();
    EXPECT_EQ(rt->anchorMin, Vec2(0.1f, 0)) << "the platform's notch on the left";
    // Nothing tells the UI system about this change. It has to ask the source again during the
    // next frame, and then 48 on the right gives (480 - 48) / 480 = 0.9.
    notch = {0, 0, 48, 0};  // turned over: the notch is on the right now
    w.step();
    EXPECT_EQ(rt->anchorMin, Vec2(0, 0));
    EXPECT_EQ(rt->anchorMax, Vec2(0.9f, 1));
    w->system<Renderer>()->setWindow(1080, 540, 1080, 540);  // a wider window: a wider canvas
    w.step();
    const float wide = Renderer::canvasSizeFor(1080, 540).x;
    // Without a canvas really wider than 480, the expected share would be the same 0.9 as before
    // and the next check would pass with no refit. At a width of 540, for example, it is 492 /
    // 540, about 0.911.
    ASSERT_GT(wide, 480.0f);
    EXPECT_FLOAT_EQ(rt->anchorMax.x, (wide - 48) / wide);
    // The version is taken after the refit has settled; frames with equal insets and an equal
    // canvas must leave it alone.
    const uint32_t version = w->system<UISystem>()->safeAreaVersion();
    w.step(3);
    EXPECT_EQ(w->system<UISystem>()->safeAreaVersion(), version) << "nothing changed";

    w.build(R"({"objects": [{"name": "Bare", "components": [{"type": "SafeArea"}]}]})");
    EXPECT_TRUE(w.log().contains("SafeArea on 'Bare': the object has no RectTransform to fit"));
}

// Every shared control of a stage sits inside the safe area of a phone with a notch and rounded
// corners: the HUD, both boards, the ability buttons, the joystick and the options button.
TEST(SafeArea, EveryStageKeepsItsControlsInsideTheSafeArea) {
    // Left 60, bottom 20, right 50, top 30: four different values, so that two sides mixed up
    // would not go unnoticed.
    const Insets cutouts{60, 20, 50, 30};
    const char* controls[] = {"HUD/Clock",
                              "WinBoard/Panel",
                              "FailBoard/Panel",
                              "AbilityButtons/DashButton",
                              "AbilityButtons/JumpButton",
                              "Controls/Joystick",
                              "Controls/Jump",
                              "OptionMenu/OptionButton",
                              "OptionMenu/OptionBG"};
    for (const char* stage : {"Stage1", "Stage4"}) {
        SCOPED_TRACE(stage);
        TestWorld w;
        // The insets must be set before the scene loads, because the rectangles are read below
        // without stepping a frame.
        w->system<UISystem>()->setSafeAreaInsets(cutouts);
        ASSERT_TRUE(w.loadScene(stage));
        const Rect safe = w->system<UISystem>()->safeArea();
        for (const char* path : controls) {
            SCOPED_TRACE(path);
            auto* rt = w.get<RectTransform>(path);
            // A control that was renamed or removed ends the test here, instead of being skipped
            // or read through null.
            ASSERT_NE(rt, nullptr);
            const Rect r = rt->rect();
            // The 0.01 allowance on all four sides absorbs float rounding in the layout.
            EXPECT_GE(r.x, safe.x - 0.01f);
            EXPECT_GE(r.y, safe.y - 0.01f);
            EXPECT_LE(r.x + r.w, safe.x + safe.w + 0.01f);
            EXPECT_LE(r.y + r.h, safe.y + safe.h + 0.01f);
        }
    }
}

TEST(urlopen, OpensWebLinksAndRefusesEverythingElse) {
    TestWorld w;
    std::vector<std::string> opened;
    // The handler stands in for the browser. It copies the text, so the entries in opened do not
    // depend on how long the view stays valid.
    w->system<LinkOpener>()->setHandler([&](std::string_view url) { opened.emplace_back(url); });
    w.build(R"({"objects": [{"name": "Links", "components": [{"type": "urlopen"}]}]})");
    Component* links = w.find("Links")->components()[0].get();
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/vesper?ref=menu", true},
        {"HTTP://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n; rm -rf ~", false},
        {"example.org", false},
        {"", false},
    };
    for (const auto& [url, ok] : cases) {
        SCOPED_TRACE(url);
        opened.clear();
        w.log().clear();
        // The call returns true for refused links too, so its result does not say whether anything
        // opened; the handler's list and the warnings do.
        ASSERT_TRUE(links->call("URLOPEN", OpArg::ofText(url)));
        EXPECT_EQ(opened.size(), ok ? 1u : 0u);
        if (ok && !opened.empty()) {
            EXPECT_EQ(opened[0], url);
        }
        EXPECT_EQ(w.log().count(LogLevel::Warning), ok ? 0 : 1);
    }
    // The log is cleared before each case, so this message comes from the last one, the empty
    // link. The table has to end with a refused link for this check to hold.
    EXPECT_TRUE(w.log().contains("link refused (only http and https links open)"));
}

TEST(urlopen, AHeadlessRunLogsTheLinkInsteadOfStartingABrowser) {
    TestWorld w;
    w.build(R"({"objects": [{"name": "Links", "components": [{"type": "urlopen"}]}]})");
    // No handler is set in this test, so the opener's own behaviour in a headless run is what
    // answers, with the whole link in the log.
    w.find("Links")->components()[0]->call("URLOPEN", OpArg::ofText("https://example.org"));
    EXPECT_TRUE(w.log().contains("link not opened in a headless run: https://example.org"));
}

}  // namespace
}  // namespace vesper::test
