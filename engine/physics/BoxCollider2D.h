#pragma once
// A box collider: `size` in the object's local space, centred on `offset`, scaled by the object.
#include "engine/physics/Collider2D.h"

namespace vesper {

class BoxCollider2D : public Collider2D {
public:
    static void reflect(TypeBuilder<BoxCollider2D>& t);

    Vec2 size{1, 1};  ///< world units before scale

    /// Resizes at once; the body stays where it is.
    void setSize(Vec2 s);
    Vec2 shapeSize() const override { return size; }
};

}  // namespace vesper
