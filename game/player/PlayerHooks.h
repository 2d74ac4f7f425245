#pragma once
// What the hero calls on the stage's other managers. The stage run, the ability controls and the
// hero's sound manager implement these and fill the slots when they are created; the hero checks
// every slot, so it also runs in scenes that have none of them (test rooms, the lobby).
#include <string_view>

#include "engine/scene/Component.h"

namespace vesper {

/// The stage run's end calls: the goal portal wins, the wave loses.
class RunEvents {
public:
    static inline InstanceSlot<RunEvents> instance;
    virtual ~RunEvents() = default;
    virtual void GameWin() = 0;
    virtual void GameLose() = 0;
};

/// The dash cooldown the dash waits for after it ends.
class DashCooldownSource {
public:
    static inline InstanceSlot<DashCooldownSource> instance;
    /// Seconds a dash waits when nothing on the stage sets the cooldown.
    static constexpr float kDefaultCooldown = 2.0f;
    virtual ~DashCooldownSource() = default;
    virtual float DashCooldown() const = 0;
};

/// The hero's named sound effects.
class HeroSounds {
public:
    static inline InstanceSlot<HeroSounds> instance;
    virtual ~HeroSounds() = default;
    virtual void PlaySound(std::string_view name) = 0;
    virtual void StopSound(std::string_view name) = 0;
};

namespace hero {
inline void playSound(std::string_view name) {
    if (HeroSounds::instance) HeroSounds::instance->PlaySound(name);
}
inline void stopSound(std::string_view name) {
    if (HeroSounds::instance) HeroSounds::instance->StopSound(name);
}
inline float dashCooldown() {
    return DashCooldownSource::instance ? DashCooldownSource::instance->DashCooldown()
                                        : DashCooldownSource::kDefaultCooldown;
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
