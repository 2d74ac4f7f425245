/*
 * Stores a new box size and has the base class refresh the shape.
 */
#include "engine/physics/BoxCollider2D.h"

namespace vesper {

void BoxCollider2D::reflect(TypeBuilder<BoxCollider2D>& t) {
    t.field("size", &BoxCollider2D::size);
}

void BoxCollider2D::setSize(Vec2 s) {
    size = s;
    refreshShape();
}

}  // namespace vesper
