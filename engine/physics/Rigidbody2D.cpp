/*
 * Keeps the body's settings in component fields and passes changes on to Box2D while a body
 * exists. Enabling hands the component to the physics world, and disabling or destroying takes it
 * out again. Velocity and position are read live from the body, or from the stored field and the
 * transform when there is none.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace vesper {

void Rigidbody2D::reflect(TypeBuilder<Rigidbody2D>& t) {
    t.field("bodyType", &Rigidbody2D::bodyType_)
        .field("gravityScale", &Rigidbody2D::gravityScale_)
        .field("fixedRotation", &Rigidbody2D::fixedRotation_)
        .field("velocity", &Rigidbody2D::velocity_)
        .field("material", &Rigidbody2D::material_);
}

void Rigidbody2D::awake() {
    physics_ = world().system<PhysicsWorld>();
}

void Rigidbody2D::onEnable() {
    if (physics_) physics_->addBody(*this);
}

void Rigidbody2D::onDisable() {
    if (physics_) physics_->removeBody(*this);
}

void Rigidbody2D::onDestroy() {
    if (physics_) physics_->removeBody(*this);
}

void Rigidbody2D::setBodyType(BodyType type) {
    bodyType_ = type;
    if (body_) physics_->applyBodySettings(*this);
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 v) {
    // Both copies are written, so a state dump taken before the next step already shows the new
    // velocity.
    velocity_ = v;
    if (body_) body_->SetLinearVelocity({v.x, v.y});
}

void Rigidbody2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::setFixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    if (body_) physics_->applyBodySettings(*this);
}

void Rigidbody2D::setMaterial(const AssetRef<PhysicsMaterial2D>& m) {
    if (m.asset == material_.asset) return;
    material_.asset = m.asset;
    material_.ref = m.ref;  // reuses the text's storage once it has grown to the longest name
    if (body_) physics_->applyMaterial(*this);
}

Vec2 Rigidbody2D::position() const {
    if (!body_) return transform().position().xy();
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

Vec2 Rigidbody2D::drawOffset() const {
    // A version mismatch means code moved the transform after the step, so blending from the old
    // pose would draw it in the wrong place.
    if (!body_ || transform().version() != syncedVersion_) return {};
    const float f = time().stepFraction;
    // The transform already stands at stepTo_, hence the subtraction: from x = 2 to x = 3 at
    // fraction 0.25 gives 2.25 - 3 = -0.75.
    return lerp(stepFrom_, stepTo_, f) - stepTo_;
}

Vec2 drawOffsetOf(const GameObject& o) {
    const Rigidbody2D* rb = o.getComponentInParent<Rigidbody2D>();
    return rb && rb->enabled() ? rb->drawOffset() : Vec2{};
}

}  // namespace vesper
