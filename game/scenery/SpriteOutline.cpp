/*
 * Passes the outline settings and the current sprite's frame to the renderer, but only when
 * something differs from what was passed last. The current* fields hold that last state, and
 * UpdateProperties() compares against them on every call. Running it in lateUpdate() picks up
 * sprite changes made during the frame's updates.
 */
#include "game/scenery/SpriteOutline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace vesper {

namespace {
// Squared distance below which two colours or pivots count as the same.
constexpr float kSameSquared = 9.99999944e-11f;

bool sameColor(Color a, Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    // The limit equals a distance of about 0.00001, so even a single 1 / 255 colour step counts as
    // a change.
    return dr * dr + dg * dg + db * db + da * da < kSameSquared;
}
bool samePoint(Vec2 a, Vec2 b) {
    const Vec2 d = a - b;
    return d.x * d.x + d.y * d.y < kSameSquared;
}
bool nearlyEqual(float a, float b) {
    // The tolerance is relative: at 100 it is 0.0001. The tiny floor lets two zeros compare equal,
    // which 0 < 0 would not.
    return std::fabs(a - b) < std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                       8 * std::numeric_limits<float>::denorm_min());
}
}  // namespace

void Directions::reflect(RecordFields<Directions>& r) {
    r.field("top", &Directions::top)
        .field("bottom", &Directions::bottom)
        .field("left", &Directions::left)
        .field("right", &Directions::right);
}

void SpriteOutline::reflect(TypeBuilder<SpriteOutline>& t) {
    t.field("outlineColor", &SpriteOutline::outlineColor)
        .field("directions", &SpriteOutline::directions)
        .field("spriteRenderer", &SpriteOutline::spriteRenderer)
        .op("UpdateProperties", &SpriteOutline::UpdateProperties);
}

void SpriteOutline::OutlineColor(Color c) {
    outlineColor = c;
    // Applies the colour at once instead of waiting for the next lateUpdate().
    UpdateProperties();
}

void SpriteOutline::awake() {
    spriteRenderer = getComponent<SpriteRenderer>();
    UpdateProperties();
}

void SpriteOutline::lateUpdate() {
    UpdateProperties();
}

void SpriteOutline::UpdateProperties() {
    if (!spriteRenderer) return;
    const Sprite* sprite = spriteRenderer->currentSprite();
    if (!sprite) return;  // nothing drawn, nothing to outline
    const Rect rect = sprite->rect;
    // Turns the pivot from a fraction of the rect into rect units: 0.5 of a width of 32 becomes
    // 16.
    const Vec2 pivot{sprite->pivot.x * rect.w, sprite->pivot.y * rect.h};
    const float ppu = sprite->pixelsPerUnit;
    if (sameColor(outlineColor, currentOutlineColor) && rect == currentRect &&
        samePoint(pivot, currentPivot) && nearlyEqual(ppu, currentPixelsPerUnit) &&
        directions == currentDirections)
        return;
    spriteRenderer->setOutlineFrame(rect, pivot, ppu);
    spriteRenderer->outlineColor = enabled() ? outlineColor : Color::clear();
    spriteRenderer->outlineSides = {directions.top, directions.bottom, directions.left,
                                    directions.right};
    // Stored only after the renderer was written, so an early return above leaves the change
    // pending for the next call.
    currentRect = rect;
    currentPivot = pivot;
    currentPixelsPerUnit = ppu;
    currentOutlineColor = outlineColor;
    currentDirections = directions;
}

}  // namespace vesper
