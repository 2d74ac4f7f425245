/*
 * Turns the UI system's safe-area rectangle into fractions of the canvas and writes them to the
 * panel's anchors. awake fits once; onEnable and update then refit only when the system's version
 * number differs from the one kept at the last fit.
 */
#include "game/frontend/SafeArea.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace vesper {

void SafeRect::reflect(RecordFields<SafeRect>& r) {
    r.field("x", &SafeRect::x)
        .field("y", &SafeRect::y)
        .field("width", &SafeRect::width)
        .field("height", &SafeRect::height);
}

void SafeArea::reflect(TypeBuilder<SafeArea>& t) {
    t.field("rectTransform", &SafeArea::rectTransform)
        .field("safeArea", &SafeArea::safeArea)
        .field("minAnchor", &SafeArea::minAnchor)
        .field("maxAnchor", &SafeArea::maxAnchor);
}

void SafeArea::awake() {
    rectTransform = getComponent<RectTransform>();
    if (!rectTransform) {
        log::error("SafeArea on '" + gameObject().path() +
                   "': the object has no RectTransform to fit");
        return;
    }
    fit();
}

// Checks at once on enabling instead of waiting for the next update.
void SafeArea::onEnable() {
    update();
}

void SafeArea::update() {
    const UISystem* ui = world().system<UISystem>();
    if (rectTransform && ui && ui->safeAreaVersion() != fittedVersion_) fit();
}

void SafeArea::fit() {
    const Vec2 screen = ui::canvasSize(world());
    const UISystem* ui = world().system<UISystem>();
    if (ui) fittedVersion_ = ui->safeAreaVersion();
    // Without a UI system the area is the whole canvas, which gives anchors 0 and 1.
    const Rect area = ui ? ui->safeArea() : Rect{0, 0, screen.x, screen.y};
    safeArea = {area.x, area.y, area.w, area.h};
    minAnchor = {safeArea.x, safeArea.y};
    maxAnchor = {safeArea.x + safeArea.width, safeArea.y + safeArea.height};
    // On a canvas 1000 wide, an area at x 50 with width 900 gives 0.05 and 0.95.
    minAnchor.x /= screen.x;
    minAnchor.y /= screen.y;
    maxAnchor.x /= screen.x;
    maxAnchor.y /= screen.y;
    rectTransform->anchorMin = minAnchor;
    rectTransform->anchorMax = maxAnchor;
}

}  // namespace vesper
