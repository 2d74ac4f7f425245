#pragma once
// One named hero sound in the sound manager's list: its clip variations, the effects-volume
// slider it follows, a base pitch with a random factor, and whether it loops. The manager gives
// every entry its own audio source, so sounds play over one another.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace vesper {

class AudioSource;
class Slider;

struct Sound {
    std::string m_name;                        ///< the name PlaySound looks for (exact)
    std::vector<AssetRef<AudioClip>> m_clips;  ///< variations, one picked at random per play
    /// Effects-volume slider (dB, -60 ... 0). Unset: the options menu's effects slider.
    Slider* SFXSlider = nullptr;
    float pitch = 1;                ///< base pitch, 0 ... 1.5
    Vec2 m_randomPitchRange{1, 1};  ///< random pitch factor, min and max (both included)
    bool m_loop = false;
    AudioSource* m_source = nullptr;  ///< set by SetSource

    static void reflect(RecordFields<Sound>& r);

    /// Keeps `source`, gives it one of the clips and the loop flag.
    void SetSource(AudioSource* source);
    /// Picks a clip again (with several), sets volume from the slider and a random pitch, and
    /// plays from the start.
    void Play();
    void Stop();
    bool IsPlaying() const;

    /// The playback volume for an effects-slider value; false for the values between the
    /// steps of the table, which keep the volume of the last play.
    static bool volumeForSlider(float value, float& volume);
    /// The slider this sound reads: its own, else the options menu's effects slider.
    Slider* slider() const;

private:
    void pickClip();
};

}  // namespace vesper
