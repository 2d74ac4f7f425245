/*
 * Plays one named sound through the audio source it was given. SetSource must come first: until a
 * source is set, Play and Stop do nothing and IsPlaying is false. Each Play then settles clip,
 * volume and pitch on that source before starting it, the volume coming from the effects slider
 * through a stepped table.
 */
#include "game/player/Sound.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "game/settings/OptionsMenu.h"

namespace vesper {

void Sound::reflect(RecordFields<Sound>& r) {
    r.field("m_name", &Sound::m_name)
        .field("m_clips", &Sound::m_clips)
        .field("SFXSlider", &Sound::SFXSlider)
        .field("pitch", &Sound::pitch)
        .field("m_randomPitchRange", &Sound::m_randomPitchRange)
        .field("m_loop", &Sound::m_loop)
        .field("m_source", &Sound::m_source);
}

// Writes volume only when it returns true. For example -30 gives 1, while -40.5 lies between two
// steps and gives false, as does anything above 0.
bool Sound::volumeForSlider(float v, float& volume) {
    // Four steps with gaps between them; a value in a gap keeps what the last play set.
    if (v == -60.0f) {
        volume = 0;
    } else if (v > -60.0f && v < -41.0f) {
        volume = 0.5f;
    } else if (v > -40.0f && v < -21.0f) {
        volume = 1;
    } else if (v > -20.0f && v < 0.0f) {
        volume = 1.5f;
    } else if (v == 0.0f) {
        volume = 2;
    } else {
        return false;
    }
    return true;
}

Slider* Sound::slider() const {
    if (SFXSlider) return SFXSlider;
    return OptionsMenu::instance ? OptionsMenu::instance->effectsVolumeSlider() : nullptr;
}

void Sound::pickClip() {
    if (!m_source || m_clips.empty()) return;
    const int n = static_cast<int>(m_clips.size());
    // A single clip takes no random number, so it leaves the world's random sequence as it was.
    const int i = n == 1 ? 0 : m_source->world().random().range(0, n);
    const auto& clip = m_clips[static_cast<size_t>(i)].asset;
    if (m_source->clip.asset != clip) m_source->setClip(clip);
}

void Sound::SetSource(AudioSource* source) {
    m_source = source;
    if (!m_source) return;
    m_source->playOnAwake = false;
    pickClip();
    m_source->loop = m_loop;
}

void Sound::Play() {
    if (!m_source || m_clips.empty()) return;
    if (m_clips.size() > 1) pickClip();
    float volume = 0;
    // Without a slider, or with its value in a gap, the source's volume is left alone.
    if (const Slider* s = slider(); s && volumeForSlider(s->value, volume))
        m_source->volume = volume;
    // A base pitch of 1.2 with a range of 0.9 to 1.1 plays between 1.08 and 1.32.
    m_source->pitch =
        pitch * m_source->world().random().range(m_randomPitchRange.x, m_randomPitchRange.y);
    m_source->play();
}

void Sound::Stop() {
    if (m_source) m_source->stop();
}

bool Sound::IsPlaying() const {
    return m_source && m_source->isPlaying();
}

}  // namespace vesper
