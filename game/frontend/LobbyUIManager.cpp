/*
 * Moves the lobby between walking, the portal menu and its three screens by enabling and disabling
 * canvases, and copies the gold and crystal counts from the data store into their texts.
 * OpenGameStartPortalUI leads from walking to the menu, a Clicked method from there to one screen,
 * BackToMenu back to the menu and CloseUIs back to walking. The Clicked methods set OtherUIOpened
 * and the two ways back clear it; while it is set, the portal menu cannot be opened anew.
 */
#include "game/frontend/LobbyUIManager.h"

#include "engine/scene/SceneManager.h"

#include "engine/core/NumberText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/data/DataSaver.h"

namespace vesper {

namespace {
// A canvas field may be unset; skipping it lets the other steps of a screen change still run.
void show(Canvas* c, bool on) {
    if (c) c->setEnabled(on);
}
}  // namespace

void LobbyUIManager::reflect(TypeBuilder<LobbyUIManager>& t) {
    t.field("UI", &LobbyUIManager::UI)
        .field("GameStartPortalUI", &LobbyUIManager::GameStartPortalUI)
        .field("StageChooseUI", &LobbyUIManager::StageChooseUI)
        .field("MasteryUI", &LobbyUIManager::MasteryUI)
        .field("ShopUI", &LobbyUIManager::ShopUI)
        .field("Controller", &LobbyUIManager::Controller)
        .field("OtherUIOpened", &LobbyUIManager::OtherUIOpened)
        .field("Lobby", &LobbyUIManager::Lobby)
        .field("GoldAmount", &LobbyUIManager::GoldAmount)
        .field("GoldAmountMastery", &LobbyUIManager::GoldAmountMastery)
        .field("CrystalAmount", &LobbyUIManager::CrystalAmount)
        .field("Hero", &LobbyUIManager::Hero)
        .field("Portal", &LobbyUIManager::Portal)
        .field("returnOffsetX", &LobbyUIManager::returnOffsetX)
        .op("OpenGameStartPortalUI", &LobbyUIManager::OpenGameStartPortalUI)
        .op("ClickedStageChoose", &LobbyUIManager::ClickedStageChoose)
        .op("ClickedMastery", &LobbyUIManager::ClickedMastery)
        .op("ClickedShop", &LobbyUIManager::ClickedShop)
        .op("BackToMenu", &LobbyUIManager::BackToMenu)
        .op("CloseUIs", &LobbyUIManager::CloseUIs);
}

void LobbyUIManager::awake() {
    instance = this;
}

void LobbyUIManager::start() {
    // Back from a stage the player walks out of the portal they went in by, not from the far end.
    const std::string& from = world().scenes().previousName();
    // Searching from position 0 tests for a prefix only: "Stage2" matches and goes on, while
    // "Login" or an empty name leaves the hero where the scene placed it.
    if (!Hero || !Portal || from.rfind("Stage", 0) != 0) return;
    Vec3 p = Hero->transform().position();
    // Only x changes: a portal at x = 10 with the default offset of -2 puts the hero at x = 8,
    // with height and depth kept.
    p.x = Portal->transform().position().x + returnOffsetX;
    Hero->transform().setPosition(p);  // the body follows its transform; the camera snaps to it
}

void LobbyUIManager::onDestroy() {
    instance.clearIf(this);
}

void LobbyUIManager::update() {
    const DataSaver* store = DataSaver::instance;
    if (!store) return;
    const NumberCulture& culture = world().culture();
    // One buffer serves both currencies, so both gold texts have to be set before the crystals
    // overwrite it.
    formatIntTo(number_, sizeof number_, store->Gold, culture);
    if (GoldAmount) GoldAmount->setText(number_);
    if (GoldAmountMastery) GoldAmountMastery->setText(number_);
    formatIntTo(number_, sizeof number_, store->Crystal, culture);
    if (CrystalAmount) CrystalAmount->setText(number_);
}

void LobbyUIManager::lateUpdate() {
    // A stored copy is needed because screensOpen() reads the canvases as they are now and would
    // miss a screen closed earlier in the same frame.
    screensOpenLastFrame_ = screensOpen();
}

bool LobbyUIManager::screensOpen() const {
    const auto on = [](const Canvas* c) { return c && c->isShown(); };
    return OtherUIOpened || on(GameStartPortalUI) || on(StageChooseUI) || on(MasteryUI) ||
           on(ShopUI);
}

void LobbyUIManager::OpenGameStartPortalUI() {
    // Without this, a press during an open screen would enable the portal menu along with it.
    if (OtherUIOpened) return;
    show(UI, false);
    // The movement controls stay off through the menu and its screens; BackToMenu does not restore
    // them, CloseUIs does.
    if (Controller) Controller->setActive(false);
    show(GameStartPortalUI, true);
}

void LobbyUIManager::ClickedStageChoose() {
    show(GameStartPortalUI, false);
    show(StageChooseUI, true);
    OtherUIOpened = true;
}

void LobbyUIManager::ClickedMastery() {
    show(GameStartPortalUI, false);
    show(MasteryUI, true);
    OtherUIOpened = true;
}

void LobbyUIManager::ClickedShop() {
    show(GameStartPortalUI, false);
    show(ShopUI, true);
    OtherUIOpened = true;
}

void LobbyUIManager::BackToMenu() {
    // Which screen was open is not recorded, so all three are hidden.
    show(GameStartPortalUI, true);
    show(StageChooseUI, false);
    show(MasteryUI, false);
    show(ShopUI, false);
    OtherUIOpened = false;
}

void LobbyUIManager::CloseUIs() {
    show(UI, true);
    show(GameStartPortalUI, false);
    show(StageChooseUI, false);
    show(MasteryUI, false);
    OtherUIOpened = false;
    if (Controller) Controller->setActive(true);
}

}  // namespace vesper
