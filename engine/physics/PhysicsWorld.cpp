#include "engine/physics/PhysicsWorld.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/physics/Box2DShared.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "third_party/box2d_user/Box2DHeap.h"

namespace vesper {

using namespace physics_detail;

namespace {

constexpr float kGravity = -9.81f;
constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;
// A body counts as above a one-way collider while its lowest point is at most this far below
// the collider's top (world units, under a pixel): enough for the contact skin and a landing.
constexpr float kOneWayTolerance = 0.05f;
// A contact this close to the end of a static box's face may be a snag at a seam (world units:
// the two shapes' skins and the contact slop, under a pixel).
constexpr float kSeamReach = 0.05f;
// How far across and short of a face's end the continuing surface is looked for (world units).
constexpr float kSeamProbe = 0.01f;

b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

/// Lowest projection of a fixture's vertices on `axis` (sign -1: highest, negated).
float extentAlong(const b2Fixture& f, b2Vec2 axis, float sign) {
    float best = INFINITY;
    if (f.GetType() != b2Shape::e_polygon) return best;
    const auto& poly = static_cast<const b2PolygonShape&>(*f.GetShape());
    const b2Transform& xf = f.GetBody()->GetTransform();
    for (int32 i = 0; i < poly.m_count; ++i)
        best = std::min(best, sign * b2Dot(b2Mul(xf, poly.m_vertices[i]), axis));
    return best;
}

struct ShapeParams {
    Vec2 center, half;
    float angle = 0;
};

/// The collider's box in the space of the body's object, from the transforms (the Box2D body may
/// not have caught up with a move made by code yet).
ShapeParams shapeInBodySpace(const Collider2D& c, const Transform& bodyTransform) {
    const Transform& t = c.transform();
    const Vec3 bp = bodyTransform.position();
    const float ba = bodyTransform.rotationZ() * kDegToRad;
    const Vec3 wc = t.transformPoint(Vec3(c.offset.x, c.offset.y, 0));
    const Vec3 s = t.lossyScale();
    const Vec2 size = c.shapeSize();
    const b2Vec2 local = b2MulT(b2Rot(ba), b2Vec2(wc.x - bp.x, wc.y - bp.y));
    ShapeParams p;
    p.center = toVec(local);
    p.half = {std::max(std::fabs(size.x * s.x) * 0.5f, kMinHalfExtent),
              std::max(std::fabs(size.y * s.y) * 0.5f, kMinHalfExtent)};
    p.angle = t.rotationZ() * kDegToRad - ba;
    return p;
}

}  // namespace

// Box2D callbacks
// ----------------------------------------------------------------------------------

struct PhysicsWorld::Impl final : b2ContactFilter, b2ContactListener {
    explicit Impl(PhysicsWorld& o) : owner(o), world(b2Vec2(0, kGravity)) {
        world.SetContactFilter(this);
        world.SetContactListener(this);
        // Resting bodies keep simulating: a sleeping body would miss gravity changes, static
        // colliders moved by code and the removal of what it stands on.
        world.SetAllowSleeping(false);
    }

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // Trigger overlaps are found by our own pass after the step (Box2D pairs no kinematic or
        // static bodies); solids follow the layer matrix.
        if (a->IsSensor() || b->IsSensor()) return false;
        return owner.world().layers().collide(colliderOf(a)->gameObject().layer(),
                                              colliderOf(b)->gameObject().layer());
    }

    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (passesThrough(*colliderOf(fa), *fa, *fb) || passesThrough(*colliderOf(fb), *fb, *fa) ||
            atSeam(*contact))
            contact->SetEnabled(false);
    }

    /// A solid static box that two-sided collisions count: no trigger, no one-way collider.
    static bool isFixedSolid(const b2Fixture& f) {
        return f.GetBody()->GetType() == b2_staticBody && !f.IsSensor() &&
               f.GetType() == b2Shape::e_polygon && !colliderOf(&f)->built_.oneWay;
    }

    /// Two static boxes that meet flush (a floor of two pieces, a wall of two stacked pieces)
    /// make a seam. A body sliding along it meets the next box's corner a little before the
    /// surfaces join, because contacts reach round corners by the shapes' skin, and that contact
    /// pushes across the surface: the body snags. A contact with a static box that lies only at
    /// the end of one of its faces, where another solid static collider continues the surface
    /// across that face, is such a snag and is dropped.
    bool atSeam(b2Contact& contact) const {
        b2Fixture* fa = contact.GetFixtureA();
        b2Fixture* fb = contact.GetFixtureB();
        const bool aFixed = isFixedSolid(*fa), bFixed = isFixedSolid(*fb);
        if (aFixed == bFixed) return false;
        const b2Fixture& fixed = aFixed ? *fa : *fb;
        const b2Fixture& moving = aFixed ? *fb : *fa;
        const b2Manifold* m = contact.GetManifold();
        if (m->pointCount == 0) return false;
        b2WorldManifold wm;
        contact.GetWorldManifold(&wm);
        const b2Vec2 out = aFixed ? wm.normal : -wm.normal;  // away from the fixed box

        const auto& box = static_cast<const b2PolygonShape&>(*fixed.GetShape());
        const b2Transform& xf = fixed.GetBody()->GetTransform();
        const b2Vec2 n = b2MulT(xf.q, out);
        int face = -1;
        for (int32 i = 0; i < box.m_count; ++i)
            if (b2Dot(box.m_normals[i], n) > 0.999f) face = i;
        if (face < 0) return false;
        const b2Vec2 v1 = box.m_vertices[face];
        const b2Vec2 v2 = box.m_vertices[(face + 1) % box.m_count];
        b2Vec2 along = v2 - v1;
        const float length = along.Normalize();

        const int moverLayer = colliderOf(&moving)->gameObject().layer();
        for (int32 i = 0; i < m->pointCount; ++i) {
            const float s = b2Dot(b2MulT(xf, wm.points[i]) - v1, along);
            b2Vec2 corner, beyond;  // the face's end near the contact, the way past it
            if (s < kSeamReach) {
                corner = v1;
                beyond = -along;
            } else if (s > length - kSeamReach) {
                corner = v2;
                beyond = along;
            } else {
                return false;  // on the face itself: a real contact
            }
            // Just across the face, just short of its end: solid if the surface runs on there.
            const b2Vec2 probe = b2Mul(xf, corner + kSeamProbe * n - kSeamProbe * beyond);
            if (!solidAt(probe, fixed, moverLayer)) return false;
        }
        return true;
    }

    /// True when a solid static collider other than `self` that collides with `layer` holds `p`.
    bool solidAt(b2Vec2 p, const b2Fixture& self, int layer) const {
        struct Probe final : b2QueryCallback {
            const Impl* impl;
            const b2Fixture* self;
            b2Vec2 point;
            int layer;
            bool hit = false;
            bool ReportFixture(b2Fixture* f) override {
                if (f == self || !isFixedSolid(*f) || !f->TestPoint(point)) return true;
                if (!impl->owner.world().layers().collide(colliderOf(f)->gameObject().layer(),
                                                          layer))
                    return true;
                hit = true;
                return false;
            }
        } q;
        q.impl = this;
        q.self = &self;
        q.point = p;
        q.layer = layer;
        b2AABB box;
        box.lowerBound = p - b2Vec2(b2_linearSlop, b2_linearSlop);
        box.upperBound = p + b2Vec2(b2_linearSlop, b2_linearSlop);
        world.QueryAABB(&q, box);
        return q.hit;
    }

    /// A one-way collider lets `other` through unless all of it is above the collider's top.
    static bool passesThrough(const Collider2D& platform, const b2Fixture& fp,
                              const b2Fixture& other) {
        if (!platform.built_.oneWay) return false;
        const float a = platform.built_.angle;
        const b2Vec2 up = fp.GetBody()->GetWorldVector(b2Vec2(-std::sin(a), std::cos(a)));
        const float top = -extentAlong(fp, up, -1.0f);
        const float bottom = extentAlong(other, up, 1.0f);
        return bottom < top - kOneWayTolerance;
    }

    PhysicsWorld& owner;
    b2World world;
};

