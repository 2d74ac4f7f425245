#include "game/frontend/DisplayOptions.h"

#include "engine/render/Renderer.h"
#include "engine/ui/Toggle.h"

namespace vesper {

void DisplayOptions::reflect(TypeBuilder<DisplayOptions>& t) {
    t.field("PixelPerfectToggle", &DisplayOptions::PixelPerfectToggle)
        .op("SetPixelPerfect", &DisplayOptions::SetPixelPerfect);
}

void DisplayOptions::SetPixelPerfect(bool on) {
    if (auto* r = world().system<Renderer>()) r->setIntegerScaling(on);
}

void DisplayOptions::update() {
    // The toggle shows the setting, whichever menu copy changed it.
    if (auto* r = world().system<Renderer>(); r && PixelPerfectToggle)
        PixelPerfectToggle->isOn = r->integerScaling();
}

}  // namespace vesper
