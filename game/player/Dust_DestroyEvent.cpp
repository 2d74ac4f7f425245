#include "game/player/Dust_DestroyEvent.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace vesper {

void Dust_DestroyEvent::reflect(TypeBuilder<Dust_DestroyEvent>& t) {
    t.op("destroyEvent", &Dust_DestroyEvent::destroyEvent);
}

void Dust_DestroyEvent::destroyEvent() {
    if (pool_ && gameObject().parent() == &pool_->gameObject() &&
        !pool_->gameObject().isDestroyed()) {
        pool_->giveBack(*this);
        return;
    }
    world().destroy(gameObject());
}

// Every hook of a destroyed batch runs before anything is freed, so the pool is still there
// when its puffs go with it.
void Dust_DestroyEvent::onDestroy() {
    if (pool_) pool_->forget(gameObject());
}

DustPool& DustPool::of(World& world) {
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
    int n = 0;
    for (const Shelf& s : shelves_) n += static_cast<int>(s.free.size());
    return n;
}

DustPool::Shelf& DustPool::shelfOf(const GameObject& dust) {
    auto shelf = std::find_if(shelves_.begin(), shelves_.end(),
                              [&](const Shelf& s) { return s.dust == &dust; });
    if (shelf != shelves_.end()) return *shelf;
    shelves_.push_back({&dust, {}});
    return shelves_.back();
}

GameObject* DustPool::make(const GameObject& dust, Vec3 position) {
    GameObject* puff = world().instantiate(dust, position, &transform());
    if (!puff) return nullptr;
    ++made_;
    if (auto* ev = puff->getComponent<Dust_DestroyEvent>()) {
        ev->pool_ = this;
        ev->template_ = &dust;
    }
    return puff;
}

GameObject* DustPool::take(const GameObject& dust, Vec3 position) {
    Shelf& shelf = shelfOf(dust);
    // Puffs destroyed by anything else than their animation leave the shelf here.
    while (!shelf.free.empty()) {
        GameObject* puff = shelf.free.back();
        shelf.free.pop_back();
        if (puff->isDestroyed()) continue;
        puff->transform().setPosition(position);
        puff->setActive(true);  // wakes its animator from the start
        return puff;
    }
    GameObject* puff = make(dust, position);
    if (puff && !puff->activeSelf()) puff->setActive(true);  // templates kept switched off
    return puff;
}

void DustPool::reserve(const GameObject& dust, int count) {
    int have = 0;
    for (const Transform* t : transform().children())
        if (const auto* ev = t->gameObject().getComponent<Dust_DestroyEvent>();
            ev && ev->template_ == &dust && !t->gameObject().isDestroyed())
            ++have;
    for (; have < count; ++have) {
        GameObject* puff = make(dust, transform().position());
        if (!puff) return;
        puff->setActive(false);
        shelfOf(dust).free.push_back(puff);
    }
}

void DustPool::forget(const GameObject& puff) {
    for (Shelf& s : shelves_) std::erase(s.free, &puff);
}

void DustPool::giveBack(Dust_DestroyEvent& puff) {
    GameObject& o = puff.gameObject();
    for (Shelf& s : shelves_) {
        if (s.dust != puff.template_) continue;
        o.setActive(false);
        s.free.push_back(&o);
        return;
    }
    world().destroy(o);
}

}  // namespace vesper
