/*
 * Gives each entry of m_sounds that has clips an audio source on a child object of its own, then
 * plays, stops and queries entries by name. awake claims the shared instance and start hands out
 * the sources, so PlaySound relies on start having run. Lookups walk the list in order and compare
 * names exactly, case included.
 */
#include "game/player/AudioManager_VesperHero.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace vesper {

void AudioManager_VesperHero::reflect(TypeBuilder<AudioManager_VesperHero>& t) {
    t.field("m_sounds", &AudioManager_VesperHero::m_sounds)
        .op("PlaySound", &AudioManager_VesperHero::PlaySound)
        .op("StopSound", &AudioManager_VesperHero::StopSound);
}

void AudioManager_VesperHero::awake() {
    // An instance whose object is already destroyed does not count, so a later manager can take
    // over the slot.
    if (instance && instance.get() != this && !instance->gameObject().isDestroyed()) {
        log::error("More than one AudioManger in scene");
        return;
    }
    instance = this;
}

void AudioManager_VesperHero::onDestroy() {
    instance.clearIf(this);
}

void AudioManager_VesperHero::start() {
    for (size_t i = 0; i < m_sounds.size(); ++i) {
        Sound& s = m_sounds[i];
        // The index keeps the child names apart when entries share m_name: two "step" entries at 0
        // and 1 become Sound_0_step and Sound_1_step.
        GameObject& child =
            world().createObject("Sound_" + std::to_string(i) + "_" + s.m_name, &transform());
        auto* source = child.addComponent<AudioSource>();
        if (s.m_clips.empty()) {
            // Nothing to give the source; the entry stays silent instead of failing later.
            log::error("AudioManager_VesperHero on '" + gameObject().path() + "': sound '" +
                       s.m_name + "' (m_sounds[" + std::to_string(i) + "]) has no clips");
            if (source) source->playOnAwake = false;
            continue;
        }
        s.SetSource(source);
    }
}

void AudioManager_VesperHero::PlaySound(std::string_view name) {
    for (Sound& s : m_sounds)
        if (s.m_name == name) {
            s.Play();
            return;
        }
    log::warning("AudioManager: Sound name not found in list: " + std::string(name));
}

void AudioManager_VesperHero::StopSound(std::string_view name) {
    // A silent entry is passed over, so with a repeated name the second entry can be stopped while
    // the first is idle. PlaySound takes the first match whether it plays or not.
    for (Sound& s : m_sounds)
        if (s.m_name == name && s.IsPlaying()) {
            s.Stop();
            return;
        }
}

bool AudioManager_VesperHero::IsPlaying(std::string_view name) const {
    for (const Sound& s : m_sounds)
        if (s.m_name == name && s.IsPlaying()) return true;
    return false;
}

}  // namespace vesper
