#pragma once
// The login scene's controller. Once before the first frame it sets the target frame rate to the
// display's refresh rate, starts the sign-in and lifts the screen fade. Every frame it shows the
// connection state; the first frame after a successful sign-in it starts StartGame, which loads
// the lobby 4 s later. A failed sign-in changes nothing: StartTest is the other way on.
#include <string>

#include "engine/scene/Component.h"

namespace vesper {

class Text;

class LoginManager : public Component {
public:
    std::string log;              ///< declared; nothing reads or writes it
    bool login = false;           ///< the sign-in reported success
    Text* MessageText = nullptr;  ///< the status line

    /// Waits 4 s, then loads build index 1 (the lobby).
    Routine StartGame();
    /// Starts StartGame without a sign-in (the login screen's "PLAY OFFLINE" control).
    void StartTest();

    void start() override;
    void update() override;
    static void reflect(TypeBuilder<LoginManager>& t);

private:
    void OnSignIn(bool success);

    bool gameStarted_ = false;  // StartGame was started for the sign-in
};

}  // namespace vesper
