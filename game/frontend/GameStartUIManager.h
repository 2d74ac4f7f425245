#pragma once
// The load gate on the portal menu: its three buttons can be pressed only once the player's data
// has been loaded, and the notice shows until then. Checked every frame.
#include "engine/scene/Component.h"

namespace vesper {

class Button;

class GameStartUIManager : public Component {
public:
    Button* ShopButton = nullptr;
    Button* GameStartButton = nullptr;  ///< opens stage selection
    Button* MasteryButton = nullptr;
    GameObject* WarningBox = nullptr;  ///< "Loading your data..."

    void update() override;
    static void reflect(TypeBuilder<GameStartUIManager>& t);
};

}  // namespace vesper
