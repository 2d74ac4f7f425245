#pragma once
// A value between min and max, set by pressing and dragging along the slider. Every change runs
// the bound float operations with the new value, whether a drag made it or code (SetValue, a
// loaded setting): a volume loaded into its slider takes effect at once. A value that does not
// change runs nothing. The slider drives its fill's and handle's anchors to show the value.
#include "engine/ui/Binding.h"
#include "engine/ui/NamedEnum.h"
#include "engine/ui/Selectable.h"

namespace vesper {

class RectTransform;

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    static void reflect(TypeBuilder<Slider>& t);

    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    RectTransform* fillRect = nullptr;    ///< stretched from the start to the value
    RectTransform* handleRect = nullptr;  ///< placed at the value
    Bindings<ArgKind::Float> onValueChanged;

    /// Clamps to min..max (rounds with wholeNumbers); runs the handlers when the value changes.
    void SetValue(float v);
    /// 0..1 along the slider.
    float normalizedValue() const;

    void start() override;
    void pointerDown(Vec2 pos, const Rect& area) override;
    void pointerDrag(Vec2 pos, const Rect& area) override;
    void refreshLooks() override;

private:
    float clampValue(float v) const;
    void setFromPointer(Vec2 pos, const Rect& area);
};

std::span<const char* const> names(Slider::Direction);
template <>
struct FieldTraits<Slider::Direction> : NamedEnumTraits<Slider::Direction> {};

}  // namespace vesper
