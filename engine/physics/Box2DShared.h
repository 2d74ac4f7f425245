#pragma once
// What the physics world's own files share about Box2D: conversions, the collider of a fixture
// and the exact overlap test. Not for use outside engine/physics.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"

namespace vesper::physics_detail {

// Box2D cannot build thinner boxes than this half extent (world units).
constexpr float kMinHalfExtent = 0.005f;

inline Collider2D* colliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 toVec(b2Vec2 v) {
    return {v.x, v.y};
}

/// Overlap of two convex shapes; with the skin, shapes closer than their radii count as well.
inline bool shapesOverlap(const b2Shape& a, const b2Transform& xa, const b2Shape& b,
                          const b2Transform& xb, bool withSkin) {
    b2DistanceInput in;
    in.proxyA.Set(&a, 0);
    in.proxyB.Set(&b, 0);
    in.transformA = xa;
    in.transformB = xb;
    in.useRadii = withSkin;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    return out.distance < 10.0f * b2_epsilon;
}

}  // namespace vesper::physics_detail
