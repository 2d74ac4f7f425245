#pragma once
// The options menu, one for the whole game: a button opens and closes the menu panel, two
// sliders set the music and effects volumes (their values are the saved volume settings), a quit
// button shows outside a stage and a back-to-lobby button inside one, and a replay button
// restarts the stage. The first menu created stays the instance and survives scene loads; a
// copy brought in by a later scene removes its own object.
#include <string>

#include "engine/scene/Component.h"
#include "game/data/GoogleCloudSave.h"

namespace vesper {

class Slider;

class OptionManager : public Component, public CloudVolumeSliders {
public:
    static inline InstanceSlot<OptionManager> instance;

    /// The menu as a press counter: 0 closed, 1 open.
    int ButtonClickedNum = 0;
    std::string audioBGMMixer = "Music";    ///< mixer of the music
    std::string audioSFXMixer = "Effects";  ///< mixer of the sound effects
    GameObject* OptionBG = nullptr;         ///< the menu panel
    Slider* SFXVolumeSlider = nullptr;      ///< dB, the effects mixer's "volume"
    Slider* BGMVolumeSlider = nullptr;      ///< dB, the music mixer's "volume"
    GameObject* ShutoffButton = nullptr;    ///< quit, outside a stage
    GameObject* ToLobbyButton = nullptr;    ///< back to the lobby, inside a stage
    GameObject* ReplayButton = nullptr;     ///< this stage again: shown only inside a stage
    bool Ingame = false;                    ///< a stage runs; set by the stage run
    GameObject* OptionButton = nullptr;     ///< opens the menu; kept for the editor

    /// Opens the closed menu; closes the open one.
    void OptionButtonClicked();
    /// Ends the game.
    void Shutoffbutton();
    void ToLobby();
    /// Closes the menu and restarts the stage. Closing the menu (either way) writes the volumes to
    /// the cloud when a slider moved while it was open.
    void Replay();
    /// Slider handlers: the value goes to the mixer's "volume" as it is (dB).
    void SetBGMVolume(float volume);
    void SetSFXVolume(float volume);

    // The cloud records' view of the sliders: 0 music, 1 effects.
    float cloudVolume(int slider) const override;
    void setCloudVolume(int slider, float value) override;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    static void reflect(TypeBuilder<OptionManager>& t);

private:
    void setMixerVolume(const std::string& mixer, float volume);
    /// The panel was closed: volumes moved since the last close are written to the cloud.
    void menuClosed();
    /// The world pauses while the menu is open in a stage.
    void pauseRun();
    bool volumesMoved_ = false;
};

}  // namespace vesper
