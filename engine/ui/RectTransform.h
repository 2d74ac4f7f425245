#pragma once
// The layout rectangle of a UI object, placed inside its parent's rectangle (or the whole logical
// canvas under a root Canvas). UI layout space has its origin at the bottom-left corner of the
// canvas and y growing upwards, in logical pixels; anchors are fractions of the parent rectangle
// ((0, 0) its lower-left corner, (1, 1) its upper-right).
//
// The anchors give a reference box in the parent; `sizeDelta` is how much larger than that box
// the rectangle is, and `anchoredPosition` is where the rectangle's pivot sits relative to the
// point of the box the pivot names. Stretching anchors with sizeDelta 0 fill the box exactly;
// equal anchors make a fixed-size rectangle at that point.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vesper {

class RectTransform : public Component {
public:
    static void reflect(TypeBuilder<RectTransform>& t);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};   ///< logical pixels
    Vec2 sizeDelta{100, 100};  ///< logical pixels

    /// Lower-left corner of the rectangle relative to the lower-left anchor, and upper-right
    /// corner relative to the upper-right anchor (logical pixels).
    Vec2 offsetMin() const {
        return anchoredPosition - Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
    }
    Vec2 offsetMax() const {
        return anchoredPosition + Vec2{sizeDelta.x * (1 - pivot.x), sizeDelta.y * (1 - pivot.y)};
    }
    void setOffsets(Vec2 min, Vec2 max);

    /// This rectangle inside `parent` (both in UI layout space: origin bottom-left, y up).
    Rect rectIn(const Rect& parent) const;
    /// This rectangle on the canvas, UI layout space (walks up the parents).
    Rect rect() const;
    /// This rectangle on the canvas in screen space (origin top-left, y down), as it is drawn.
    Rect screenRect() const;
};

/// Layout helpers shared by the UI system and the controls.
namespace ui {
/// The rectangle of `object` in UI layout space, which its children are laid out in.
Rect contentRect(const GameObject& object);
/// Screen space (origin top-left, y down) from UI layout space, on a canvas `canvasHeight` high.
inline Rect toScreen(const Rect& r, float canvasHeight) {
    return {r.x, canvasHeight - r.y - r.h, r.w, r.h};
}
/// The logical canvas size of `world` (480 x 270 until the window says otherwise).
Vec2 canvasSize(World& world);
}  // namespace ui

}  // namespace vesper