// Lifetime
// -----------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_((box2dHeap::reserve(), std::make_unique<Impl>(*this))) {
    bodies_.reserve(64);
    colliders_.reserve(512);
    pairs_.reserve(256);
    scratch_.reserve(256);
    events_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() = default;

// Box2D's heap memory is topped up once the scene's bodies are made, so the first contacts
// and the first pooled copies' fixtures of its play take memory reserved at its load.
void PhysicsWorld::sceneLoaded() {
    box2dHeap::reserve();
}

const b2World& PhysicsWorld::box2d() const {
    return impl_->world;
}

Vec2 PhysicsWorld::gravity() const {
    return toVec(impl_->world.GetGravity());
}
void PhysicsWorld::setGravity(Vec2 g) {
    impl_->world.SetGravity(toB2(g));
}
size_t PhysicsWorld::bodyCount() const {
    return static_cast<size_t>(impl_->world.GetBodyCount());
}

// Bodies
// -------------------------------------------------------------------------------------------

b2Body* PhysicsWorld::ensureBody(Rigidbody2D& rb) {
    if (rb.body_) return rb.body_;
    const Transform& t = rb.transform();
    const Vec3 p = t.position();
    b2BodyDef d;
    d.type = toB2(rb.bodyType_);
    d.position.Set(p.x, p.y);
    d.angle = t.rotationZ() * kDegToRad;
    d.linearVelocity = toB2(rb.velocity_);
    d.gravityScale = rb.gravityScale_;
    d.fixedRotation = rb.fixedRotation_;
    rb.body_ = impl_->world.CreateBody(&d);
    rb.syncedVersion_ = t.version();
    rb.stepFrom_ = rb.stepTo_ = {p.x, p.y};
    bodies_.push_back(&rb);
    return rb.body_;
}

