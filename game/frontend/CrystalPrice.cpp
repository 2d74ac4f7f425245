/*
 * Recolours a price text every frame from the store's crystal count.
 */
#include "game/frontend/CrystalPrice.h"

#include "engine/ui/Text.h"
#include "game/data/DataSaver.h"

namespace vesper {

void CrystalPrice::reflect(TypeBuilder<CrystalPrice>& t) {
    t.field("price", &CrystalPrice::price);
}

void CrystalPrice::awake() {
    text_ = getComponent<Text>();
    // Read before update first changes the colour, so the original can be put back.
    if (text_) own_ = text_->color;
}

void CrystalPrice::update() {
    const DataSaver* store = DataSaver::instance;
    if (!text_ || !store) return;
    // An exact match is enough: 50 crystals pay a price of 50.
    text_->color = store->Crystal >= price ? own_ : kOutOfReach;
}

}  // namespace vesper
