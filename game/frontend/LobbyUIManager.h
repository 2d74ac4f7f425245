#pragma once
// The lobby's screens: the main canvas shown while the hero walks the hub, the portal menu and
// the three screens it opens (stage selection, mastery, shop), the on-screen movement controls,
// and the gold and crystal counts, refreshed every frame so a change shows in the next one.
// The latest lobby's manager is the instance; nothing of it outlives its scene.
#include "engine/scene/Component.h"

namespace vesper {

class Canvas;
class Text;

class LobbyUIManager : public Component {
public:
    static inline InstanceSlot<LobbyUIManager> instance;

    Canvas* UI = nullptr;                 ///< shown while the hero walks
    Canvas* GameStartPortalUI = nullptr;  ///< the portal menu
    Canvas* StageChooseUI = nullptr;
    Canvas* MasteryUI = nullptr;
    Canvas* ShopUI = nullptr;
    GameObject* Controller = nullptr;  ///< the on-screen movement controls
    bool OtherUIOpened = false;        ///< one of the three screens is open
    bool Lobby = true;                 ///< cleared by the stage start just before it leaves
    Text* GoldAmount = nullptr;
    Text* GoldAmountMastery = nullptr;
    Text* CrystalAmount = nullptr;
    GameObject* Hero = nullptr;    ///< the lobby's hero: back from a stage it stands by the portal
    GameObject* Portal = nullptr;  ///< the portal to the stages
    float returnOffsetX = -2.0f;   ///< world units from the portal the hero comes back to

    /// The portal's start button: refused while a screen is open.
    void OpenGameStartPortalUI();
    void ClickedStageChoose();
    void ClickedMastery();
    void ClickedShop();
    /// A screen's back control: to the portal menu.
    void BackToMenu();
    /// The portal menu's close control: back to walking. Leaves the shop canvas as it is.
    void CloseUIs();

    /// The portal menu or one of its screens is shown now.
    bool screensOpen() const;
    /// Whether one was shown at the end of the last frame. A screen that Escape closed this frame
    /// still counts, so the same press does not also open the options menu.
    bool screensOpenLastFrame() const { return screensOpenLastFrame_; }

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;
    static void reflect(TypeBuilder<LobbyUIManager>& t);

private:
    char number_[24] = "";
    bool screensOpenLastFrame_ = false;
};

}  // namespace vesper
