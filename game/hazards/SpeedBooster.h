#pragma once
// A glowing floor strip: while the hero touches it, and for `duration` seconds after, the hero's
// top running speed is `Speed`; then it goes back to what it was. The strip times the boost; the
// hero keeps its own speed (Player::beginRunSpeedBoost), so strips next to each other hand the
// boost on without losing it.
#include "engine/scene/Component.h"

namespace vesper {

class Collider2D;
class Player;

class SpeedBooster : public Component {
public:
    static void reflect(TypeBuilder<SpeedBooster>& t);

    float Speed = 0;     ///< the hero's top running speed on the strip, world units per second
    float duration = 0;  ///< seconds the boost lasts after the hero leaves

    /// Seconds of boost left: `duration` while the hero is on the strip, counting down after.
    float remaining() const { return remaining_; }
    bool boosting() const { return boosting_; }

    void awake() override;
    void update() override;
    void onDisable() override;

private:
    void end();
    Collider2D* strip_ = nullptr;
    bool boosting_ = false;
    float remaining_ = 0;
};

}  // namespace vesper
