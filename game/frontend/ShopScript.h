#pragma once
// The lobby's shop: crystals buy the four dash colours and three packs of gold. An item button
// selects its item and opens the confirmation box; BUY pays, hands the item over, closes the box
// and saves the shop's values. Without enough crystals a notice shows for 2 s instead; so it does,
// saying which, while the crystals, the gold a pack pays or the colours did not load. A colour
// once owned can no longer be selected.
#include "engine/scene/Component.h"

namespace vesper {

class Button;

/// One thing the shop sells, by the code its button passes.
struct ShopItem {
    int code;
    int price;         ///< crystals
    int colour;        ///< 1 red, 2 green, 3 yellow, 4 RGB; 0 for a gold pack
    int gold;          ///< gold in a pack; 0 for a colour
    const char* name;  ///< as the confirmation box names it
};

/// The item of a code (1 ... 4 colours, 100, 650 and 1750 gold packs); null for any other.
const ShopItem* shopItem(int code);

class ShopScript : public Component {
public:
    GameObject* ConfirmBox = nullptr;  ///< confirmation box of the selected item
    GameObject* WarningBox = nullptr;  ///< the notice shown when the crystals do not suffice
    int currentselected = 0;           ///< code of the selected item; 0 matches none
    Button* DashRed = nullptr;         ///< item buttons of the colours
    Button* DashGreen = nullptr;
    Button* DashYellow = nullptr;
    Button* DashRGB = nullptr;

    void CurrentItem(int item);
    /// BUY: pays for the selected item, hands it over, closes the box and saves; shows the notice
    /// instead when the crystals do not suffice; an owned colour or an unknown code does nothing.
    void ConfirmBoxOpen();
    /// Shows the notice, and hides it 2 s later.
    Routine WarningBoxOpen();
    /// Shows the notice with `text` ("Not enough crystals", or why the purchase cannot be made).
    void showNotice(const char* text);

    void update() override;
    static void reflect(TypeBuilder<ShopScript>& t);
};

}  // namespace vesper
