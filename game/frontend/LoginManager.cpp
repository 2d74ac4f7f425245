/*
 * Takes the player from the login scene to the lobby. start sets the frame rate, requests the
 * sign-in and lifts the fade; the sign-in's callback does no more than set the login flag. update
 * reads that flag to choose the message and to start the StartGame routine, which waits and then
 * loads the lobby. StartTest starts the same routine directly, with no sign-in needed.
 */
#include "game/frontend/LoginManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/frontend/FadeInOutManager.h"
#include "services/gameservices/GameServices.h"

namespace vesper {

namespace {
constexpr const char* kConnecting = "Connecting To Google Play";
constexpr const char* kSignedIn = "Successfully Logged in Google Play";
constexpr Color kSignedInColor{0.13725491f, 1, 0, 1};  // (35, 255, 0)
constexpr int kFallbackFrameRate = 60;                 // where the display reports no refresh rate
constexpr float kLobbyDelay = 4.0f;                    // seconds from the sign-in to the lobby
constexpr int kLobbyIndex = 1;
}  // namespace

void LoginManager::reflect(TypeBuilder<LoginManager>& t) {
    t.field("log", &LoginManager::log)
        .field("login", &LoginManager::login)
        .field("MessageText", &LoginManager::MessageText)
        .op("StartTest", &LoginManager::StartTest)
        .routine("StartGame", &LoginManager::StartGame);
}

void LoginManager::start() {
    // A display reporting 144 gives a target of 144; one reporting 0 or less gives the fallback of
    // 60.
    const int refresh = time().refreshRate;
    world().mutableTime().targetFrameRate = refresh > 0 ? refresh : kFallbackFrameRate;

    if (GameServices* services = gameServices(world())) {
        // The sign-in may report after this scene is gone.
        services->SignIn([self = Handle<LoginManager>(this)](bool success, const std::string&) {
            if (LoginManager* login = self.get()) login->OnSignIn(success);
        });
    } else {
        log::warning("LoginManager: no game service to sign in with");
    }

    if (FadeInOutManager::instance)
        FadeInOutManager::instance->FadeOut();
    else
        log::warning("LoginManager: no screen fade to lift");
}

void LoginManager::OnSignIn(bool success) {
    login = success;
}

void LoginManager::update() {
    if (!login) {
        if (MessageText) MessageText->setText(kConnecting);
        return;
    }
    if (MessageText) {
        MessageText->setText(kSignedIn);
        MessageText->color = kSignedInColor;
    }
    // login stays true after the sign-in, so this branch is reached again on later frames; the
    // flag keeps them from starting further routines.
    if (!gameStarted_) {
        gameStarted_ = true;
        startRoutine("StartGame");
    }
}

Routine LoginManager::StartGame() {
    // The wait suspends only this routine, so update goes on running and the signed-in message can
    // be read meanwhile.
    co_await wait(kLobbyDelay);
    world().scenes().load(kLobbyIndex);
}

void LoginManager::StartTest() {
    startRoutine("StartGame");
}

}  // namespace vesper
