#pragma once
// The options menu's display settings: how the picture fills the window (held by the renderer
// for the session) and whether the ghost of the best hard run is shown ("ghost" among the
// device settings file's toggles, on by default). Device settings, not cloud values.
#include "engine/scene/Component.h"

namespace vesper {

class Toggle;

class DisplayOptions : public Component {
public:
    static void reflect(TypeBuilder<DisplayOptions>& t);

    Toggle* PixelPerfectToggle = nullptr;  ///< shows and sets whole-number scaling
    Toggle* GhostToggle = nullptr;         ///< shows and sets the ghost

    /// Whole-number ("pixel-perfect integer") scaling on; off fills the window.
    void SetPixelPerfect(bool on);
    /// The ghost of the stage's best hard run on or off; saved in the device settings file.
    void SetGhost(bool on);

    void update() override;
};

}  // namespace vesper
