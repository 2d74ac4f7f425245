/*
 * Gives puffs back to the world's object pool when their animation ends, and keeps one scene
 * object under which new puffs are placed and counted. The hero asks of() for that object and
 * take() for a puff; destroyEvent later releases the puff, which take() may then hand out again.
 */
#include "game/player/Dust_DestroyEvent.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"

namespace vesper {

void Dust_DestroyEvent::reflect(TypeBuilder<Dust_DestroyEvent>& t) {
    t.op("destroyEvent", &Dust_DestroyEvent::destroyEvent);
}

void Dust_DestroyEvent::destroyEvent() {
    releasePooled(gameObject());
}

void Dust_DestroyEvent::onDestroy() {
    forgetPooled(gameObject());
}

DustPool& DustPool::of(World& world) {
    // The slot can still name a pool of another world or one already destroyed, so both are ruled
    // out before it is reused.
    if (instance && &instance->world() == &world && !instance->gameObject().isDestroyed())
        return *instance;
    GameObject& o = world.createObject("DustPool");
    auto* pool = o.addComponent<DustPool>();
    return *pool;
}

void DustPool::awake() {
    instance = this;
}

void DustPool::onDestroy() {
    instance.clearIf(this);
}

int DustPool::freeCount() const {
    const ObjectPool* pool = world().system<ObjectPool>();
    int n = 0;
    if (pool)
        for (const Transform* t : transform().children()) n += pool->isFree(t->gameObject());
    return n;
}

GameObject* DustPool::take(const GameObject& dust, Vec3 position) {
    const ObjectPool* pool = world().system<ObjectPool>();
    const size_t before = pool ? pool->size() : 0;
    GameObject* puff = takePooled(world(), dust, {position, std::nullopt, &transform()});
    // Growth of the pool tells a new copy from a reused one: 3 to 4 counts, 3 to 3 does not.
    // Without a pool every puff counts as new.
    if (puff && (!pool || pool->size() > before)) ++made_;
    return puff;
}

void DustPool::reserve(const GameObject& dust, int count) {
    ObjectPool* pool = world().system<ObjectPool>();
    // A negative count must stop here, since the cast to size_t would turn it into a huge one.
    if (!pool || count <= 0) return;
    const size_t before = pool->size();
    pool->reserve(dust, static_cast<size_t>(count),
                  {transform().position(), std::nullopt, &transform()});
    made_ += static_cast<int>(pool->size() - before);
}

}  // namespace vesper
