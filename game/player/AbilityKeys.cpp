/*
 * Writes the HUD lines for the dash and the hourglass from Ability's state and the current
 * bindings. While touch controls show, lateUpdate hides the panel and leaves the texts as they
 * were; they are rewritten on the first frame it's shown again.
 */
#include "game/player/AbilityKeys.h"

#include <cctype>
#include <cstdio>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/player/Ability.h"
#include "game/settings/DeviceSettings.h"

namespace vesper {

namespace {
/// `name` upper-cased into `out` ("left shift" -> "LEFT SHIFT"); "-" for none.
void upper(const std::string& name, char* out, size_t size) {
    size_t i = 0;
    // Stops one short of size to leave room for the terminator: a 24 byte buffer holds 23
    // characters.
    for (; i + 1 < size && i < name.size(); ++i)
        out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    if (i == 0 && size > 1) out[i++] = '-';
    out[i] = '\0';
}
}  // namespace

void AbilityKeys::reflect(TypeBuilder<AbilityKeys>& t) {
    t.field("ability", &AbilityKeys::ability)
        .field("panel", &AbilityKeys::panel)
        .field("dashText", &AbilityKeys::dashText)
        .field("hourglassRow", &AbilityKeys::hourglassRow)
        .field("hourglassText", &AbilityKeys::hourglassText);
}

void AbilityKeys::lateUpdate() {
    const Input& in = world().input();
    const bool shown = !in.onScreenControlsShown();
    if (panel && panel->activeSelf() != shown) panel->setActive(shown);
    if (!shown || !ability) return;
    const HeroBindings& b = deviceSettings(world()).bindings;
    const bool pad = in.gamepadInUse();
    const auto dash = static_cast<size_t>(HeroAction::Dash);
    char key[24];
    upper(pad ? b.buttons[dash] : b.keys[dash], key, sizeof key);
    // The flag can outlast the seconds, since Ability may clear it by its overlay's fill; a count
    // below 0 is therefore printed as 0.0.
    if (ability->isCooldown)
        std::snprintf(line_, sizeof line_, "DASH  %s  %.1f", key,
                      static_cast<double>(ability->cooldownleft > 0 ? ability->cooldownleft : 0));
    else
        std::snprintf(line_, sizeof line_, "DASH  %s  READY", key);
    if (dashText) dashText->setText(line_);
    // The hourglass's row while its button is there to use.
    const auto hg = static_cast<size_t>(HeroAction::Hourglass);
    // Ability::Hourglass hides its button when used, and that alone takes this row away.
    const bool hourglass = ability->HourglassObject && ability->HourglassObject->activeSelf();
    if (hourglassRow && hourglassRow->activeSelf() != hourglass) hourglassRow->setActive(hourglass);
    if (!hourglass || !hourglassText) return;
    // key can be reused here because the dash line has already been formatted into line_.
    upper(pad ? b.buttons[hg] : b.keys[hg], key, sizeof key);
    std::snprintf(hourglassLine_, sizeof hourglassLine_, "HOURGLASS  %s", key);
    hourglassText->setText(hourglassLine_);
}

}  // namespace vesper
