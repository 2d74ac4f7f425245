/*
 * Ties a collider's life cycle to the physics world: awake looks the world up, enabling adds the
 * collider, disabling or destroying removes it. Setters write their field before refreshing, since
 * the refresh is handed only the collider itself. While the collider is unregistered the refresh
 * does nothing and the value just stays in the field.
 */
#include "engine/physics/Collider2D.h"

#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"

namespace vesper {

void Collider2D::reflect(TypeBuilder<Collider2D>& t) {
    t.field("isTrigger", &Collider2D::isTrigger)
        .field("offset", &Collider2D::offset)
        .field("oneWay", &Collider2D::oneWay);
}

void Collider2D::awake() {
    physics_ = world().system<PhysicsWorld>();
}

void Collider2D::onEnable() {
    if (physics_) physics_->addCollider(*this);
}

void Collider2D::onDisable() {
    if (physics_) physics_->removeCollider(*this);
}

void Collider2D::onDestroy() {
    if (physics_) physics_->removeCollider(*this);
}

void Collider2D::setTrigger(bool trigger) {
    isTrigger = trigger;
    refreshShape();
}

void Collider2D::setOffset(Vec2 o) {
    offset = o;
    refreshShape();
}

void Collider2D::setOneWay(bool on) {
    oneWay = on;
    refreshShape();
}

void Collider2D::refreshShape() {
    if (physics_ && registered_) physics_->refreshCollider(*this);
}

bool Collider2D::isTouchingLayers(LayerMask mask) const {
    return physics_ && registered_ && physics_->isTouchingLayers(*this, mask);
}

Bounds2D Collider2D::bounds() const {
    const Mat4 m = transform().localToWorld();
    const Vec2 h = shapeSize() * 0.5f;
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of i picks the x side and bit 1 the y side, so i = 1 is right, bottom. All four
        // corners are needed because of rotation: a 2 by 2 box turned 45 degrees has bounds of
        // about 2.83 by 2.83.
        const Vec3 corner{offset.x + (i & 1 ? h.x : -h.x), offset.y + (i & 2 ? h.y : -h.y), 0};
        const Vec3 w = m.transformPoint(corner);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    return {(lo + hi) * 0.5f, hi - lo};
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // Once registered, the stored body is the answer, even when null; the walk up the parents
    // serves only unregistered colliders.
    if (registered_) return attached_;
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (Rigidbody2D* rb = o->getComponent<Rigidbody2D>(); rb && rb->isActiveAndEnabled())
            return rb;
    return nullptr;
}

}  // namespace vesper
