#pragma once
// A page of the options menu shown in place of its options page (CREDITS): Open hides the options
// page and shows this one, Back (its BACK button, Escape, gamepad B through its focus group) puts
// the options page back. Closing the menu closes the page too, so the menu always opens on its
// options page.
#include "engine/scene/Component.h"

namespace vesper {

class MenuPage : public Component {
public:
    static void reflect(TypeBuilder<MenuPage>& t);

    GameObject* optionsPanel = nullptr;  ///< the options page, hidden while this page shows

    void Open();
    void Back();
};

}  // namespace vesper
