#pragma once
// A 2D rigid body on Box2D. Its object's transform follows the body after every physics step;
// moving the transform from code teleports the body there (velocity kept). Colliders on the
// object and on children without a body of their own are its shapes.
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/data/Assets.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/scene/Component.h"

class b2Body;

namespace vesper {

class PhysicsWorld;

enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody2D : public Component {
public:
    static void reflect(TypeBuilder<Rigidbody2D>& t);

    BodyType bodyType() const { return bodyType_; }
    void setBodyType(BodyType type);
    /// World units per second; live from the simulation.
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    bool fixedRotation() const { return fixedRotation_; }
    void setFixedRotation(bool fixed);
    const AssetRef<PhysicsMaterial2D>& material() const { return material_; }
    /// Cheap when the material is already the current one, so it may be called every frame.
    void setMaterial(const AssetRef<PhysicsMaterial2D>& m);
    /// Friction and bounciness in effect for this body's colliders.
    const PhysicsMaterial2D& effectiveMaterial() const {
        return material_.asset ? *material_.asset : kDefaultPhysicsMaterial;
    }
    /// World position of the body (the object's position after the last step or teleport).
    Vec2 position() const;
    /// Where drawing shows the body, relative to its transform: between its last two physics
    /// poses by the frame's step fraction, so that motion looks even when frames and physics
    /// steps do not line up. Zero once code has moved the transform since the step.
    Vec2 drawOffset() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    BodyType bodyType_ = BodyType::Dynamic;
    float gravityScale_ = 1.0f;
    bool fixedRotation_ = false;
    Vec2 velocity_{};  // shown in the state dump; written back after every step
    AssetRef<PhysicsMaterial2D> material_;

    PhysicsWorld* physics_ = nullptr;
    b2Body* body_ = nullptr;
    uint32_t syncedVersion_ = 0;  // transform version the body last agreed with
    Vec2 stepFrom_{}, stepTo_{};  // world positions before and after the last physics step
    bool leaving_ = false;        // being disabled: colliders look past it for a body
};

/// Drawing offset of an object: that of the nearest body on it or above it (zero without one).
Vec2 drawOffsetOf(const GameObject& o);

}  // namespace vesper
