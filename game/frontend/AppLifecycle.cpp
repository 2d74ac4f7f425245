#include "game/frontend/AppLifecycle.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/settings/DeviceSettings.h"
#include "game/frontend/OptionManager.h"
#include "game/player/StageRun.h"
#include "services/gameservices/GameServices.h"

namespace vesper {

void AppLifecycle::beginFrame() {
    for (AppEvent e : world().input().appEvents()) {
        if (e == AppEvent::FocusLost || e == AppEvent::Background)
            goneAway();
        else
            cameBack();
    }
}

void AppLifecycle::goneAway() {
    ++timesAway_;
    // A run in a stage waits behind the menu, whatever was on screen: the countdown, the run,
    // the end sequence. It goes on only when the player closes the menu.
    OptionManager* menu = OptionManager::instance;
    if (menu && menu->Ingame && StageRun::instance && menu->ButtonClickedNum == 0)
        menu->OptionButtonClicked();
    if (auto* audio = world().system<AudioSystem>()) audio->setOutputPaused(true);
    // What is not on disk yet may never be: the platform can end an app in the background.
    if (auto* settings = world().system<SettingsStore>()) {
        settings->finishWrites();
        settings->logWriteErrors();
    }
    if (GameServices* services = gameServices(world()); services && !services->flush(kFlushSeconds))
        log::warning("game service: saved games still being written as the app went away");
    log::info("app: away (the run waits behind the menu)");
}

void AppLifecycle::cameBack() {
    if (auto* audio = world().system<AudioSystem>(); audio && audio->outputPaused()) {
        audio->setOutputPaused(false);
        log::info("app: back");
    }
}

}  // namespace vesper
