/*
 * Overwrites the size and offset of the object's box collider once, at awake.
 */
#include "game/hazards/ZoneSize.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/GameObject.h"

namespace vesper {

void ZoneSize::reflect(TypeBuilder<ZoneSize>& t) {
    t.field("width", &ZoneSize::width)
        .field("height", &ZoneSize::height)
        .field("offsetX", &ZoneSize::offsetX)
        .field("offsetY", &ZoneSize::offsetY);
}

void ZoneSize::awake() {
    auto* box = getComponent<BoxCollider2D>();
    if (!box) return;
    Vec2 size = box->size;
    if (width > 0) size.x = width;
    if (height > 0) size.y = height;
    box->setSize(size);
    // One nonzero offset replaces both axes: offsetX = 3 with offsetY = 0 also sets the collider's
    // y offset to 0.
    if (offsetX != 0 || offsetY != 0) box->setOffset({offsetX, offsetY});
}

}  // namespace vesper
