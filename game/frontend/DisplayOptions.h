#pragma once
// The options menu's device settings (not cloud values): how the picture fills the window, held
// by the renderer for the session; forgiving jumps and the ghost of the best hard run (on by
// default), kept in the settings file's toggles.
#include "engine/scene/Component.h"
#include "game/settings/DeviceSettings.h"

namespace vesper {

class Toggle;

class DisplayOptions : public Component {
public:
    static void reflect(TypeBuilder<DisplayOptions>& t);

    Toggle* PixelPerfectToggle = nullptr;    ///< shows and sets whole-number scaling
    Toggle* ForgivingJumpsToggle = nullptr;  ///< shows and sets forgiving jumps
    Toggle* GhostToggle = nullptr;           ///< shows and sets the ghost
    Toggle* FullscreenToggle = nullptr;      ///< shows and sets the window's fullscreen

    /// The settings file's toggle for forgiving jumps (coyote time, a kept press; off: none).
    static constexpr const char* kForgivingJumps = DeviceSettings::kForgivingJumps;
    /// The settings file's toggle for the ghost of the stage's best hard run (absent: on).
    static constexpr const char* kGhost = DeviceSettings::kGhost;

    /// Whole-number ("pixel-perfect integer") scaling on; off fills the window.
    void SetPixelPerfect(bool on);
    /// Forgiving jumps on or off, written to the settings file at once (a failed write is logged
    /// in one line; the choice holds for the session).
    void SetForgivingJumps(bool on);
    /// The ghost on or off, written to the settings file at once as forgiving jumps are.
    void SetGhost(bool on);
    /// The window fills the screen (as F11 does); the window remembers it for the next start.
    void SetFullscreen(bool on);

    void update() override;
};

}  // namespace vesper
