/*
 * Swaps this page and the options panel by turning the outgoing object off before the incoming one
 * on; without a panel, only the page itself switches.
 */
#include "game/frontend/MenuPage.h"

#include "engine/scene/GameObject.h"

namespace vesper {

void MenuPage::reflect(TypeBuilder<MenuPage>& t) {
    t.field("optionsPanel", &MenuPage::optionsPanel)
        .op("Open", &MenuPage::Open)
        .op("Back", &MenuPage::Back);
}

void MenuPage::Open() {
    if (optionsPanel) optionsPanel->setActive(false);
    gameObject().setActive(true);
}

void MenuPage::Back() {
    gameObject().setActive(false);
    if (optionsPanel) optionsPanel->setActive(true);
}

}  // namespace vesper
