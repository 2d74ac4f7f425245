#include "engine/scene/ObjectPool.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace vesper {

namespace {
// Walks the copy and the template side by side (they have the same shape) and lets every
// reusable component of the copy take its starting values from its template twin.
void resetTree(GameObject& copy, const GameObject& source) {
    // Twins are paired by index, not by type, and the shorter list ends the walk, so components or
    // children added to the copy after it was made are left alone.
    const auto& cc = copy.components();
    const auto& sc = source.components();
    for (size_t i = 0; i < cc.size() && i < sc.size(); ++i)
        if (auto* r = dynamic_cast<Reusable*>(cc[i].get())) r->reuse(*sc[i]);
    const auto& ch = copy.transform().children();
    const auto& sch = source.transform().children();
    for (size_t i = 0; i < ch.size() && i < sch.size(); ++i)
        resetTree(ch[i]->gameObject(), sch[i]->gameObject());
}

void tellReused(GameObject& o) {
    for (const auto& c : o.components())
        if (auto* r = dynamic_cast<Reusable*>(c.get())) r->reused();
    for (Transform* ch : o.transform().children()) tellReused(ch->gameObject());
}

// Turns `o` to the place's angle about z, keeping the other angles of `like`.
void turn(GameObject& o, const GameObject& like, const PoolPlace& place) {
    if (!place.rotationZ) return;
    // On reuse `like` is the template, which also clears x and y angles left from the last use;
    // for a new copy it is the copy itself.
    Vec3 euler = like.transform().localEulerAngles();
    euler.z = *place.rotationZ;
    o.transform().setLocalEulerAngles(euler);
}
}  // namespace

GameObject* ObjectPool::take(const GameObject& source, const PoolPlace& place) {
    for (Entry& e : entries_) {
        if (!e.free || e.source != &source || e.parent != place.parent) continue;
        if (e.copy->isDestroyed()) continue;  // goes at the end of this frame
        e.free = false;
        e.used = true;
        GameObject& o = *e.copy;
        resetTree(o, source);
        o.transform().setPosition(place.position);
        turn(o, source, place);
        o.setActive(true);
        tellReused(o);
        return &o;
    }
    GameObject* o = world().instantiate(source, place.position, place.parent);
    if (!o) return nullptr;
    // A copy of a template kept switched off starts switched off: this one is wanted now.
    if (!o->activeSelf()) o->setActive(true);
    turn(*o, *o, place);
    entries_.push_back({&source, o, place.parent, false, true});
    return o;
}

void ObjectPool::reserve(const GameObject& source, size_t count, const PoolPlace& place) {
    // Copies in use count too: with 3 out and a count of 5, two more are made.
    size_t have = 0;
    for (const Entry& e : entries_)
        if (e.source == &source && e.parent == place.parent && !e.copy->isDestroyed()) ++have;
    for (; have < count; ++have) {
        GameObject* o = world().instantiate(source, place.position, place.parent);
        if (!o) return;
        o->setActive(false);
        entries_.push_back({&source, o, place.parent, true, false});
    }
}

ObjectPool::Entry* ObjectPool::entryOf(const GameObject& object) {
    // The pooled copy is the object itself or the root it was copied with.
    for (const GameObject* o = &object; o; o = o->parent())
        for (Entry& e : entries_)
            if (e.copy == o) return &e;
    return nullptr;
}

void ObjectPool::release(GameObject& object) {
    Entry* e = entryOf(object);
    if (!e) {
        world().destroy(object);
        return;
    }
    // A second release of the same copy does nothing. The flag is set before setActive so that an
    // onDisable hook releasing the copy again stops here.
    if (!e->free) {
        e->free = true;
        e->copy->setActive(false);
    }
}

void ObjectPool::forget(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].copy == o) {
                // The order of entries has no meaning, so the last one fills the gap. The break is
                // needed because slot i now holds a different entry.
                entries_[i] = entries_.back();
                entries_.pop_back();
                break;
            }
}

void ObjectPool::objectsGone(const std::vector<GameObject*>& sorted) {
    // A copy that goes leaves the pool; so does every copy of a template that goes (a later
    // template at the same address must not be served this one's copies): such a copy carries
    // on as a plain object, destroyed when it is released.
    auto gone = [&](const GameObject* o) {
        return std::binary_search(sorted.begin(), sorted.end(), o);
    };
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return gone(e.copy) || gone(e.source); }),
                   entries_.end());
}

bool ObjectPool::isFree(const GameObject& copy) const {
    for (const Entry& e : entries_)
        if (e.copy == &copy) return e.free;
    return false;
}

// Copies first made by take are entered as used, and the flag is never cleared, so a returned copy
// does not count as unused again.
bool ObjectPool::unused(const GameObject& copy) const {
    for (const Entry& e : entries_)
        if (e.copy == &copy) return !e.used;
    return false;
}

GameObject* takePooled(World& world, const GameObject& source, const PoolPlace& place) {
    if (auto* pool = world.system<ObjectPool>()) return pool->take(source, place);
    GameObject* o = world.instantiate(source, place.position, place.parent);
    if (!o) return nullptr;
    if (!o->activeSelf()) o->setActive(true);
    turn(*o, *o, place);
    return o;
}

void reservePooled(World& world, const GameObject& source, size_t count, const PoolPlace& place) {
    // Without a pool nothing is made ahead, since takePooled would copy the template anyway.
    if (auto* pool = world.system<ObjectPool>()) pool->reserve(source, count, place);
}

void releasePooled(GameObject& object) {
    if (auto* pool = object.world().system<ObjectPool>())
        pool->release(object);
    else
        object.world().destroy(object);
}

void forgetPooled(const GameObject& object) {
    if (auto* pool = object.world().system<ObjectPool>()) pool->forget(object);
}

}  // namespace vesper
