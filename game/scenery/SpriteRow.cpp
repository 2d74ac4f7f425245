/*
 * Stores a row as one contiguous run inside a larger vector, with free slots before head_ and
 * after the last sprite. A push at either end fills one free slot, and grow runs first when that
 * side has none left. CopyPool keeps deactivated copies beside the template each came from, and
 * placeCopy asks it for a match before having the world make a new copy.
 */
#include "game/scenery/SpriteRow.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace vesper {

void SpriteRow::pushBack(const RowSprite& s) {
    if (head_ + count_ == buf_.size()) grow(false);
    buf_[head_ + count_] = s;
    ++count_;
}

void SpriteRow::pushFront(const RowSprite& s) {
    if (head_ == 0) grow(true);
    --head_;
    buf_[head_] = s;
    ++count_;
}

void SpriteRow::grow(bool atFront) {
    // Put the sprites in the middle, so either end has space again; double the room only when
    // they fill half of it (a row that gains at one end and loses at the other keeps its buffer).
    const bool roomy = buf_.size() >= 16 && count_ * 2 <= buf_.size();
    const size_t capacity = roomy ? buf_.size() : buf_.size() < 8 ? 16 : buf_.size() * 2;
    const size_t spare = capacity - count_;
    // An odd spare slot goes to the side being pushed to. With 16 slots and 6 sprites, spare is 10
    // and newHead 5, which leaves 5 free at each end.
    const size_t newHead = atFront ? spare - spare / 2 : spare / 2;
    if (roomy) {
        const auto from = buf_.begin() + static_cast<std::ptrdiff_t>(head_);
        const auto to = from + static_cast<std::ptrdiff_t>(count_);
        // The old and new runs can overlap, so the copy starts at the end that moves into free
        // slots; the other direction would overwrite sprites not yet moved.
        if (newHead < head_)
            std::copy(from, to, buf_.begin() + static_cast<std::ptrdiff_t>(newHead));
        else
            std::copy_backward(from, to,
                               buf_.begin() + static_cast<std::ptrdiff_t>(newHead + count_));
        head_ = newHead;
        return;
    }
    std::vector<RowSprite> next(capacity);
    for (size_t i = 0; i < count_; ++i) next[newHead + i] = buf_[head_ + i];
    buf_.swap(next);
    head_ = newHead;
}

GameObject* CopyPool::take(const GameObject* source) {
    for (size_t i = parked_.size(); i-- > 0;) {
        if (parked_[i].source != source) continue;
        GameObject* copy = parked_[i].copy;
        // The last entry fills the gap, so removal shifts nothing, but the parked order is not
        // kept.
        parked_[i] = parked_.back();
        parked_.pop_back();
        return copy;
    }
    return nullptr;
}

void CopyPool::park(GameObject& copy, const GameObject* source) {
    copy.setActive(false);
    parked_.push_back({&copy, source});
}

namespace scenery {

GameObject* placeCopy(World& world, CopyPool* pool, const GameObject& source, Vec3 position,
                      Vec3 euler) {
    if (pool) {
        if (GameObject* reused = pool->take(&source)) {
            reused->transform().setLocalEulerAngles(euler);
            reused->transform().setPosition(position);
            return reused;
        }
    }
    // The copy stays dormant until its transform is set, so it wakes already in place.
    GameObject* copy = world.copyDormant(source, nullptr, false);
    copy->transform().setLocalEulerAngles(euler);
    copy->transform().setPosition(position);
    world.wake(*copy);
    return copy;
}

Vec3 worldEuler(const GameObject& o) {
    const Vec3 e = o.transform().localEulerAngles();
    return {e.x, e.y, o.transform().rotationZ()};
}

void translateSelf(GameObject& o, Vec3 delta) {
    const Vec3 e = o.transform().localEulerAngles();
    // Unit scale keeps the length of delta: with e = (0, 180, 0), a delta of (1, 0, 0) becomes
    // (-1, 0, 0).
    const Vec3 d = (e == Vec3{}) ? delta : Mat4::trs({}, e, {1, 1, 1}).transformVector(delta);
    o.transform().setLocalPosition(o.transform().localPosition() + d);
}

}  // namespace scenery

}  // namespace vesper
