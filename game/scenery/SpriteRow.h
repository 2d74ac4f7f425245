#pragma once
// The live sprites of one scenery row (a background layer, the platform strip), ordered from
// left (first) to right (last), and the parked copies a clearing row reuses. Rows grow at both
// ends without a node per sprite, so moving, testing and clearing a row never allocates; only
// growing past the capacity reached so far does.
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace vesper {

class GameObject;
class SpriteRenderer;
class World;

struct RowSprite {
    SpriteRenderer* renderer = nullptr;
    const GameObject* source = nullptr;  ///< the template it was copied from
};

class SpriteRow {
public:
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const RowSprite& first() const { return buf_[head_]; }
    const RowSprite& last() const { return buf_[head_ + count_ - 1]; }
    const RowSprite& operator[](size_t i) const { return buf_[head_ + i]; }
    /// Room for sprites the row holds at present (its buffer).
    size_t capacity() const { return buf_.size(); }

    void pushBack(const RowSprite& s);
    void pushFront(const RowSprite& s);
    void popFront() { ++head_, --count_; }
    void popBack() { --count_; }
    /// Walks the row from first to last and unlinks the sprites `remove(sprite, sizeNow)` picks;
    /// `sizeNow` is how many sprites the row holds at that moment.
    template <class F>
    void removeWhere(F&& remove) {
        size_t write = head_;
        const size_t end = head_ + count_;
        size_t live = count_;
        for (size_t read = head_; read < end; ++read) {
            if (remove(buf_[read], live)) {
                --live;
                continue;
            }
            buf_[write++] = buf_[read];
        }
        count_ = live;
    }

private:
    void grow(bool atFront);
    std::vector<RowSprite> buf_;
    size_t head_ = 0;
    size_t count_ = 0;
};

/// Copies taken out of a row, deactivated, waiting to be shown again as a fresh copy of the
/// same template.
class CopyPool {
public:
    /// A parked copy of `source`, still inactive; null if there is none.
    GameObject* take(const GameObject* source);
    /// Deactivates the copy and keeps it for reuse.
    void park(GameObject& copy, const GameObject* source);
    size_t size() const { return parked_.size(); }

private:
    struct Parked {
        GameObject* copy;
        const GameObject* source;
    };
    std::vector<Parked> parked_;
};

namespace scenery {
/// A copy of `source` at world position `position` with rotation `euler` (degrees), as a free
/// scene object: reused from `pool` when it holds one, else copied. Left inactive when it comes
/// from the pool or `source` is inactive itself; the caller activates it.
GameObject* placeCopy(World& world, CopyPool* pool, const GameObject& source, Vec3 position,
                      Vec3 euler);
/// The world rotation of an object's transform as Euler angles (x, y from its own, z summed).
Vec3 worldEuler(const GameObject& o);
/// Moves a root object by `delta` along its own axes (rotation only, not scale).
void translateSelf(GameObject& o, Vec3 delta);
}  // namespace scenery

}  // namespace vesper