void PhysicsWorld::addBody(Rigidbody2D& rb) {
    ensureBody(rb);
    // Colliders below that belonged to a body further up, or were static, are now this body's.
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider2D& c = *colliders_[i];
        if (c.attached_ == &rb || !c.transform().isChildOf(rb.transform()) || findBodyFor(c) != &rb)
            continue;
        dropFixture(c);
        buildFixture(c);
    }
}

void PhysicsWorld::removeBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    rb.leaving_ = true;
    rb.velocity_ = toVec(rb.body_->GetLinearVelocity());
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider2D& c = *colliders_[i];
        if (c.attached_ != &rb) continue;
        dropFixture(c);
        // Colliders that stay active move to the next body up or become static; the others are
        // about to be disabled themselves.
        if (c.isActiveAndEnabled() && !c.gameObject().isDestroyed()) buildFixture(c);
    }
    impl_->world.DestroyBody(rb.body_);
    rb.body_ = nullptr;
    rb.leaving_ = false;  // disabled or destroyed from here on: looked past anyway
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &rb), bodies_.end());
}

void PhysicsWorld::applyBodySettings(Rigidbody2D& rb) {
    if (!rb.body_) return;
    rb.body_->SetType(toB2(rb.bodyType_));
    rb.body_->SetGravityScale(rb.gravityScale_);
    rb.body_->SetFixedRotation(rb.fixedRotation_);
    fixMass(rb);
}

