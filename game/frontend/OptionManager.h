#pragma once
// The options menu, one for the whole game: a button opens and closes the menu panel, two
// sliders set the music and effects volumes (their values are the saved volume settings), a quit
// button shows outside a stage and a back-to-lobby button inside one, and a replay button
// restarts the stage. The first menu created stays the instance and survives scene loads; a
// copy brought in by a later scene removes its own object.
#include <string>

#include "engine/scene/Component.h"
#include "game/data/GoogleCloudSave.h"
#include "game/settings/OptionsMenu.h"

namespace vesper {

class Slider;

class OptionManager : public Component, public CloudVolumeSliders, public OptionsMenu {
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
    /// Slider handlers: the value goes to the mixer's "volume" as it is (dB). Until the saved
    /// volume is known (a load answered, failed or timed out, or the player moved the slider),
    /// the mixers play at the volumes this device used last, or silent on a device that never
    /// knew them: the saved volumes arrive with the cloud load, a moment after the music starts.
    void SetBGMVolume(float volume);
    void SetSFXVolume(float volume);

    // The cloud records' view of the sliders: 0 music, 1 effects.
    float cloudVolume(int slider) const override;
    void setCloudVolume(int slider, float value) override;
    void cloudVolumeAnswered(int slider) override;

    /// The old sliders' bottom (dB): saves from before the sliders reached silence hold it for
    /// "off", so a loaded volume of exactly this is the slider's bottom.
    static constexpr float kOldBottomDb = -60.0f;

    // What play sees of the menu.
    bool menuOpen() const override { return ButtonClickedNum == 1; }
    bool holdsHero() const override;
    Slider* effectsVolumeSlider() const override { return SFXVolumeSlider; }

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    /// Quitting (QUIT, the window's close box) saves volumes moved since the menu last closed.
    void onApplicationQuit() override;
    static void reflect(TypeBuilder<OptionManager>& t);

private:
    void setMixerVolume(const std::string& mixer, float volume);
    /// The panel was closed: volumes moved since the last close are written to the cloud.
    void menuClosed();
    /// The device settings keep the sliders' values for the next start (written on a change).
    void rememberVolumes();
    Slider* slider(int index) const { return index == 0 ? BGMVolumeSlider : SFXVolumeSlider; }
    /// The world pauses while the menu is open in a stage.
    void pauseRun();
    bool volumesMoved_ = false;
    bool heard_[2] = {false, false};  // the mixer follows the slider: its volume is known
};

}  // namespace vesper
