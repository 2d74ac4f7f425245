#pragma once
// Sizes the box collider on its object from two numbers, so that a map object's properties can
// shape a zone (a turret's range, a tutorial zone) without editing the prefab:
// "Range:ZoneSize.width" = 12. Applied when the object wakes; 0 keeps the prefab's value.
#include "engine/scene/Component.h"

namespace vesper {

class ZoneSize : public Component {
public:
    static void reflect(TypeBuilder<ZoneSize>& t);

    float width = 0;    ///< world units
    float height = 0;   ///< world units
    float offsetX = 0;  ///< centre of the box from the object, world units
    float offsetY = 0;

    void awake() override;
};

}  // namespace vesper