void PhysicsWorld::applyMaterial(Rigidbody2D& rb) {
    if (!rb.body_) return;
    const PhysicsMaterial2D& m = rb.effectiveMaterial();
    for (b2Fixture* f = rb.body_->GetFixtureList(); f; f = f->GetNext()) {
        f->SetFriction(m.friction);
        f->SetRestitution(m.bounciness);
    }
    // Contacts mix their friction when they begin; the ones under way take the new material now.
    for (b2ContactEdge* e = rb.body_->GetContactList(); e; e = e->next) {
        e->contact->ResetFriction();
        e->contact->ResetRestitution();
    }
}

void PhysicsWorld::fixMass(Rigidbody2D& rb) {
    // Every dynamic body weighs 1 whatever the size of its shapes, so resizing a collider does
    // not change how it is pushed; a body without shapes still weighs 1 and falls (Box2D would
    // leave it massless and weightless).
    b2Body* b = rb.body_;
    if (!b || b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    if (md.mass == 1.0f) return;
    if (md.mass > 0) {
        md.I /= md.mass;
    } else {
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = 1.0f;
    b->SetMassData(&md);
}

// Colliders
// ----------------------------------------------------------------------------------------

Rigidbody2D* PhysicsWorld::findBodyFor(const Collider2D& c) const {
    for (const GameObject* o = &c.gameObject(); o && !o->isDestroyed(); o = o->parent())
        if (Rigidbody2D* rb = o->getComponent<Rigidbody2D>();
            rb && rb->isActiveAndEnabled() && !rb->leaving_)
            return rb;
    return nullptr;
}

void PhysicsWorld::addCollider(Collider2D& c) {
    if (c.registered_) return;
    c.registered_ = true;
    if (c.id_ == 0) c.id_ = nextColliderId_++;
    colliders_.push_back(&c);
    buildFixture(c);
}

void PhysicsWorld::removeCollider(Collider2D& c) {
    if (!c.registered_) return;
    endPairsOf(c);
    dropFixture(c);
    c.registered_ = false;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    flushEvents();
}

void PhysicsWorld::refreshCollider(Collider2D& c) {
    if (!c.registered_) return;
    dropFixture(c);
    buildFixture(c);
}

namespace {
std::string formatVec(Vec2 v) {
    return formatGeneral(v.x, 6) + " x " + formatGeneral(v.y, 6);
}

// Box2D asserts (and aborts) on boxes near float's limit: a collider is only built when its box
// in the world lies within the bounds positions from data keep. Empty when it does.
std::string outsideWorldReason(const Collider2D& c, const ShapeParams& s) {
    const Vec3 wc = c.transform().transformPoint(Vec3(c.offset.x, c.offset.y, 0));
    const bool centerIn = insideWorld(wc) && std::isfinite(s.center.x) && std::isfinite(s.center.y);
    const bool sizeIn = std::fabs(s.half.x) <= kWorldLimit && std::fabs(s.half.y) <= kWorldLimit &&
                        std::isfinite(s.angle);  // false for NaN too
    if (centerIn && sizeIn) return {};
    return std::string(centerIn ? "its size" : "its offset") + " (" + formatVec(c.shapeSize()) +
           " at " + formatVec(c.offset) + ", scale " +
           formatVec(Vec2{c.transform().lossyScale().x, c.transform().lossyScale().y}) +
           ") puts its box outside the world (within " +
           std::to_string(static_cast<int>(kWorldLimit)) + " units of the origin)";
}
}  // namespace

void PhysicsWorld::buildFixture(Collider2D& c) {
    const ShapeParams checked =
        shapeInBodySpace(c, findBodyFor(c) ? findBodyFor(c)->transform() : c.transform());
    if (const std::string why = outsideWorldReason(c, checked); !why.empty()) {
        // One line per collider; it takes part in nothing until its shape is set again.
        if (!c.refusedOutside_)
            log::error(c.type().name + " on '" + c.gameObject().path() + "': " + why +
                       "; it has no collider");
        c.refusedOutside_ = true;
        c.attached_ = findBodyFor(c);
        // What it was refused for: a change of any of it is tried again (syncColliders).
        c.built_.size = c.shapeSize();
        c.built_.offset = c.offset;
        c.built_.trigger = c.isTrigger;
        c.built_.oneWay = c.oneWay;
        c.built_.version =
            c.transform().version() - (c.attached_ ? c.attached_->transform().version() : 0u);
        return;
    }
    c.refusedOutside_ = false;
    Rigidbody2D* rb = findBodyFor(c);
    b2Body* body = nullptr;
    if (rb) {
        body = ensureBody(*rb);
    } else {
        const Vec3 p = c.transform().position();
        b2BodyDef d;
        d.type = b2_staticBody;
        d.position.Set(p.x, p.y);
        d.angle = c.transform().rotationZ() * kDegToRad;
        body = c.ownBody_ = impl_->world.CreateBody(&d);
    }
    c.attached_ = rb;
    const Transform& bodyTransform = rb ? rb->transform() : c.transform();
    const ShapeParams s = shapeInBodySpace(c, bodyTransform);

    b2PolygonShape shape;
    shape.SetAsBox(s.half.x, s.half.y, toB2(s.center), s.angle);
    const PhysicsMaterial2D& m = rb ? rb->effectiveMaterial() : kDefaultPhysicsMaterial;
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 1.0f;
    fd.friction = m.friction;
    fd.restitution = m.bounciness;
    fd.isSensor = c.isTrigger;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.fixture_ = body->CreateFixture(&fd);

    Collider2D::Built& b = c.built_;
    b.center = s.center;
    b.half = s.half;
    b.angle = s.angle;
    b.trigger = c.isTrigger;
    b.oneWay = c.oneWay;
    b.layer = c.gameObject().layer();
    b.size = c.shapeSize();
    b.offset = c.offset;
    b.version = c.transform().version() - (rb ? rb->transform().version() : 0u);
    if (rb) fixMass(*rb);
}

void PhysicsWorld::dropFixture(Collider2D& c) {
    if (c.fixture_) {
        b2Body* body = c.fixture_->GetBody();
        body->DestroyFixture(c.fixture_);
        c.fixture_ = nullptr;
        if (c.attached_) fixMass(*c.attached_);
    }
    if (c.ownBody_) {
        impl_->world.DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
    }
    c.attached_ = nullptr;
}

// Stepping
// -----------------------------------------------------------------------------------------

void PhysicsWorld::fixedStep(float dt) {
    const auto t0 = std::chrono::steady_clock::now();
    syncBodies();
    syncColliders();
    for (Rigidbody2D* rb : bodies_) rb->stepFrom_ = toVec(rb->body_->GetPosition());
    impl_->world.Step(dt, kVelocityIterations, kPositionIterations);
    writeBack();
    findTriggerPairs();
    stepSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++stepCount_;
    flushEvents();
}

void PhysicsWorld::syncBodies() {
    // A transform changed by code since the last step is a teleport; the velocity is kept.
    for (Rigidbody2D* rb : bodies_) {
        const Transform& t = rb->transform();
        const uint32_t v = t.version();
        if (v == rb->syncedVersion_) continue;
        const Vec3 p = t.position();
        rb->body_->SetTransform(b2Vec2(p.x, p.y), t.rotationZ() * kDegToRad);
        rb->syncedVersion_ = v;
    }
}

void PhysicsWorld::syncColliders() {
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider2D& c = *colliders_[i];
        if (!c.fixture_ && !c.refusedOutside_) continue;
        const Collider2D::Built& b = c.built_;
        const uint32_t v =
            c.transform().version() - (c.attached_ ? c.attached_->transform().version() : 0u);
        const bool fieldsChanged = b.size != c.shapeSize() || b.offset != c.offset ||
                                   b.trigger != c.isTrigger || b.oneWay != c.oneWay;
        if (!c.fixture_) {
            // Refused as outside the world: tried again once its shape or place changes.
            if (v != b.version || fieldsChanged) refreshCollider(c);
            continue;
        }
        if (v == b.version && !fieldsChanged) {
            if (b.layer != c.gameObject().layer()) {
                c.built_.layer = c.gameObject().layer();
                c.fixture_->Refilter();
            }
            continue;
        }
        if (findBodyFor(c) != c.attached_) {  // moved under another body
            refreshCollider(c);
            continue;
        }
        if (c.ownBody_) {
            const Vec3 p = c.transform().position();
            c.ownBody_->SetTransform(b2Vec2(p.x, p.y), c.transform().rotationZ() * kDegToRad);
        }
        const ShapeParams s =
            shapeInBodySpace(c, c.attached_ ? c.attached_->transform() : c.transform());
        if (fieldsChanged || s.center != b.center || s.half != b.half || s.angle != b.angle) {
            // Rebuild only on a real change of shape: a static collider carried around keeps its
            // contacts.
            refreshCollider(c);
        } else {
            c.built_.version = v;
            if (b.layer != c.gameObject().layer()) {
                c.built_.layer = c.gameObject().layer();
                c.fixture_->Refilter();
            }
        }
    }
}

void PhysicsWorld::writeBack() {
    for (Rigidbody2D* rb : bodies_) {
        const b2Body* b = rb->body_;
        if (b->GetType() == b2_staticBody) continue;
        Transform& t = rb->transform();
        const b2Vec2 p = b->GetPosition();
        t.setPosition({p.x, p.y, t.position().z});
        rb->stepTo_ = {p.x, p.y};
        const float parentZ = t.parent() ? t.parent()->rotationZ() : 0.0f;
        const Vec3 e = t.localEulerAngles();
        const float z = b->GetAngle() * kRadToDeg - parentZ;
        if (e.z != z) t.setLocalEulerAngles({e.x, e.y, z});
        rb->velocity_ = toVec(b->GetLinearVelocity());
        rb->syncedVersion_ = t.version();
    }
}

// Triggers
// -----------------------------------------------------------------------------------------

void PhysicsWorld::findTriggerPairs() {
    // Pairs are keyed by the colliders' ids and sorted, so messages follow creation order, never
    // addresses.
    struct Query final : b2QueryCallback {
        const Layers* layers = nullptr;
        Collider2D* self = nullptr;
        std::vector<TriggerPair>* found = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            const b2Fixture* sf = self->fixture_;
            const b2Body* sb = sf->GetBody();
            const b2Body* ob = f->GetBody();
            if (f == sf || ob == sb) return true;
            if (sb->GetType() == b2_staticBody && ob->GetType() == b2_staticBody) return true;
            Collider2D* other = colliderOf(f);
            if (!layers->collide(self->gameObject().layer(), other->gameObject().layer()))
                return true;
            if (!shapesOverlap(*sf->GetShape(), sb->GetTransform(), *f->GetShape(),
                               ob->GetTransform(), true))
                return true;
            Collider2D* a = self->id_ < other->id_ ? self : other;
            Collider2D* b = a == self ? other : self;
            found->push_back({(uint64_t{a->id_} << 32) | b->id_, a, b});
            return true;
        }
    } q;
    q.layers = &world().layers();
    q.found = &scratch_;
    scratch_.clear();
    for (Collider2D* t : colliders_) {
        if (!t->fixture_ || !t->fixture_->IsSensor()) continue;
        q.self = t;
        b2AABB box;
        t->fixture_->GetShape()->ComputeAABB(&box, t->fixture_->GetBody()->GetTransform(), 0);
        impl_->world.QueryAABB(&q, box);
    }
    // Two triggers find each other twice.
    std::sort(scratch_.begin(), scratch_.end());
    scratch_.erase(
        std::unique(scratch_.begin(), scratch_.end(),
                    [](const TriggerPair& l, const TriggerPair& r) { return l.key == r.key; }),
        scratch_.end());

    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < scratch_.size()) {
        if (j == scratch_.size() || (i < pairs_.size() && pairs_[i].key < scratch_[j].key)) {
            queueEvent(pairs_[i++], false);
        } else if (i == pairs_.size() || scratch_[j].key < pairs_[i].key) {
            queueEvent(scratch_[j++], true);
        } else {
            ++i;
            ++j;
        }
    }
    pairs_.swap(scratch_);
}

