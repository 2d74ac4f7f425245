#pragma once
// Fits a UI panel to the screen's safe area, so what sits inside it stays clear of notches and
// rounded corners: when the panel is created, and again whenever the safe area changes (the
// window resized, the phone turned, new insets from the platform). Only the panel's anchors
// change; its offsets stay as the scene set them.
#include <cstdint>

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
    void onEnable() override;
    void update() override;

private:
    void fit();
    uint32_t fittedVersion_ = 0;
    RectTransform* rectTransform = nullptr;
    SafeRect safeArea;
    Vec2 minAnchor{};
    Vec2 maxAnchor{};
};

}  // namespace vesper
