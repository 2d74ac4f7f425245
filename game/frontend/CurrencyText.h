#pragma once
// A screen's gold or crystal count: every frame its text shows the store's amount as a plain
// integer (1250, never 1,250), so a purchase, a reward or a cloud load shows in the next frame.
#include <span>

#include "engine/scene/Component.h"
#include "engine/ui/NamedEnum.h"

namespace vesper {

class Text;

class CurrencyText : public Component {
public:
    enum class Currency { Gold, Crystal };

    Currency currency = Currency::Gold;

    void awake() override;
    void update() override;
    static void reflect(TypeBuilder<CurrencyText>& t);

private:
    Text* text_ = nullptr;
};

std::span<const char* const> names(CurrencyText::Currency);
template <>
struct FieldTraits<CurrencyText::Currency> : NamedEnumTraits<CurrencyText::Currency> {};

}  // namespace vesper
