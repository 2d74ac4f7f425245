/*
 * Links four toggles of the options menu to the places that hold their values: the renderer for
 * scaling and fullscreen, the device settings for forgiving jumps and the ghost. The setters write
 * only to those places and leave the toggles alone. update then copies the held values back into
 * the toggles, so a toggle shows what is in force and not merely what was last pressed.
 */
#include "game/frontend/DisplayOptions.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Toggle.h"
#include "game/settings/DeviceSettings.h"

namespace vesper {

void DisplayOptions::reflect(TypeBuilder<DisplayOptions>& t) {
    t.field("PixelPerfectToggle", &DisplayOptions::PixelPerfectToggle)
        .field("ForgivingJumpsToggle", &DisplayOptions::ForgivingJumpsToggle)
        .field("GhostToggle", &DisplayOptions::GhostToggle)
        .field("FullscreenToggle", &DisplayOptions::FullscreenToggle)
        .op("SetFullscreen", &DisplayOptions::SetFullscreen)
        .op("SetPixelPerfect", &DisplayOptions::SetPixelPerfect)
        .op("SetForgivingJumps", &DisplayOptions::SetForgivingJumps)
        .op("SetGhost", &DisplayOptions::SetGhost);
}

void DisplayOptions::SetPixelPerfect(bool on) {
    if (auto* r = world().system<Renderer>()) r->setIntegerScaling(on);
}

void DisplayOptions::SetFullscreen(bool on) {
    auto* r = world().system<Renderer>();
    // Asks only when the state differs, so a repeated value causes no second request.
    if (r && r->fullscreen() != on) r->requestFullscreen(on);
}

void DisplayOptions::SetForgivingJumps(bool on) {
    auto* store = world().system<SettingsStore>();
    if (!store) {
        log::warning("DisplayOptions: no device settings to keep forgiving jumps in");
        return;
    }
    // The value is changed in memory before the save, so a failed write still leaves the choice in
    // force.
    store->edit().toggles[kForgivingJumps] = on;
    std::string error;
    if (!store->save(error)) log::warning("DisplayOptions: forgiving jumps not saved: " + error);
}

void DisplayOptions::SetGhost(bool on) {
    auto* store = world().system<SettingsStore>();
    if (!store) {
        log::warning("DisplayOptions: no device settings to keep the ghost setting in");
        return;
    }
    // An absent entry reads as on: switching on a ghost that was never set ends here without a
    // write, while switching it off stores false.
    if (store->settings().toggle(kGhost, true) == on) return;
    store->edit().toggles[kGhost] = on;
    std::string error;
    if (!store->save(error)) log::warning("DisplayOptions: the ghost setting not saved: " + error);
}

void DisplayOptions::update() {
    // The toggles show the settings, whichever menu copy changed them.
    if (auto* r = world().system<Renderer>(); r && PixelPerfectToggle)
        PixelPerfectToggle->isOn = r->integerScaling();
    if (ForgivingJumpsToggle)
        ForgivingJumpsToggle->isOn = deviceSettings(world()).toggle(kForgivingJumps);
    // The default has to match the one in SetGhost, or an absent entry would show one state and be
    // compared as the other.
    if (GhostToggle) GhostToggle->isOn = deviceSettings(world()).toggle(kGhost, true);
    if (auto* r = world().system<Renderer>(); r && FullscreenToggle)
        FullscreenToggle->isOn = r->fullscreen();
}

}  // namespace vesper
