#pragma once
// Dust puffs and sparks: small animated copies placed beside the hero that go away at the end of
// their own animation. The hero spawns them often, so the copies are pooled: a finished puff is
// switched off and kept for the next puff of the same template instead of being destroyed.
#include <vector>

#include "engine/scene/Component.h"

namespace vesper {

class DustPool;

class Dust_DestroyEvent : public Component {
public:
    static void reflect(TypeBuilder<Dust_DestroyEvent>& t);

    /// Animation event at the end of the puff: removes its object (back to its pool when it
    /// came from one).
    void destroyEvent();

    void onDestroy() override;

private:
    friend class DustPool;
    DustPool* pool_ = nullptr;  ///< not copied: a copy starts outside any pool
    const GameObject* template_ = nullptr;
};

/// The free puffs of every dust template, on one object of the scene; the puffs live under it.
class DustPool : public Component {
public:
    static inline InstanceSlot<DustPool> instance;
    static void reflect(TypeBuilder<DustPool>&) {}

    /// The pool of `world`, made on first use.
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
    friend class Dust_DestroyEvent;
    struct Shelf {
        const GameObject* dust = nullptr;
        std::vector<GameObject*> free;
    };
    Shelf& shelfOf(const GameObject& dust);
    GameObject* make(const GameObject& dust, Vec3 position);
    void giveBack(Dust_DestroyEvent& puff);
    void forget(const GameObject& puff);
    std::vector<Shelf> shelves_;
    int made_ = 0;
};

}  // namespace vesper
