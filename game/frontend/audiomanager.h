#pragma once
// The game's music: three tracks, one playing at a time, and the mood controls the stage run
// uses (the music's pitch, a low-pass cut-off on the music and on the effects). Track 1 is the
// lobby's. The latest copy created is the instance and every copy survives scene loads, so the
// game places one, in its first scene.
#include <string>

#include "engine/scene/Component.h"

namespace vesper {

class AudioSource;

class audiomanager : public Component {
public:
    static inline InstanceSlot<audiomanager> instance;

    std::string audioBGMMixer = "Music";    ///< mixer of the music
    std::string audioSFXMixer = "Effects";  ///< mixer of the sound effects
    AudioSource* audio01 = nullptr;         ///< track 1, the lobby's
    AudioSource* audio02 = nullptr;
    AudioSource* audio03 = nullptr;

    /// Plays track 1, 2 or 3 from its start and stops the others; any other number does nothing.
    void SongPlay(int num);
    /// Playback-rate factor of the music, 1 normal.
    void SetBGMPitch(float pitch);
    /// Low-pass cut-off of the music, Hz (22000 open).
    void SetLowpass(float lowpass);
    /// Low-pass cut-off of the effects, Hz (22000 open).
    void SetSFXLowpass(float lowpass);

    void awake() override;
    void onDestroy() override;
    static void reflect(TypeBuilder<audiomanager>& t);

private:
    void setMixer(const std::string& mixer, const char* param, float value);
};

}  // namespace vesper
