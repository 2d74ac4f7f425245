/*
 * Sells the items of a fixed table against the shared data store. CurrentItem records a code, and
 * ConfirmBoxOpen looks it up, checks the purchase, changes the store and then asks for a save,
 * while update disables the buttons of owned colours. A refusal with a reason goes through
 * showNotice, which writes the text and starts the routine that shows the box and hides it again.
 */
#include "game/frontend/ShopScript.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/Currency.h"
#include "game/data/DataSaver.h"
#include "game/data/GoogleCloudSave.h"

namespace vesper {

namespace {

// Each row has either a colour or an amount of gold, never both: a purchase hands over only one of
// them.
constexpr ShopItem kItems[] = {
    {1, 30, 1, 0, "Red dash"},         {2, 30, 2, 0, "Green dash"},   {3, 30, 3, 0, "Yellow dash"},
    {4, 60, 4, 0, "RGB dash"},         {100, 10, 0, 100, "100 gold"}, {650, 60, 0, 650, "650 gold"},
    {1750, 150, 0, 1750, "1750 gold"},
};

// Null for colour 0, which is how ConfirmBoxOpen tells a gold pack from a colour.
int* purchasedFlag(DataSaver& store, int colour) {
    switch (colour) {
        case 1:
            return &store.DashColorRPurchased;
        case 2:
            return &store.DashColorGPurchased;
        case 3:
            return &store.DashColorYPurchased;
        case 4:
            return &store.DashColorRGBPurchased;
        default:
            return nullptr;
    }
}

// Indexed by colour minus 1, so the order must follow the colour numbers in ShopItem.
constexpr const char* kColourFiles[] = {"DashRed", "DashGreen", "DashYellow", "DashRGB"};

}  // namespace

const ShopItem* shopItem(int code) {
    for (const ShopItem& item : kItems)
        if (item.code == code) return &item;
    return nullptr;
}

void ShopScript::reflect(TypeBuilder<ShopScript>& t) {
    t.field("ConfirmBox", &ShopScript::ConfirmBox)
        .field("WarningBox", &ShopScript::WarningBox)
        .field("currentselected", &ShopScript::currentselected)
        .field("DashRed", &ShopScript::DashRed)
        .field("DashGreen", &ShopScript::DashGreen)
        .field("DashYellow", &ShopScript::DashYellow)
        .field("DashRGB", &ShopScript::DashRGB)
        .op("CurrentItem", &ShopScript::CurrentItem)
        .op("ConfirmBoxOpen", &ShopScript::ConfirmBoxOpen)
        .routine("WarningBoxOpen", &ShopScript::WarningBoxOpen);
}

void ShopScript::update() {
    DataSaver* store = DataSaver::instance;
    if (!store) return;
    Button* buttons[] = {DashRed, DashGreen, DashYellow, DashRGB};
    // The flag is read without a null check, so the loop must stay within the colours
    // purchasedFlag knows.
    for (int colour = 1; colour <= 4; ++colour)
        if (buttons[colour - 1] && *purchasedFlag(*store, colour) == 1)
            buttons[colour - 1]->interactable = false;
}

void ShopScript::CurrentItem(int item) {
    currentselected = item;
}

void ShopScript::ConfirmBoxOpen() {
    DataSaver* store = DataSaver::instance;
    const ShopItem* item = shopItem(currentselected);
    if (!store || !item) return;
    int* owned = purchasedFlag(*store, item->colour);
    if (owned && *owned != 0) return;
    // While a value the purchase spends or pays did not load, the stored one is unknown: paying
    // from the starting value (or saving without it) would lose what the player has.
    const char* unknown = cloudValueUnknown(world(), "Crystal")          ? "Crystals not loaded"
                          : !owned && cloudValueUnknown(world(), "Gold") ? "Gold not loaded"
                          : owned && cloudValueUnknown(world(), kColourFiles[item->colour - 1])
                              ? "Colours not loaded"
                              : nullptr;
    // Only the first unknown value is named, crystals before the rest. Gold matters only to a
    // pack, the colour's flag only to a colour.
    if (unknown) {
        showNotice(unknown);
        return;
    }
    if (store->Crystal < item->price) {
        showNotice("Not enough crystals");
        return;
    }
    // The store is first changed here, after the last check, so a refusal costs nothing. With 100
    // crystals, code 4 leaves 40 and sets the RGB flag.
    store->Crystal -= item->price;
    if (owned)
        *owned = 1;
    else
        addCurrency(store->Gold, item->gold);
    if (ConfirmBox) ConfirmBox->setActive(false);
    if (GoogleCloudSave::instance) GoogleCloudSave::instance->ShopSave();
}

void ShopScript::showNotice(const char* text) {
    if (WarningBox)
        if (GameObject* line = WarningBox->findChild("Notice/Text"))
            if (Text* t = line->getComponent<Text>()) t->setText(text);
    // The name must match the routine registered in reflect.
    startRoutine("WarningBoxOpen");
}

Routine ShopScript::WarningBoxOpen() {
    if (WarningBox) WarningBox->setActive(true);
    co_await wait(2.0f);
    if (WarningBox) WarningBox->setActive(false);
}

}  // namespace vesper
