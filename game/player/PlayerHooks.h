#pragma once
// What the hero calls on the stage's other managers: the ability controls' dash cooldown and the
// hero's sound table (the stage run is reached through StageRun, game/player/StageRun.h). Every
// call checks that the manager exists, so the hero also runs in scenes that have none of them (test
// rooms, the lobby).
#include <string_view>

#include "engine/scene/Component.h"
#include "game/player/Ability.h"
#include "game/player/AudioManager_VesperHero.h"

namespace vesper {

namespace hero {
/// Seconds a dash waits when the stage has no ability controls.
constexpr float kDefaultDashCooldown = 2.0f;

inline void playSound(std::string_view name) {
    if (AudioManager_VesperHero::instance) AudioManager_VesperHero::instance->PlaySound(name);
}
inline void stopSound(std::string_view name) {
    if (AudioManager_VesperHero::instance) AudioManager_VesperHero::instance->StopSound(name);
}
inline float dashCooldown() {
    return Ability::instance ? Ability::instance->cooldown1 : kDefaultDashCooldown;
}
/// Plays or stops a particle effect through its bound operations "Play" / "Stop"; nothing when
/// the effect is missing or cannot do it.
inline void playEffect(Component* effect) {
    if (effect) effect->call("Play");
}
inline void stopEffect(Component* effect) {
    if (effect) effect->call("Stop");
}
}  // namespace hero

}  // namespace vesper