void PhysicsWorld::queueEvent(const TriggerPair& p, bool enter) {
    auto bodyObject = [](const Collider2D& c) {
        return c.attached_ ? &c.attached_->gameObject() : nullptr;
    };
    events_.push_back({p.a, p.b, bodyObject(*p.a), bodyObject(*p.b), enter});
}

void PhysicsWorld::endPairsOf(const Collider2D& c) {
    size_t out = 0;
    for (size_t i = 0; i < pairs_.size(); ++i) {
        if (pairs_[i].a == &c || pairs_[i].b == &c)
            queueEvent(pairs_[i], false);
        else
            pairs_[out++] = pairs_[i];
    }
    pairs_.resize(out);
}

void PhysicsWorld::flushEvents() {
    // Handlers may disable colliders (more leave messages) while this runs: those join the queue.
    if (flushing_) return;
    flushing_ = true;
    auto notify = [](GameObject* o, Collider2D& other, bool enter) {
        if (!o || o->isDestroyed() || !o->activeInHierarchy()) return;
        // Every component hears it, enabled or not, so a disabled one can enable itself.
        const auto& comps = o->components();
        for (size_t k = 0; k < comps.size(); ++k) {
            if (enter)
                comps[k]->onTriggerEnter(other);
            else
                comps[k]->onTriggerExit(other);
        }
    };
    for (size_t i = 0; i < events_.size(); ++i) {
        const TriggerEvent e = events_[i];
        GameObject* ao = &e.a->gameObject();
        GameObject* bo = &e.b->gameObject();
        notify(ao, *e.b, e.enter);
        if (e.aBody != ao) notify(e.aBody, *e.b, e.enter);
        notify(bo, *e.a, e.enter);
        if (e.bBody != bo) notify(e.bBody, *e.a, e.enter);
    }
    events_.clear();
    flushing_ = false;
}

