/*
 * Keeps one entry per copy, tied to its template by address, and hands copies out and takes them
 * back by flipping the free flag and the object's active state. Spawn resets a free copy from its
 * template, places it, wakes it and restarts its effects, and instantiates only when none is free.
 * The functions at the end find the pool through the world and fall back to plain copying and
 * destroying without one.
 */
#include "game/hazards/HazardPool.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace vesper {

namespace {
constexpr float kParkedY = -10000;  // where reserved copies are made, out of every view

// Walks the copy and the template side by side (they have the same shape) and lets every
// reusable component of the copy take its starting values from its template twin.
void resetTree(GameObject& copy, const GameObject& source) {
    const auto& cc = copy.components();
    const auto& sc = source.components();
    for (size_t i = 0; i < cc.size() && i < sc.size(); ++i) {
        // Pairs by index; Bullet::reuse casts the source to Bullet unchecked, so a copy must keep
        // its template's component order.
        if (auto* r = dynamic_cast<Reusable*>(cc[i].get())) r->reuse(*sc[i]);
        if (auto* p = dynamic_cast<ParticleSystem*>(cc[i].get())) {
            p->Stop();
            p->Clear();
        }
    }
    const auto& ch = copy.transform().children();
    const auto& sch = source.transform().children();
    for (size_t i = 0; i < ch.size() && i < sch.size(); ++i)
        resetTree(ch[i]->gameObject(), sch[i]->gameObject());
}

void replayEffects(GameObject& o) {
    for (const auto& c : o.components())
        if (auto* p = dynamic_cast<ParticleSystem*>(c.get()); p && p->playOnAwake) p->Play();
    for (Transform* ch : o.transform().children()) replayEffects(ch->gameObject());
}
}  // namespace

GameObject* HazardPool::spawn(const GameObject& source, Vec3 position, float rotationZ) {
    for (Entry& e : entries_) {
        if (!e.free || e.source != &source) continue;
        e.free = false;
        e.used = true;
        GameObject& o = *e.copy;
        // The reset comes while the copy is still inactive and in its old place, so reuse must not
        // rely on the position.
        resetTree(o, source);
        o.transform().setPosition(position);
        // Only z comes from the caller; x and y are taken fresh from the template.
        Vec3 euler = source.transform().localEulerAngles();
        euler.z = rotationZ;
        o.transform().setLocalEulerAngles(euler);
        o.setActive(true);
        replayEffects(o);
        return &o;
    }
    GameObject* o = world().instantiate(source, position);
    if (!o) return nullptr;
    Vec3 euler = o->transform().localEulerAngles();
    euler.z = rotationZ;
    o->transform().setLocalEulerAngles(euler);
    entries_.push_back({&source, o, false, true});
    return o;
}

void HazardPool::reserve(const GameObject& source, size_t count) {
    size_t have = 0;
    // Copies in use count too: with 2 in use, 1 free and count 5, two more are made.
    for (const Entry& e : entries_)
        if (e.source == &source) ++have;
    for (; have < count; ++have) {
        // Made far below the stage and put away at once: it wakes where it is first needed.
        GameObject* o = world().instantiate(source, {0, kParkedY, 0});
        if (!o) return;
        o->setActive(false);
        entries_.push_back({&source, o, true, false});
    }
}

bool HazardPool::unused(const GameObject& copy) const {
    for (const Entry& e : entries_)
        if (e.copy == &copy) return !e.used;
    return false;
}

void HazardPool::release(GameObject& object) {
    // The pooled copy is the object itself or the root it was copied with.
    for (GameObject* o = &object; o; o = o->parent())
        for (Entry& e : entries_) {
            if (e.copy != o) continue;
            // A second release of the same copy changes nothing, yet still returns before the
            // destroy below.
            if (!e.free) {
                e.free = true;
                o->setActive(false);
            }
            return;
        }
    world().destroy(object);
}

void HazardPool::forget(const GameObject& copy) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].copy == &copy) {
            // The last entry fills the gap, so removal shifts nothing but does not keep the order.
            entries_[i] = entries_.back();
            entries_.pop_back();
            return;
        }
}

GameObject* spawnPooled(World& world, const GameObject& source, Vec3 position, float rotationZ) {
    if (auto* pool = world.system<HazardPool>()) return pool->spawn(source, position, rotationZ);
    GameObject* o = world.instantiate(source, position);
    if (o) {
        Vec3 euler = o->transform().localEulerAngles();
        euler.z = rotationZ;
        o->transform().setLocalEulerAngles(euler);
    }
    return o;
}

void reservePooled(World& world, const GameObject& source, size_t count) {
    if (auto* pool = world.system<HazardPool>()) pool->reserve(source, count);
}

void releasePooled(GameObject& object) {
    if (auto* pool = object.world().system<HazardPool>())
        pool->release(object);
    else
        object.world().destroy(object);
}

void forgetPooled(const GameObject& object) {
    auto* pool = object.world().system<HazardPool>();
    if (!pool) return;
    // The caller may be a component on a child of the copy, so each ancestor is offered; forget
    // ignores objects it has no entry for.
    for (const GameObject* o = &object; o; o = o->parent()) pool->forget(*o);
}

}  // namespace vesper
