#pragma once
// Plays one clip at a time into a mixer group ("Music", "Effects", or "" for the master output).
// Volume is linear 0..2, pitch a playback-rate factor. A source with playOnAwake starts when its
// object wakes or is enabled again; disabling or destroying it stops it. A source with a
// `maxDistance` is heard by the listener (the main camera) louder the nearer it is: full at the
// listener, fading linearly to silence that far away, so a turret across the stage stays quiet.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace vesper {

class AudioSystem;

class AudioSource : public Component {
public:
    static void reflect(TypeBuilder<AudioSource>& t);

    AssetRef<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    std::string output = "Effects";
    float maxDistance = 0;  ///< world units to silence from the listener; 0: heard everywhere

    /// Plays the clip from its start (restarting it when it plays already).
    void play();
    void stop();
    void pause();
    void unPause();
    /// True from play() until stop(), pause() or the end of a clip that does not loop.
    bool isPlaying() const;
    /// Sets the clip (stops what plays; the next play() uses it).
    void setClip(std::shared_ptr<AudioClip> c);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AudioSystem;
    AudioSystem* system_ = nullptr;
    int voice_ = -1;
    // What the mixer was last told, so that edits of the fields reach a playing voice.
    float sentVolume_ = -1, sentPitch_ = -1;
    bool sentLoop_ = false;
    int sentGroup_ = -1;
    std::string lastGroupName_;
    int group_ = 2;
    bool warnedGroup_ = false;
};

}  // namespace vesper
