#pragma once
// The options menu's display settings: how the picture fills the window. Device settings, not
// cloud values: they live in the renderer for the session (no settings file is written yet).
#include "engine/scene/Component.h"

namespace vesper {

class Toggle;

class DisplayOptions : public Component {
public:
    static void reflect(TypeBuilder<DisplayOptions>& t);

    Toggle* PixelPerfectToggle = nullptr;  ///< shows and sets whole-number scaling

    /// Whole-number ("pixel-perfect integer") scaling on; off fills the window.
    void SetPixelPerfect(bool on);

    void update() override;
};

}  // namespace vesper
