#pragma once
// A reference that may outlive what it names: a callback a service delivers frames later, a
// sprite one component borrowed from another. It holds the component's slot in its world and
// the slot's generation, and checks them on every use: once the component is destroyed the
// generation is over, so the handle reads null from then on, whatever takes the slot later.
// Reflected reference fields need none of this (the world nulls them when their target goes);
// a handle is for what the reflection walk cannot see: private members, lambdas, other threads'
// hand-offs back to the main thread. A handle is used within its world's life.
#include <cstdint>

#include "engine/scene/Component.h"

namespace vesper {

namespace detail {
/// The component in `slot` of `world` while that slot is in `generation`; null otherwise.
Component* componentInSlot(World* world, uint32_t slot, uint32_t generation);
}  // namespace detail

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* target) {  // NOLINT: a handle is made from the pointer it stands for
        if (!target) return;
        const Component& c = *target;
        world_ = &c.world();
        slot_ = c.slot();
        generation_ = c.generation();
    }

    /// The component, or null once it was destroyed (or for an empty handle).
    T* get() const { return static_cast<T*>(detail::componentInSlot(world_, slot_, generation_)); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    /// Forgets the target.
    void reset() { *this = Handle(); }

private:
    World* world_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace vesper
