#pragma once
// Base of the 2D colliders. A collider belongs to the body of the nearest Rigidbody2D on its
// object or an ancestor; with none above it, it is a static collider of its own. Triggers collide
// with nothing and report enter / leave to the components of their object and of their body's
// object (and so do the colliders they touch). One-way colliders are solid only for bodies
// coming from above (along the collider's up).
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class b2Body;
class b2Fixture;

namespace vesper {

class PhysicsWorld;
class Rigidbody2D;

/// Axis-aligned world bounds of a collider.
struct Bounds2D {
    Vec2 center;
    Vec2 size;
    Vec2 min() const { return center - size * 0.5f; }
    Vec2 max() const { return center + size * 0.5f; }
};

class Collider2D : public Component {
public:
    static void reflect(TypeBuilder<Collider2D>& t);

    // Editor fields; changes made directly take effect at the next physics step, the setters at
    // once.
    bool isTrigger = false;
    Vec2 offset{};  ///< centre of the shape in the object's local space, world units
    bool oneWay = false;

    void setTrigger(bool trigger);
    void setOffset(Vec2 o);
    void setOneWay(bool on);

    /// True while this collider touches (solid contact or trigger overlap) a collider on `mask`.
    bool isTouchingLayers(LayerMask mask) const;
    /// World bounds of the shape (exact, without the contact skin).
    Bounds2D bounds() const;
    /// The body this collider is part of; null for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    /// Order in which colliders first joined the physics world; breaks ties in queries.
    uint32_t physicsId() const { return id_; }
    /// Size of the shape in the object's local space.
    virtual Vec2 shapeSize() const = 0;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    /// Rebuilds the shape now (after a setter changed it).
    void refreshShape();

private:
    friend class PhysicsWorld;
    struct Built {
        Vec2 center, half;  // in the body's space
        float angle = 0;    // radians, relative to the body
        bool trigger = false, oneWay = false;
        int layer = 0;
        Vec2 size, offset;  // the editor values the shape was built from
        uint32_t version = 0;
    };
    PhysicsWorld* physics_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;  // static body of a collider with no rigidbody above
    Rigidbody2D* attached_ = nullptr;
    uint32_t id_ = 0;  // registration order: orders pairs and messages
    bool registered_ = false;
    bool refusedOutside_ = false;  // its box lay outside the world: built without a fixture
    Built built_;
};

}  // namespace vesper
