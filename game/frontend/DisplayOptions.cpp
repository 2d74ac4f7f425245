#include "game/frontend/DisplayOptions.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Toggle.h"
#include "game/frontend/DeviceSettings.h"

namespace vesper {

void DisplayOptions::reflect(TypeBuilder<DisplayOptions>& t) {
    t.field("PixelPerfectToggle", &DisplayOptions::PixelPerfectToggle)
        .field("GhostToggle", &DisplayOptions::GhostToggle)
        .op("SetPixelPerfect", &DisplayOptions::SetPixelPerfect)
        .op("SetGhost", &DisplayOptions::SetGhost);
}

void DisplayOptions::SetPixelPerfect(bool on) {
    if (auto* r = world().system<Renderer>()) r->setIntegerScaling(on);
}

void DisplayOptions::SetGhost(bool on) {
    SettingsStore* store = world().system<SettingsStore>();
    if (!store || store->settings().toggle("ghost", true) == on) return;
    store->edit().toggles["ghost"] = on;
    std::string error;
    if (!store->save(error)) log::warning("settings: " + error + "; the ghost setting lasts this session");
}

void DisplayOptions::update() {
    // The toggle shows the setting, whichever menu copy changed it.
    if (auto* r = world().system<Renderer>(); r && PixelPerfectToggle)
        PixelPerfectToggle->isOn = r->integerScaling();
    if (GhostToggle) GhostToggle->isOn = deviceSettings(world()).toggle("ghost", true);
}

}  // namespace vesper
