#pragma once
// Reuses the copies of frequent templates (bullets, impact effects): a copy that is done goes
// back to the pool inactive and the next request for the same template wakes it again at the
// new place, so a turret firing all stage long stops allocating once its first volleys are out.
// The pooled copies stay ordinary scene objects; the pool forgets them when the scene unloads.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/World.h"

namespace vesper {

class GameObject;

/// A component of a pooled copy that must start over when the copy is reused.
class Reusable {
public:
    virtual ~Reusable() = default;
    /// The copy is about to wake again; `source` is the template's matching component.
    virtual void reuse(const Component& source) = 0;
};

class HazardPool : public System {
public:
    /// A copy of `source` at `position` turned `rotationZ` degrees: a pooled one when one is free,
    /// a new one otherwise. Null when no copy could be made.
    GameObject* spawn(const GameObject& source, Vec3 position, float rotationZ);
    /// Makes free copies of `source` until it has `count` copies in all, so the first volleys
    /// of a stage take them from the pool instead of copying the template mid-run.
    void reserve(const GameObject& source, size_t count);
    /// Puts the copy made by spawn that `object` is or belongs to back (inactive); an object
    /// that is no pooled copy is destroyed.
    void release(GameObject& object);
    /// Drops `copy` from the pool (it is being destroyed).
    void forget(const GameObject& copy);
    /// Copies made so far, in use or free.
    size_t size() const { return entries_.size(); }
    /// True for a copy made by `reserve` that has not been handed out yet.
    bool unused(const GameObject& copy) const;

    void sceneUnloading() override { entries_.clear(); }

private:
    struct Entry {
        const GameObject* source;
        GameObject* copy;
        bool free;
        bool used;  ///< handed out by spawn at least once
    };
    std::vector<Entry> entries_;
};

/// Spawns through the world's pool when it has one, or makes a plain copy.
GameObject* spawnPooled(World& world, const GameObject& source, Vec3 position, float rotationZ);
/// Reserves copies in the world's pool, when it has one.
void reservePooled(World& world, const GameObject& source, size_t count);
/// Returns a copy to the world's pool, or destroys it.
void releasePooled(GameObject& object);
/// Tells the pool that `object` (or the pooled copy it belongs to) is being destroyed.
void forgetPooled(const GameObject& object);

}  // namespace vesper
