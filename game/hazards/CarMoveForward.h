#pragma once
// A car that drives along its own x axis from the moment the scene loads, easing from standstill
// to moveSpeed over accelerationTime seconds; it ignores the run and the hourglass. A car with a
// kinematic body is driven through its velocity, so the hero standing on its roof rides along;
// without a body the object itself moves. Its wheels turn with the distance covered.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vesper {

class Rigidbody2D;

class CarMoveForward : public Component {
public:
    static void reflect(TypeBuilder<CarMoveForward>& t);

    float moveSpeed = 1;         ///< top speed, world units per second
    float accelerationTime = 1;  ///< seconds from the scene's load to top speed (0: at once)
    std::vector<GameObject*> wheels;
    std::vector<float> wheelRadius;  ///< world units, one per wheel

    /// The way the car drives, a unit vector in the world.
    Vec3 direction() const;

    void awake() override;
    void update() override;

private:
    Rigidbody2D* body_ = nullptr;
};

}  // namespace vesper
