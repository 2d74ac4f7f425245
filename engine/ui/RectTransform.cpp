/*
 * Works out nested layout rectangles on demand. rect() goes through contentRect(), which climbs
 * the parents to a root canvas or the top object and applies rectIn() at each level on the way
 * back; screenRect() then flips the result for drawing. No result is stored here, so a changed
 * anchor counts from the next call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/render/ScreenPainter.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace vesper {

void RectTransform::reflect(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

// Inverse of offsetMin() and offsetMax(). Offsets (10, 10) and (-10, -10) with a centred pivot
// give sizeDelta (-20, -20) and anchoredPosition (0, 0). The size comes first because the position
// is computed from it.
void RectTransform::setOffsets(Vec2 min, Vec2 max) {
    sizeDelta = max - min;
    anchoredPosition = min + Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
}

Rect RectTransform::rectIn(const Rect& parent) const {
    const float ax0 = parent.x + anchorMin.x * parent.w, ax1 = parent.x + anchorMax.x * parent.w;
    const float ay0 = parent.y + anchorMin.y * parent.h, ay1 = parent.y + anchorMax.y * parent.h;
    const float w = ax1 - ax0 + sizeDelta.x, h = ay1 - ay0 + sizeDelta.y;
    // In a parent 480 wide at x 0, with both anchors at 0.5, width 100 and anchoredPosition.x 20,
    // pivot 0 puts the left edge at 260 and pivot 1 puts it at 160.
    const float px = lerp(ax0, ax1, pivot.x) + anchoredPosition.x;
    const float py = lerp(ay0, ay1, pivot.y) + anchoredPosition.y;
    return {px - pivot.x * w, py - pivot.y * h, w, h};
}

Rect RectTransform::rect() const {
    return ui::contentRect(gameObject());
}

Rect RectTransform::screenRect() const {
    return ui::toScreen(rect(), ui::canvasSize(gameObject().world()).y);
}

namespace ui {

Vec2 canvasSize(World& world) {
    const ScreenLayers* layers = world.system<ScreenLayers>();
    return layers ? layers->canvasSize() : Vec2{480, 270};
}

Rect contentRect(const GameObject& object) {
    // A root canvas covers the whole logical canvas, or its own rectangle within it when it has
    // one (a canvas fitted to the screen's safe area).
    if (const Canvas* c = object.getComponent<Canvas>(); c && c->isRoot()) {
        // The climb ends here whatever parents the object has; a canvas that is not a root is laid
        // out like other objects.
        const Vec2 s = canvasSize(object.world());
        const Rect whole{0, 0, s.x, s.y};
        if (const RectTransform* rt = object.getComponent<RectTransform>())
            return rt->rectIn(whole);
        return whole;
    }
    const GameObject* parent = object.parent();
    const Rect outer = parent
                           ? contentRect(*parent)
                           : Rect{0, 0, canvasSize(object.world()).x, canvasSize(object.world()).y};
    if (const RectTransform* rt = object.getComponent<RectTransform>()) return rt->rectIn(outer);
    return outer;  // plain objects pass their parent's rectangle through
}

}  // namespace ui

}  // namespace vesper
