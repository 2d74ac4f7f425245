#pragma once
// A shop price that shows whether the player can pay it: its text keeps its own colour while the
// crystals reach the price and is dimmed while they do not. Buying still goes the shop's way (a
// price out of reach opens the box, which refuses with its notice); this only shows it first.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vesper {

class Text;

class CrystalPrice : public Component {
public:
    static void reflect(TypeBuilder<CrystalPrice>& t);
    /// Dimmed price colour, the UI's disabled steel.
    static constexpr Color kOutOfReach = Color::rgba8(120, 120, 148, 255);

    int price = 0;  ///< crystals

    void awake() override;
    void update() override;

private:
    Text* text_ = nullptr;
    Color own_{};
};

}  // namespace vesper
