#pragma once
// The world's 2D physics on Box2D, stepped at the fixed step after the components' fixedUpdate:
// bodies moved by code are teleported, Box2D steps, poses and velocities are written back, then
// the trigger enter / leave messages of the step are delivered. Queries (ray, box cast, overlap)
// filter by layer mask, hit triggers as well as solid colliders, and hit at distance 0 when they
// start inside a collider.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/World.h"

class b2Body;
class b2Fixture;
class b2World;

namespace vesper {

class Collider2D;
class Rigidbody2D;
class GameObject;

/// Result of a cast; false when nothing was hit.
struct RaycastHit2D {
    Vec2 point;          ///< where the cast met the collider (the start point when inside)
    Vec2 normal;         ///< surface normal at the hit, facing the cast (-direction when inside)
    float distance = 0;  ///< along the cast, world units
    float fraction = 0;  ///< distance / cast length
    Collider2D* collider = nullptr;
    GameObject* object = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    explicit operator bool() const { return collider != nullptr; }
};

/// Every layer but "Ignore Raycast" (2).
inline constexpr LayerMask kDefaultRaycastLayers{~(1u << 2)};
/// Length used for casts without a limit, world units.
inline constexpr float kUnlimitedCast = 100000.0f;

class PhysicsWorld : public System {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void fixedStep(float dt) override;
    void sceneLoaded() override;
    bool simulates() const override { return true; }

    /// Units per second squared; (0, -9.81) by default.
    Vec2 gravity() const;
    void setGravity(Vec2 g);

    // Queries ----------------------------------------------------------------------------------
    /// First collider on `mask` along the ray from `origin` in `direction` over `distance`.
    RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance = kUnlimitedCast,
                         LayerMask mask = kDefaultRaycastLayers) const;
    /// First collider on `mask` met by a box (centre, size, angle in degrees) moved along
    /// `direction`.
    RaycastHit2D boxcast(Vec2 center, Vec2 size, float angleDeg, Vec2 direction,
                         float distance = kUnlimitedCast,
                         LayerMask mask = kDefaultRaycastLayers) const;
    /// A collider on `mask` overlapping the box; null if none (the first in creation order).
    Collider2D* overlapBox(Vec2 center, Vec2 size, float angleDeg,
                           LayerMask mask = kDefaultRaycastLayers) const;
    /// Every collider on `mask` overlapping the box, in creation order, appended to `out`.
    void overlapBoxAll(Vec2 center, Vec2 size, float angleDeg, LayerMask mask,
                       std::vector<Collider2D*>& out) const;
    /// A collider on `mask` containing the point; null if none.
    Collider2D* overlapPoint(Vec2 point, LayerMask mask = kDefaultRaycastLayers) const;
    /// True while `c` touches a collider on `mask` (solid contact or trigger overlap).
    bool isTouchingLayers(const Collider2D& c, LayerMask mask) const;

    /// A hash of every body's pose and velocity, in creation order; equal runs give equal hashes.
    uint64_t stateHash() const;
    size_t bodyCount() const;  ///< Box2D bodies, the static ones of lone colliders included
    size_t colliderCount() const { return colliders_.size(); }
    /// Seconds spent in steps so far (syncing, Box2D, write-back, trigger pairs; not the
    /// messages to components) and the steps taken, for benchmarks.
    double stepSeconds() const { return stepSeconds_; }
    int64_t stepCount() const { return stepCount_; }

    // Used by the components ---------------------------------------------------------------------
    void addBody(Rigidbody2D& rb);
    void removeBody(Rigidbody2D& rb);
    void applyBodySettings(Rigidbody2D& rb);
    void applyMaterial(Rigidbody2D& rb);
    void addCollider(Collider2D& c);
    void removeCollider(Collider2D& c);
    void refreshCollider(Collider2D& c);

private:
    double stepSeconds_ = 0;
    int64_t stepCount_ = 0;
    struct Impl;
    struct TriggerPair {
        uint64_t key;  // (lower id << 32) | higher id
        Collider2D* a;
        Collider2D* b;
        bool operator<(const TriggerPair& o) const { return key < o.key; }
    };
    struct TriggerEvent {
        Collider2D* a;
        Collider2D* b;
        GameObject* aBody;  // the bodies' objects when the event was made (a leaving collider
        GameObject* bBody;  // has lost its body by the time it is delivered)
        bool enter;
    };

    const b2World& box2d() const;
    b2Body* ensureBody(Rigidbody2D& rb);
    Rigidbody2D* findBodyFor(const Collider2D& c) const;
    void buildFixture(Collider2D& c);
    void dropFixture(Collider2D& c);
    void fixMass(Rigidbody2D& rb);
    bool shapeChanged(const Collider2D& c) const;
    void syncBodies();
    void syncColliders();
    void writeBack();
    void findTriggerPairs();
    void endPairsOf(const Collider2D& c);
    void flushEvents();
    void queueEvent(const TriggerPair& p, bool enter);
    Collider2D* pointQuery(Vec2 p, LayerMask mask) const;

    std::unique_ptr<Impl> impl_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<TriggerPair> pairs_;    // trigger overlaps after the last step, sorted by key
    std::vector<TriggerPair> scratch_;  // pairs being found this step
    std::vector<TriggerEvent> events_;  // messages waiting for delivery
    bool flushing_ = false;
    uint32_t nextColliderId_ = 1;
};

}  // namespace vesper
