#pragma once
// Dust puffs and sparks: small animated copies placed beside the hero that go away at the end of
// their own animation. The hero spawns them often, so the copies come from the world's object
// pool: a finished puff is switched off and kept for the next puff of the same template instead
// of being destroyed.
#include "engine/scene/Component.h"

namespace vesper {

class Dust_DestroyEvent : public Component {
public:
    static void reflect(TypeBuilder<Dust_DestroyEvent>& t);

    /// Animation event at the end of the puff: removes its object (back to the pool when it
    /// came from one).
    void destroyEvent();

    void onDestroy() override;
};

/// The object the hero's puffs live under, one in the scene; the copies themselves are the
/// world's object pool's.
class DustPool : public Component {
public:
    static inline InstanceSlot<DustPool> instance;
    static void reflect(TypeBuilder<DustPool>&) {}

    /// The puffs' object of `world`, made on first use.
    static DustPool& of(World& world);
    /// A puff copied from `dust` (a reused one when there is one), placed at `position`; the
    /// caller finishes it. Null if the copy cannot be made.
    GameObject* take(const GameObject& dust, Vec3 position);
    /// Makes puffs of `dust` until the pool holds `count` of them, waiting switched off, so the
    /// first footsteps and landings of a run copy nothing.
    void reserve(const GameObject& dust, int count);
    /// Puffs made so far and puffs waiting for reuse (for tests and the state dump).
    int madeCount() const { return made_; }
    int freeCount() const;

    void awake() override;
    void onDestroy() override;

private:
    int made_ = 0;
};

}  // namespace vesper
