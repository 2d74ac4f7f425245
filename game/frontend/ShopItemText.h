#pragma once
// The shop's confirmation box names what BUY would buy: the selected item and its price in
// crystals ("Red dash for 30"), read from the shop every frame.
#include <string>

#include "engine/scene/Component.h"

namespace vesper {

class ShopScript;
class Text;

class ShopItemText : public Component {
public:
    ShopScript* shop = nullptr;

    void awake() override;
    void update() override;
    static void reflect(TypeBuilder<ShopItemText>& t);

private:
    Text* text_ = nullptr;
    std::string line_;
};

}  // namespace vesper
