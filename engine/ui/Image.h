#pragma once
// A UI picture: a sprite (or a solid colour without one) drawn over its rectangle, tinted by
// `color`. Sliced images keep their sprite's borders at 1 sprite pixel per logical pixel and
// stretch the middle (nine-slice). Tiled images repeat their sprite at 1 sprite pixel per logical
// pixel from the rectangle's top-left corner (a dither pattern over the whole screen). Filled images show `fillAmount` (0..1) of themselves: a strip
// from one side (horizontal, vertical) or a wedge swept around the centre (radial360), as a
// cooldown overlay drains.
#include <span>

#include "engine/data/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/NamedEnum.h"

namespace vesper {

class ScreenPainter;

/// Borders of a nine-slice sprite in sprite pixels.
struct SliceBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    static void reflect(RecordFields<SliceBorder>& r);
};

class Image : public Component {
public:
    enum class Type { Simple, Sliced, Filled, Tiled };
    /// Horizontal: origin 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: the wedge
    /// starts at 0 bottom, 1 right, 2 top, 3 left.
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    static void reflect(TypeBuilder<Image>& t);

    AssetRef<Sprite> sprite;
    Color color = Color::white();
    Type type = Type::Simple;
    SliceBorder border;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    /// Catches pointers so controls below it get none (the back of a dialog box).
    bool raycastTarget = false;

    /// Bound operation: sets the fill amount (clamped to 0..1).
    void SetFillAmount(float amount) { fillAmount = clamp01(amount); }

    /// Draws over `screenRect` (logical pixels, origin top-left).
    void draw(ScreenPainter& painter, const Rect& screenRect) const;

    // Set by the control that uses this image as its look (not saved).
    Color tint = Color::white();
    const Sprite* spriteOverride = nullptr;
    const Sprite* shownSprite() const { return spriteOverride ? spriteOverride : sprite.get(); }
};

std::span<const char* const> names(Image::Type);
std::span<const char* const> names(Image::FillMethod);
template <>
struct FieldTraits<Image::Type> : NamedEnumTraits<Image::Type> {};
template <>
struct FieldTraits<Image::FillMethod> : NamedEnumTraits<Image::FillMethod> {};

}  // namespace vesper
