#pragma once
// Reuses the copies of frequent templates (bullets, impact effects, dust puffs): a copy that is
// done goes back to the pool inactive and the next request for the same template wakes it again
// at the new place, so a turret firing all stage long, or a hero running through a stage, stops
// copying once its first copies are out. The pooled copies stay ordinary scene objects; the pool
// forgets a copy however it goes (its own code, a destroyed parent, a scene unload, a copy that
// never woke), and every copy of a template that goes: the world tells it (objectsGone).
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/World.h"

namespace vesper {

class Component;
class GameObject;
class Transform;

/// A component of a pooled copy that must start over when the copy is reused.
class Reusable {
public:
    virtual ~Reusable() = default;
    /// The copy is about to wake again; `source` is the template's matching component.
    virtual void reuse(const Component& source) = 0;
    /// The copy is awake again at its new place.
    virtual void reused() {}
};

/// Where a pooled copy goes: its world position, its turn about z (the template's when none)
/// and its parent (a scene root when null).
struct PoolPlace {
    Vec3 position;
    std::optional<float> rotationZ;
    Transform* parent = nullptr;
};

class ObjectPool : public System {
public:
    /// An active copy of `source` at `place`: a free one of the same template and parent when
    /// there is one, a new one otherwise. Null when no copy could be made.
    GameObject* take(const GameObject& source, const PoolPlace& place);
    /// Makes free copies of `source` (inactive, at `place`) until it has `count` copies in all
    /// under that parent, so the first uses take them from the pool instead of copying the
    /// template mid-run.
    void reserve(const GameObject& source, size_t count, const PoolPlace& place);
    /// Puts the copy that `object` is or belongs to back (inactive); an object that is no pooled
    /// copy is destroyed.
    void release(GameObject& object);
    /// Drops `object` (or the pooled copy it belongs to) from the pool: it is being destroyed.
    void forget(const GameObject& object);

    /// Copies made so far, in use or free.
    size_t size() const { return entries_.size(); }
    /// True for a pooled copy waiting to be taken.
    bool isFree(const GameObject& copy) const;
    /// True for a copy made by `reserve` that has not been handed out yet.
    bool unused(const GameObject& copy) const;

    void sceneUnloading() override { entries_.clear(); }
    void objectsGone(const std::vector<GameObject*>& sorted) override;

private:
    struct Entry {
        const GameObject* source;
        GameObject* copy;
        const Transform* parent;
        bool free;
        bool used;  ///< handed out by take at least once
    };
    Entry* entryOf(const GameObject& object);
    std::vector<Entry> entries_;
};

// Through the world's pool, which every world with the engine installed has; a bare world
// makes plain copies and destroys them.
GameObject* takePooled(World& world, const GameObject& source, const PoolPlace& place);
void reservePooled(World& world, const GameObject& source, size_t count, const PoolPlace& place);
/// Returns a copy to the world's pool, or destroys it.
void releasePooled(GameObject& object);
/// Tells the pool that `object` (or the pooled copy it belongs to) is being destroyed.
void forgetPooled(const GameObject& object);

}  // namespace vesper
