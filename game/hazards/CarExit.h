#pragma once
// Where traffic leaves the stage, hidden inside a tunnel mouth: a car whose body drives into this
// trigger zone is switched off, so it never floats on over a gap or into the hero's way.
#include "engine/scene/Component.h"

namespace vesper {

class CarExit : public Component {
public:
    static void reflect(TypeBuilder<CarExit>& t);

    /// Cars switched off here since the scene began.
    int carsTaken() const { return taken_; }

    void onTriggerEnter(Collider2D& other) override;

private:
    int taken_ = 0;
};

}  // namespace vesper
