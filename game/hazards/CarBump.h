#pragma once
// A car that runs into the hero pushes it back with a thud and a puff where they meet: once per
// meeting, again only after they have parted.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vesper {

class AudioSource;
class Collider2D;

class CarBump : public Component {
public:
    static void reflect(TypeBuilder<CarBump>& t);

    AudioSource* sound = nullptr;  ///< the thud
    Component* effect = nullptr;   ///< a particle burst, moved to where the two meet
    LayerMask heroLayers;          ///< what counts as the hero

    /// Bumps so far.
    int bumps() const { return bumps_; }

    void awake() override;
    void update() override;

private:
    Collider2D* body_ = nullptr;
    bool touching_ = false;
    int bumps_ = 0;
};

}  // namespace vesper
