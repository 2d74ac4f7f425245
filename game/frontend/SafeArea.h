#pragma once
// Fits a UI panel to the screen's safe area when the panel is created, so what sits inside it
// stays clear of notches and rounded corners. Only the panel's anchors change; its offsets stay
// as the scene set them. The fit is not redone on a later resize; the next scene load does it.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vesper {

class RectTransform;

/// A screen rectangle in pixels, origin at the bottom-left corner.
struct SafeRect {
    float x = 0, y = 0, width = 0, height = 0;
    static void reflect(RecordFields<SafeRect>& r);
};

class SafeArea : public Component {
public:
    static void reflect(TypeBuilder<SafeArea>& t);

    void awake() override;

private:
    RectTransform* rectTransform = nullptr;
    SafeRect safeArea;
    Vec2 minAnchor{};
    Vec2 maxAnchor{};
};

}  // namespace vesper
