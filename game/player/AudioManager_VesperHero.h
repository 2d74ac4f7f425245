#pragma once
// The stage's table of named hero sounds (footsteps, jump, landing, dash, wall slide ...). The
// first manager of a scene is the instance; a second one reports an error and stays out.
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "game/player/Sound.h"

namespace vesper {

class AudioManager_VesperHero : public Component {
public:
    static inline InstanceSlot<AudioManager_VesperHero> instance;
    static void reflect(TypeBuilder<AudioManager_VesperHero>& t);

    std::vector<Sound> m_sounds;

    /// Plays the first sound of that name; warns when the list has none.
    void PlaySound(std::string_view name);
    /// Stops the first sound of that name that is playing.
    void StopSound(std::string_view name);
    /// Any sound of that name is playing.
    bool IsPlaying(std::string_view name) const;

    void awake() override;
    void start() override;
    void onDestroy() override;
};

}  // namespace vesper
