#pragma once
// The UI system: lays out the shown canvases in the logical canvas, routes pointers (mouse,
// fingers, scripted touches and taps) to the topmost interactable control under them, lets
// gamepad buttons press their on-screen buttons, feeds the joysticks, and draws the canvases
// through the screen painter (screen layer order 100). It also reports the screen's safe area.
//
// Routing: a pointer that goes down on a control holds it until it goes up; the control follows
// the drags and gets its click when the pointer is released over it. Images marked as raycast
// targets catch pointers for the control they belong to, or for none (the back of a dialog).
// Overlays drawn above the UI (ScreenLayers' input catchers: a full-screen ad, the leaderboard
// screen) see each press first.
//
// Focus: the topmost open FocusGroup (highest canvas sort order; the later created among equals)
// holds the keyboard and gamepad focus. Arrows / d-pad move it to the nearest usable control in
// that direction (a focused slider takes left and right as steps of a tenth of its range), Enter
// / A taps the focused control, Escape / B taps the group's back button. A control is usable when
// it is on screen, interactable and not an on-screen touch control (joysticks, controls hidden
// with a gamepad). When the group opens its first usable control (or its `firstSelected`) takes
// the focus, and keeps following that choice until the player moves it, so a button that becomes
// usable later (after a load) still gets it. The focus frame is drawn once the player uses keys
// or a gamepad and hidden again by a touch or click; while hidden, the first arrow only shows it.
// Nothing of this runs while a modal overlay is open.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"

namespace vesper {

class Canvas;
class FocusGroup;
class Selectable;

/// Distances from the screen's left, bottom, right and top edges, logical pixels.
struct Insets {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool operator==(const Insets&) const = default;
};

/// Where the screen's cut-out insets come from. A phone's platform layer gives its own (Android's
/// display cut-out, the browser's safe-area-inset-*); a desktop has none. The default source
/// reads VESPER_SAFE_AREA_INSETS="left,bottom,right,top" (logical pixels) once, which stands in for
/// a phone's screen in tests and on a desktop.
class SafeAreaSource {
public:
    virtual ~SafeAreaSource() = default;
    /// The insets now, in logical pixels of a canvas of `canvas`; nullopt for none. Asked once a
    /// frame, so a platform's answer may change at any time (the phone turned, a window resized);
    /// it must not allocate.
    virtual std::optional<Insets> insets(Vec2 canvas) = 0;
};
/// The VESPER_SAFE_AREA_INSETS source (a malformed value warns once and means no insets).
std::unique_ptr<SafeAreaSource> environmentSafeAreaSource();
/// Gives every UISystem made from now on a source from `make` (the platform layer's: a page's
/// CSS safe area, a phone's cut-out), unless VESPER_SAFE_AREA_INSETS is set, which still wins so
/// that a run can stand in for any screen. Null goes back to the environment's source alone.
void setPlatformSafeAreaSource(std::unique_ptr<SafeAreaSource> (*make)());
class Image;
class ScreenPainter;

class UISystem : public System {
public:
    static constexpr int kScreenOrder = 100;

    UISystem();

    void beginFrame() override;
    void lateUpdate() override;
    /// Draws every shown canvas, lowest sort order first.
    void draw(ScreenPainter& painter);

    /// The topmost interactable control under a screen point (logical pixels, origin top-left),
    /// or null when there is none or something that catches pointers is above it.
    Selectable* controlAt(Vec2 pos);
    /// The control is drawn and usable: its object active, component enabled and canvas shown.
    bool isOnScreen(const Selectable& control) const;

    /// The screen's safe area in logical pixels, origin bottom-left: the whole canvas on desktop,
    /// less the cut-out insets when they are set.
    Rect safeArea() const;
    /// Reports a screen with cut-outs: fixed insets from the left, bottom, right and top edges
    /// (logical pixels), in place of the source's.
    void setSafeAreaInsets(std::optional<Insets> insets);
    /// Takes the insets from `source` from the next frame on (the platform layer calls this).
    void setSafeAreaSource(std::unique_ptr<SafeAreaSource> source);
    /// Changes whenever the safe area does (new insets, or a canvas of another size): SafeArea
    /// panels refit when it differs from the one they were fitted for.
    uint32_t safeAreaVersion() const { return safeAreaVersion_; }

    /// The control that has the keyboard / gamepad focus, or null.
    Selectable* focused() const { return focused_; }
    /// The focus frame is drawn (the player is using keys or a gamepad).
    bool focusVisible() const { return focusVisible_; }
    /// This frame's Escape (or gamepad B) was a screen's: it pressed a group's back button, or a
    /// group that holds its keys took it. Whatever else reads Escape leaves it alone then.
    bool backTaken() const { return backTaken_; }

    // Called by the components.
    void addFocusGroup(FocusGroup& g);
    void removeFocusGroup(FocusGroup& g);
    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);
    void addControl(Selectable& s);
    void removeControl(Selectable& s);
    /// Drops any pointer or gamepad hold on the control (it was disabled or deactivated).
    void release(Selectable& s);

private:
    struct Element {
        Selectable* control;  ///< the control itself, or the one a blocker image belongs to
        bool blocks;          ///< a raycast image of no control, or of a control that is off
        Rect rect;            ///< screen space
    };
    struct Hold {
        int64_t pointer;
        Selectable* control;
    };

    template <class Visit>
    void forEachShown(Visit&& visit);
    template <class Visit>
    void walk(GameObject& o, const Rect& layout, Visit& visit);
    void sortCanvases();
    void collectElements();
    void routePointer(const PointerEvent& e);
    void tap(const ScriptEvent& e);
    void pressGamepadButtons();
    Rect areaOf(const Selectable& s) const;
    void pressAt(Selectable& s);
    // Focus.
    FocusGroup* topGroup() const;
    bool usable(const Selectable& s) const;
    Selectable* firstUsable(const FocusGroup& g);
    Selectable* nearest(Selectable& from, Vec2 dir);
    void navigate();

    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> shown_;
    std::vector<Selectable*> controls_;
    std::vector<Element> elements_;
    std::vector<Hold> holds_;
    std::vector<Selectable*> gamepadHolds_;
    std::vector<FocusGroup*> groups_;
    std::vector<Selectable*> scratch_;
    FocusGroup* group_ = nullptr;
    Selectable* focused_ = nullptr;
    bool autoFocus_ = true;  // the focus follows the group's first choice until the player moves it
    bool focusVisible_ = false;
    bool backTaken_ = false;
    bool scriptStick_ = false;
    Vec2 scriptStickValue_{};
    std::optional<Insets> insets_;
    std::unique_ptr<SafeAreaSource> safeAreaSource_;
    Vec2 safeAreaCanvas_{};
    uint32_t safeAreaVersion_ = 0;
    void refreshSafeArea();
    float canvasHeight_ = 270;
};

}  // namespace vesper
