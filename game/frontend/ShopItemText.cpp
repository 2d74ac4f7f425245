/*
 * Rebuilds the line each frame from the shop's selected code, looked up through shopItem, and
 * hands it to the Text found on the same object in awake.
 */
#include "game/frontend/ShopItemText.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/frontend/ShopScript.h"

namespace vesper {

void ShopItemText::reflect(TypeBuilder<ShopItemText>& t) {
    t.field("shop", &ShopItemText::shop);
}

void ShopItemText::awake() {
    text_ = getComponent<Text>();
    if (!text_) log::error("ShopItemText on '" + gameObject().path() + "': the object has no Text");
    line_.reserve(48);
}

void ShopItemText::update() {
    if (!text_ || !shop) return;
    const ShopItem* item = shopItem(shop->currentselected);
    // A code that matches no item, such as the initial 0, leaves the previous text standing.
    if (!item) return;
    line_.assign(item->name);
    line_.append(" for ");
    line_.append(formatInt(item->price, world().culture()));
    line_.append(" crystals");
    text_->setText(line_);
}

}  // namespace vesper
