/*
 * Converts between a value in a range, a pointer position along the control and the anchors of the
 * fill and handle. Pointer calls turn the position into a fraction and go through SetValue(),
 * which limits it and reports real changes; refreshLooks() runs the other way, from the value to
 * the anchors.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace vesper {

std::span<const char* const> names(Slider::Direction) {
    // NamedEnumTraits looks names up by enum value, so this order must follow the enum's.
    static constexpr const char* kNames[] = {"leftToRight", "rightToLeft", "bottomToTop",
                                             "topToBottom"};
    return kNames;
}

void Slider::reflect(TypeBuilder<Slider>& t) {
    t.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("direction", &Slider::direction)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .op("SetValue", &Slider::SetValue);
}

float Slider::clampValue(float v) const {
    // The limits may be given in reverse, while std::clamp needs the lower one first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN and both infinities become the lower limit, even positive infinity.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    v = clampValue(v);
    // A drag within one whole-number step ends here without an event. The new value is stored
    // before the event, so a listener that sets the same value again also stops here.
    if (v == value) return;
    value = v;
    onValueChanged.invoke(OpArg::ofFloat(value));
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Holds for a reversed range too: from 10 to 0, a value of 8 gives -2 / -10 = 0.2.
    return clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::start() {
    // The scene's value is the starting state, not a change.
    value = clampValue(value);
}

void Slider::setFromPointer(Vec2 pos, const Rect& a) {
    float t = 0;
    switch (direction) {
        case Direction::LeftToRight:
            t = a.w > 0 ? (pos.x - a.x) / a.w : 0;
            break;
        case Direction::RightToLeft:
            t = a.w > 0 ? 1 - (pos.x - a.x) / a.w : 0;
            break;
        case Direction::BottomToTop:
            t = a.h > 0 ? 1 - (pos.y - a.y) / a.h : 0;
            break;  // screen y grows down
        case Direction::TopToBottom:
            t = a.h > 0 ? (pos.y - a.y) / a.h : 0;
            break;
    }
    // A pointer past either end holds the limit. At x 150 on an area from 100, 200 wide, t is
    // 0.25; a range of 0 to 10 gives 2.5, or 3 with wholeNumbers.
    SetValue(lerp(minValue, maxValue, clamp01(t)));
}

void Slider::pointerDown(Vec2 pos, const Rect& area) {
    setFromPointer(pos, area);
}
void Slider::pointerDrag(Vec2 pos, const Rect& area) {
    setFromPointer(pos, area);
}

void Slider::refreshLooks() {
    Selectable::refreshLooks();
    const float t = normalizedValue();
    const bool horizontal =
        direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    // Anchors measure y upwards, so bottomToTop needs no reversal here although the pointer code
    // flips it.
    const bool reversed =
        direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    if (fillRect) {
        Vec2 lo{0, 0}, hi{1, 1};
        // These refer into lo and hi, so only the sliding axis changes and the other stays filled.
        // At t 0.25, rightToLeft spans 0.75 to 1.
        float& from = horizontal ? lo.x : lo.y;
        float& to = horizontal ? hi.x : hi.y;
        if (reversed)
            from = 1 - t;
        else
            to = t;
        fillRect->anchorMin = lo;
        fillRect->anchorMax = hi;
    }
    if (handleRect) {
        // Both anchors get the same point, so the handle keeps its size along the sliding axis.
        const float at = reversed ? 1 - t : t;
        (horizontal ? handleRect->anchorMin.x : handleRect->anchorMin.y) = at;
        (horizontal ? handleRect->anchorMax.x : handleRect->anchorMax.y) = at;
    }
}

}  // namespace vesper