bool PhysicsWorld::isTouchingLayers(const Collider2D& c, LayerMask mask) const {
    if (!c.fixture_) return false;
    for (const TriggerPair& p : pairs_) {
        if (p.a == &c && mask.has(p.b->gameObject().layer())) return true;
        if (p.b == &c && mask.has(p.a->gameObject().layer())) return true;
    }
    for (const b2ContactEdge* e = c.fixture_->GetBody()->GetContactList(); e; e = e->next) {
        const b2Contact* k = e->contact;
        if (!k->IsTouching() || !k->IsEnabled()) continue;
        const b2Fixture* other = k->GetFixtureA() == c.fixture_   ? k->GetFixtureB()
                                 : k->GetFixtureB() == c.fixture_ ? k->GetFixtureA()
                                                                  : nullptr;
        if (other && mask.has(colliderOf(other)->gameObject().layer())) return true;
    }
    return false;
}

// Determinism
// --------------------------------------------------------------------------------------

uint64_t PhysicsWorld::stateHash() const {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    auto mix = [&h](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xFFu;
            h *= 1099511628211ull;
        }
    };
    for (const Rigidbody2D* rb : bodies_) {
        const b2Body* b = rb->body_;
        mix(b->GetPosition().x);
        mix(b->GetPosition().y);
        mix(b->GetAngle());
        mix(b->GetLinearVelocity().x);
        mix(b->GetLinearVelocity().y);
        mix(b->GetAngularVelocity());
    }
    return h;
}

}  // namespace vesper
