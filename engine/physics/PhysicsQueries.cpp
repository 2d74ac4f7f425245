/*
 * Answers point, ray and box questions about the Box2D world in two stages: an AABB query or ray
 * walk picks candidates, then a callback filters them by layer mask and keeps the best match.
 * Triggers count as hits too, since the mask is the only filter. Ties go to the lowest physicsId,
 * so results don't depend on the order in which Box2D visits fixtures. Both casts look for a
 * collider at the start before they sweep. Poses come from the Box2D bodies, which may lag behind
 * a Transform moved by code until the next sync.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/Box2DShared.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"

// The physics world's queries: points, rays, boxes cast and boxes overlapped.

namespace vesper {

using namespace physics_detail;

namespace {

// Tests `shape` at `xf` when it is set, otherwise `point`. The pointers are borrowed and must
// outlive the query.
struct FixtureQuery final : b2QueryCallback {
    LayerMask mask;
    const b2Shape* shape = nullptr;  // exact overlap with this shape, or
    b2Transform xf;
    b2Vec2 point{};  // containment of this point
    Collider2D* best = nullptr;
    std::vector<Collider2D*>* all = nullptr;

    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = colliderOf(f);
        if (!mask.has(c->gameObject().layer())) return true;
        const bool hit =
            shape ? shapesOverlap(*shape, xf, *f->GetShape(), f->GetBody()->GetTransform(), false)
                  : f->TestPoint(point);
        if (!hit) return true;
        if (all) all->push_back(c);
        // The search goes on after a hit (true means continue), so the lowest id is found among
        // all overlaps.
        if (!best || c->physicsId() < best->physicsId()) best = c;
        return true;
    }
};

struct RayQuery final : b2RayCastCallback {
    LayerMask mask;
    Collider2D* best = nullptr;
    // Box2D fractions lie in 0..1, so 2 lets the first hit win.
    float fraction = 2;
    b2Vec2 point{}, normal{};

    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
        Collider2D* c = colliderOf(f);
        // -1 skips this fixture and leaves the ray at its length; 0 would end the cast.
        if (!mask.has(c->gameObject().layer())) return -1;
        if (frac < fraction || (frac == fraction && best && c->physicsId() < best->physicsId())) {
            best = c;
            fraction = frac;
            point = p;
            normal = n;
        }
        // Clips the ray to this hit, so fixtures farther away are no longer reported.
        return frac;
    }
};

RaycastHit2D makeHit(Collider2D* c, Vec2 point, Vec2 normal, float distance, float length) {
    RaycastHit2D h;
    h.collider = c;
    h.object = &c->gameObject();
    h.rigidbody = c->attachedRigidbody();
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    // A distance of 3 on a cast of 12 gives 0.25; a cast without length gives 0 instead of
    // dividing by zero.
    h.fraction = length > 0 ? distance / length : 0;
    return h;
}

}  // namespace

Collider2D* PhysicsWorld::pointQuery(Vec2 p, LayerMask mask) const {
    FixtureQuery q;
    q.mask = mask;
    q.point = toB2(p);
    b2AABB box;
    // The broad phase needs a box, however small; TestPoint then decides exactly.
    box.lowerBound = q.point - b2Vec2(b2_epsilon, b2_epsilon);
    box.upperBound = q.point + b2Vec2(b2_epsilon, b2_epsilon);
    box2d().QueryAABB(&q, box);
    return q.best;
}

Collider2D* PhysicsWorld::overlapPoint(Vec2 point, LayerMask mask) const {
    return pointQuery(point, mask);
}

RaycastHit2D PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance,
                                   LayerMask mask) const {
    const Vec2 dir = direction.normalized();
    // Infinity and NaN become kUnlimitedCast, and a negative distance becomes 0.
    const float len =
        std::isfinite(distance) ? std::clamp(distance, 0.0f, kUnlimitedCast) : kUnlimitedCast;
    // Box2D's ray ignores a polygon that contains its origin, so that case is answered here, at
    // distance 0. It comes before the length check so that a zero-length cast still reports it.
    if (Collider2D* inside = pointQuery(origin, mask)) return makeHit(inside, origin, -dir, 0, len);
    // Box2D asserts on a ray without length.
    if (len <= 0 || dir == Vec2{}) return {};
    RayQuery q;
    q.mask = mask;
    box2d().RayCast(&q, toB2(origin), toB2(origin + dir * len));
    if (!q.best) return {};
    return makeHit(q.best, toVec(q.point), toVec(q.normal), q.fraction * len, len);
}

RaycastHit2D PhysicsWorld::boxcast(Vec2 center, Vec2 size, float angleDeg, Vec2 direction,
                                   float distance, LayerMask mask) const {
    const Vec2 dir = direction.normalized();
    const float len =
        std::isfinite(distance) ? std::clamp(distance, 0.0f, kUnlimitedCast) : kUnlimitedCast;
    b2PolygonShape box;
    // Negative sizes count as positive, and a zero size gets the minimum extent, as SetAsBox needs
    // a box with area.
    box.SetAsBox(std::max(std::fabs(size.x) * 0.5f, kMinHalfExtent),
                 std::max(std::fabs(size.y) * 0.5f, kMinHalfExtent));
    box.m_radius = 0;
    const b2Transform xf(toB2(center), b2Rot(angleDeg * kDegToRad));

    b2AABB start;
    box.ComputeAABB(&start, xf, 0);
    FixtureQuery inside;
    inside.mask = mask;
    inside.shape = &box;
    inside.xf = xf;
    box2d().QueryAABB(&inside, start);
    // An overlap at the start has no single contact point, so the box's centre stands in for it.
    if (inside.best) return makeHit(inside.best, center, -dir, 0, len);
    if (len <= 0 || dir == Vec2{}) return {};

    // Sweep: every fixture in the swept box is cast against; the nearest wins.
    struct Sweep final : b2QueryCallback {
        LayerMask mask;
        const b2PolygonShape* box = nullptr;
        b2Transform xf;
        b2Vec2 translation;
        Collider2D* best = nullptr;
        float lambda = 2;
        b2Vec2 point{}, normal{};
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = colliderOf(f);
            if (!mask.has(c->gameObject().layer())) return true;
            b2ShapeCastInput in;
            in.proxyA.Set(f->GetShape(), 0);
            in.proxyA.m_radius = 0;  // the exact box, not its contact skin
            in.proxyB.Set(box, 0);
            in.transformA = f->GetBody()->GetTransform();
            in.transformB = xf;
            in.translationB = translation;
            b2ShapeCastOutput out;
            if (!b2ShapeCast(&out, &in)) return true;
            if (out.lambda < lambda ||
                (out.lambda == lambda && best && c->physicsId() < best->physicsId())) {
                best = c;
                lambda = out.lambda;
                point = out.point;
                normal = out.normal;
            }
            return true;
        }
    } sweep;
    sweep.mask = mask;
    sweep.box = &box;
    sweep.xf = xf;
    sweep.translation = toB2(dir * len);
    b2AABB end;
    // The box doesn't turn on its way, so the bounds of both ends cover the path: a box 2 wide at
    // x = 0 cast 10 to the right spans -1 to 11. The exact cast rejects extra candidates of a
    // diagonal sweep.
    box.ComputeAABB(&end, b2Transform(xf.p + sweep.translation, xf.q), 0);
    b2AABB swept;
    swept.Combine(start, end);
    box2d().QueryAABB(&sweep, swept);
    if (!sweep.best) return {};
    Vec2 n = toVec(sweep.normal).normalized();
    if (n.dot(dir) > 0) n = -n;  // facing the cast
    // Box2D stops the cast a contact skin short; close the remaining gap along the cast.
    const b2Fixture* f = sweep.best->fixture_;
    const b2Transform at(xf.p + sweep.lambda * sweep.translation, xf.q);
    b2DistanceInput in;
    in.proxyA.Set(f->GetShape(), 0);
    in.proxyB.Set(&box, 0);
    in.transformA = f->GetBody()->GetTransform();
    in.transformB = at;
    in.useRadii = false;
    b2SimplexCache cache;
    // b2Distance reads the cache as a warm start; a count of 0 marks it empty.
    cache.count = 0;
    b2DistanceOutput gap;
    b2Distance(&gap, &cache, &in);
    float travelled = sweep.lambda * len;
    Vec2 point = toVec(sweep.point);
    // Cosine between the cast and the surface's inward normal. A gap of 0.01 met at 60 degrees
    // (0.5) takes 0.02 along the cast to close; near-grazing casts skip this, as the division
    // would overshoot.
    const float facing = -n.dot(dir);
    if (facing > 0.05f) {
        travelled = std::min(len, travelled + gap.distance / facing);
        point = toVec(gap.pointA);
    }
    return makeHit(sweep.best, point, n, travelled, len);
}

namespace {
// Finds the fixtures on `q.mask` that overlap a box (centre, size, angle in degrees).
void queryBox(const b2World& world, Vec2 center, Vec2 size, float angleDeg, FixtureQuery& q) {
    b2PolygonShape box;
    box.SetAsBox(std::max(std::fabs(size.x) * 0.5f, kMinHalfExtent),
                 std::max(std::fabs(size.y) * 0.5f, kMinHalfExtent));
    box.m_radius = 0;
    q.shape = &box;
    q.xf = b2Transform(toB2(center), b2Rot(angleDeg * kDegToRad));
    b2AABB aabb;
    box.ComputeAABB(&aabb, q.xf, 0);
    world.QueryAABB(&q, aabb);
    // `box` dies with this call, so the query must not keep pointing at it.
    q.shape = nullptr;
}
}  // namespace

Collider2D* PhysicsWorld::overlapBox(Vec2 center, Vec2 size, float angleDeg, LayerMask mask) const {
    FixtureQuery q;
    q.mask = mask;
    queryBox(box2d(), center, size, angleDeg, q);
    return q.best;
}

void PhysicsWorld::overlapBoxAll(Vec2 center, Vec2 size, float angleDeg, LayerMask mask,
                                 std::vector<Collider2D*>& out) const {
    FixtureQuery q;
    q.mask = mask;
    q.all = &out;
    // Hits are appended; only the new tail is sorted by id, and entries the caller already had
    // stay in place.
    const size_t first = out.size();
    queryBox(box2d(), center, size, angleDeg, q);
    std::sort(
        out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
        [](const Collider2D* a, const Collider2D* b) { return a->physicsId() < b->physicsId(); });
}

}  // namespace vesper
