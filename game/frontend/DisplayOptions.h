#pragma once
// The options menu's device settings (not cloud values): how the picture fills the window, held
// by the renderer for the session, and forgiving jumps, kept in the settings file's toggles.
#include "engine/scene/Component.h"

namespace vesper {

class Toggle;

class DisplayOptions : public Component {
public:
    static void reflect(TypeBuilder<DisplayOptions>& t);

    Toggle* PixelPerfectToggle = nullptr;    ///< shows and sets whole-number scaling
    Toggle* ForgivingJumpsToggle = nullptr;  ///< shows and sets forgiving jumps

    /// The settings file's toggle for forgiving jumps (coyote time, a kept press; off: none).
    static constexpr const char* kForgivingJumps = "forgivingJumps";

    /// Whole-number ("pixel-perfect integer") scaling on; off fills the window.
    void SetPixelPerfect(bool on);
    /// Forgiving jumps on or off, written to the settings file at once (a failed write is logged
    /// in one line; the choice holds for the session).
    void SetForgivingJumps(bool on);

    void update() override;
};

}  // namespace vesper
