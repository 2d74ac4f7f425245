#pragma once
// A car honks once at a hero standing in its way: ahead of its bumper by less than `reach` and
// level with it, during a live run. It honks again only after the hero has left that stretch.
#include "engine/scene/Component.h"

namespace vesper {

class AudioSource;
class CarMoveForward;

class CarHorn : public Component {
public:
    static void reflect(TypeBuilder<CarHorn>& t);

    AudioSource* horn = nullptr;
    float reach = 3;          ///< world units ahead of the bumper
    float halfLength = 1.9f;  ///< world units from the car's middle to its bumper

    /// Honks so far.
    int honks() const { return honks_; }

    void awake() override;
    void update() override;

private:
    CarMoveForward* car_ = nullptr;
    bool inWay_ = false;
    int honks_ = 0;
};

}  // namespace vesper
