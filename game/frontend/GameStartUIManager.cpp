/*
 * Copies DataSaver's Loaded flag onto the portal menu's buttons and notice each frame, so the gate
 * also closes again if the flag drops.
 */
#include "game/frontend/GameStartUIManager.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/data/DataSaver.h"

namespace vesper {

void GameStartUIManager::reflect(TypeBuilder<GameStartUIManager>& t) {
    t.field("ShopButton", &GameStartUIManager::ShopButton)
        .field("GameStartButton", &GameStartUIManager::GameStartButton)
        .field("MasteryButton", &GameStartUIManager::MasteryButton)
        .field("WarningBox", &GameStartUIManager::WarningBox);
}

void GameStartUIManager::update() {
    // With no DataSaver the data counts as not loaded: buttons locked, notice shown.
    const bool loaded = DataSaver::instance && DataSaver::instance->Loaded;
    for (Button* b : {ShopButton, GameStartButton, MasteryButton})
        if (b) b->interactable = loaded;
    if (WarningBox) WarningBox->setActive(!loaded);
}

}  // namespace vesper
