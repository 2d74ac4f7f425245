#include "game/frontend/OptionManager.h"

#include <cmath>
#include <optional>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UISystem.h"
#include "game/frontend/ControlsScreen.h"
#include "game/frontend/LobbyUIManager.h"
#include "game/frontend/MenuPage.h"
#include "game/player/StageRun.h"
#include "game/settings/DeviceSettings.h"
#include "services/gameservices/GameServices.h"

namespace vesper {

bool OptionManager::holdsHero() const {
    const LobbyUIManager* lobby = LobbyUIManager::instance;
    return (ButtonClickedNum == 1 && !Ingame) || (lobby && lobby->screensOpen());
}

void OptionManager::reflect(TypeBuilder<OptionManager>& t) {
    t.field("ButtonClickedNum", &OptionManager::ButtonClickedNum)
        .field("audioBGMMixer", &OptionManager::audioBGMMixer)
        .field("audioSFXMixer", &OptionManager::audioSFXMixer)
        .field("OptionBG", &OptionManager::OptionBG)
        .field("SFXVolumeSlider", &OptionManager::SFXVolumeSlider)
        .field("BGMVolumeSlider", &OptionManager::BGMVolumeSlider)
        .field("ShutoffButton", &OptionManager::ShutoffButton)
        .field("ToLobbyButton", &OptionManager::ToLobbyButton)
        .field("ReplayButton", &OptionManager::ReplayButton)
        .field("Ingame", &OptionManager::Ingame)
        .field("OptionButton", &OptionManager::OptionButton)
        .op("OptionButtonClicked", &OptionManager::OptionButtonClicked)
        .op("Shutoffbutton", &OptionManager::Shutoffbutton)
        .op("ToLobby", &OptionManager::ToLobby)
        .op("Replay", &OptionManager::Replay)
        .op("SetBGMVolume", &OptionManager::SetBGMVolume)
        .op("SetSFXVolume", &OptionManager::SetSFXVolume);
}

void OptionManager::awake() {
    if (instance) {
        // The menu of an earlier scene carries on; this copy goes with its object.
        world().destroy(gameObject());
        return;
    }
    instance = this;
    OptionsMenu::instance = this;
    GoogleCloudSave::volumeSliders = this;
    world().keepAcrossLoads(gameObject());
    // The music starts before the saved volumes arrive: play at this device's last volumes
    // meanwhile, or silent where it has none (a full-volume burst over a muted setting is worse
    // than a moment of quiet).
    // A game without the service (a replay) never hears of saved volumes: the sliders hold.
    const DeviceSettings& device = deviceSettings(world());
    const std::optional<float> last[] = {device.musicVolume, device.effectsVolume};
    const bool saved = gameServices(world()) != nullptr;
    for (int i : {0, 1}) {
        Slider* s = slider(i);
        if (!s) continue;
        if (last[i]) s->SetValue(*last[i]);
        heard_[i] = last[i] || !saved;
        setMixerVolume(i == 0 ? audioBGMMixer : audioSFXMixer, heard_[i] ? s->value : s->minValue);
    }
    volumesMoved_ = false;
}

void OptionManager::start() {
    ButtonClickedNum = 0;
    // A scene without the cloud records (a lab, a test) never hears of saved volumes either.
    if (!GoogleCloudSave::instance)
        for (int i : {0, 1}) cloudVolumeAnswered(i);
}

void OptionManager::update() {
    if (ToLobbyButton) ToLobbyButton->setActive(Ingame);
    if (ShutoffButton) ShutoffButton->setActive(!Ingame);
    // Outside a stage there is nothing to replay: the quit button stands alone.
    if (ReplayButton) ReplayButton->setActive(Ingame);
    // In a stage, and in the lobby while none of its screens is open, Escape and the gamepad's
    // Start open and close the menu (on a lobby screen Escape goes back instead). The lobby's
    // screens are read as they were at the end of the last frame: the UI handles Escape before
    // any update, so a screen it just closed must not let the same press open the menu.
    // Escape that a screen of the menu used (CONTROLS going back to the options page, a row
    // waiting for its key) is not the menu's.
    const Input& in = world().input();
    static const int start = Input::gamepadButtonCode("start");
    const UISystem* ui = world().system<UISystem>();
    const bool escape = in.getKeyDown("escape") && !(ui && ui->backTaken());
    // The restart key restarts a paused run too (the stage run itself stands still meanwhile),
    // unless a CONTROLS row is waiting for that very key.
    if (world().paused() && StageRun::instance && ButtonClickedNum == 1) {
        const HeroKeys& keys = heroKeys(world());
        const ControlsScreen* controls =
            OptionBG ? OptionBG->getComponentInChildren<ControlsScreen>() : nullptr;
        const bool binding = controls && controls->waiting >= 0;
        if (!binding && (in.pressed(keys.key(HeroAction::Restart)) ||
                         in.pressed(keys.key2(HeroAction::Restart)) ||
                         in.gamepadPressed(keys.button(HeroAction::Restart)))) {
            Replay();
            return;
        }
    }
    if (escape || in.gamepadPressed(start)) {
        const LobbyUIManager* lobby = LobbyUIManager::instance;
        const bool inLobby =
            lobby && lobby->Lobby && (ButtonClickedNum == 1 || !lobby->screensOpenLastFrame());
        if (Ingame || inLobby) OptionButtonClicked();
    }
    pauseRun();
}

void OptionManager::pauseRun() {
    // In a stage the open menu pauses the whole run (clocks, hero, hazards, routines, physics),
    // from the frame after the one it opened in to the one it closed in; the music plays on.
    world().setPaused(ButtonClickedNum == 1 && Ingame && StageRun::instance);
}

void OptionManager::onDestroy() {
    instance.clearIf(this);
    OptionsMenu::instance.clearIf(this);
    GoogleCloudSave::volumeSliders.clearIf(this);
}

void OptionManager::OptionButtonClicked() {
    const int old = ButtonClickedNum++;
    if (old == 0) {
        if (OptionBG) OptionBG->setActive(true);
    } else if (ButtonClickedNum >= 2) {
        ButtonClickedNum = 0;
        if (OptionBG) OptionBG->setActive(false);
        menuClosed();
    }
    pauseRun();
}

void OptionManager::menuClosed() {
    // The next opening shows the options page, not the sub-page the menu was closed on.
    if (OptionBG) {
        if (auto* controls = OptionBG->getComponentInChildren<ControlsScreen>(true))
            controls->Back();
        if (auto* page = OptionBG->getComponentInChildren<MenuPage>(true)) page->Back();
    }
    // Volumes a player set reach the cloud when the menu closes, not only with the next win.
    if (!volumesMoved_) return;
    rememberVolumes();
    if (!GoogleCloudSave::instance) return;
    GoogleCloudSave::instance->VolumeSave();
    volumesMoved_ = false;
}

void OptionManager::onApplicationQuit() {
    menuClosed();
}

void OptionManager::rememberVolumes() {
    auto* store = world().system<SettingsStore>();
    if (!store) return;
    const DeviceSettings& now = store->settings();
    const std::optional<float> values[] = {
        BGMVolumeSlider ? std::optional<float>(BGMVolumeSlider->value) : now.musicVolume,
        SFXVolumeSlider ? std::optional<float>(SFXVolumeSlider->value) : now.effectsVolume};
    if (values[0] == now.musicVolume && values[1] == now.effectsVolume) return;
    store->edit().musicVolume = values[0];
    store->edit().effectsVolume = values[1];
    store->saveInBackground();
}

void OptionManager::Shutoffbutton() {
    world().requestQuit();
}

void OptionManager::ToLobby() {
    if (!StageRun::instance) {
        log::warning("OptionManager: no stage is running to return to the lobby from");
        return;
    }
    StageRun::instance->LobbyfromSetting();
}

void OptionManager::Replay() {
    if (OptionBG) OptionBG->setActive(false);
    ButtonClickedNum = 0;
    menuClosed();
    pauseRun();
    if (!StageRun::instance) {
        log::warning("OptionManager: no stage is running to replay");
        return;
    }
    StageRun::instance->Replay();
}

void OptionManager::SetBGMVolume(float volume) {
    setMixerVolume(audioBGMMixer, volume);
    heard_[0] = true;
    volumesMoved_ = true;
}

void OptionManager::SetSFXVolume(float volume) {
    setMixerVolume(audioSFXMixer, volume);
    heard_[1] = true;
    volumesMoved_ = true;
}

void OptionManager::setMixerVolume(const std::string& mixer, float volume) {
    if (auto* audio = world().system<AudioSystem>()) audio->setFloat(mixer, "volume", volume);
}

float OptionManager::cloudVolume(int slider) const {
    const Slider* s = slider == 0 ? BGMVolumeSlider : SFXVolumeSlider;
    return s ? s->value : 0.0f;
}

void OptionManager::setCloudVolume(int index, float value) {
    // A loaded volume is what the cloud holds already: nothing to write back for it.
    const bool moved = volumesMoved_;
    if (Slider* s = slider(index)) {
        if (std::fabs(value - kOldBottomDb) < 0.005f) value = s->minValue;
        s->SetValue(value);
    }
    volumesMoved_ = moved;
    rememberVolumes();
}

void OptionManager::cloudVolumeAnswered(int index) {
    if (index < 0 || index > 1 || heard_[index]) return;
    // No number came (a new player, an unreadable file, no answer): the slider's value is it.
    heard_[index] = true;
    if (Slider* s = slider(index))
        setMixerVolume(index == 0 ? audioBGMMixer : audioSFXMixer, s->value);
}

}  // namespace vesper
