#pragma once
// Gives the sprite on the same object a one-pixel outline in `outlineColor` on the chosen sides.
// It tells the renderer's outline effect where the current sprite frame lies in its texture
// (rectangle, pivot, pixels per unit) and refreshes those values only when the frame, the
// colour or the sides changed. A disabled outline sends the colour (0, 0, 0, 0), which draws
// none; enabling it again shows the outline at the next change.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vesper {

class SpriteRenderer;

/// Which sides of a sprite get an outline.
struct Directions {
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;
    Directions() = default;
    Directions(bool top_, bool bottom_, bool left_, bool right_)
        : top(top_), bottom(bottom_), left(left_), right(right_) {}
    bool operator==(const Directions&) const = default;
    static void reflect(RecordFields<Directions>& r);
};

class SpriteOutline : public Component {
public:
    static void reflect(TypeBuilder<SpriteOutline>& t);

    Color outlineColor{1, 1, 1, 1};
    Directions directions{true, true, true, true};

    Color OutlineColor() const { return outlineColor; }
    /// Stores the colour and refreshes at once.
    void OutlineColor(Color c);
    /// Sends the frame, colour and sides to the renderer if any of them changed.
    void UpdateProperties();

    void awake() override;
    void lateUpdate() override;

private:
    Color currentOutlineColor = Color::clear();
    Rect currentRect{};
    Vec2 currentPivot{};
    float currentPixelsPerUnit = 0;
    Directions currentDirections;
    SpriteRenderer* spriteRenderer = nullptr;
};

}  // namespace vesper
