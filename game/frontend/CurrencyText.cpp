/*
 * Copies one amount from the data store into the Text on the same object, which awake looks up
 * once.
 */
#include "game/frontend/CurrencyText.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/data/DataSaver.h"

namespace vesper {

std::span<const char* const> names(CurrencyText::Currency) {
    // Listed in the order of the Currency values: Gold is 0, Crystal is 1.
    static const char* const kNames[] = {"gold", "crystal"};
    return kNames;
}

void CurrencyText::reflect(TypeBuilder<CurrencyText>& t) {
    t.field("currency", &CurrencyText::currency);
}

void CurrencyText::awake() {
    text_ = getComponent<Text>();
    if (!text_) log::error("CurrencyText on '" + gameObject().path() + "': the object has no Text");
}

void CurrencyText::update() {
    const DataSaver* store = DataSaver::instance;
    // Without a store the text keeps what it last showed.
    if (!text_ || !store) return;
    text_->setText(
        formatInt(currency == Currency::Gold ? store->Gold : store->Crystal, world().culture()));
}

}  // namespace vesper
