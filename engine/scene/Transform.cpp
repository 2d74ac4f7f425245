/*
 * Derives world position, turn and scale from local values by walking up the parents, and keeps
 * the links between parent and children. World values are not stored: setPosition and setParent
 * convert them back to local ones. A change raises only the transform's own counter, and version
 * adds the counters up the chain, so a moved ancestor shows as well.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace vesper {

Mat4 Transform::localToWorld() const {
    Mat4 m = localMatrix();
    for (const Transform* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->localToWorld().transformPoint(localPosition_);
}

void Transform::setPosition(Vec3 p) {
    if (!parent_)
        setLocalPosition(p);
    else
        setLocalPosition(parent_->localToWorld().inverseAffine().transformPoint(p));
}

float Transform::rotationZ() const {
    float z = 0;
    for (const Transform* t = this; t; t = t->parent_) z += t->localEuler_.z;
    return z;
}

Vec3 Transform::lossyScale() const {
    Mat4 m = localToWorld();
    Vec3 ax = m.transformVector({1, 0, 0}), ay = m.transformVector({0, 1, 0}),
         az = m.transformVector({0, 0, 1});
    // A mirrored axis shows as a negative diagonal entry for the turns 2D objects use.
    return {ax.length() * (m.m[0] < 0 ? -1.0f : 1.0f), ay.length() * (m.m[5] < 0 ? -1.0f : 1.0f),
            az.length() * (m.m[10] < 0 ? -1.0f : 1.0f)};
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    // A parent from this object's own subtree would close a loop that the upward walks never
    // leave.
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
    // Both are worked out through the old parent, so they must be read before the links change.
    const Vec3 world = position();
    const Vec3 scale = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        setPosition(world);
        if (parent_) {
            Vec3 ps = parent_->lossyScale();
            // A world scale of 2 under a parent of scale 4 becomes a local 0.5; a zero parent
            // scale keeps the world value to avoid dividing by zero.
            localScale_ = {ps.x != 0 ? scale.x / ps.x : scale.x,
                           ps.y != 0 ? scale.y / ps.y : scale.y,
                           ps.z != 0 ? scale.z / ps.z : scale.z};
        }
    }
    owner_->world().onParentChanged(*owner_);
    touch();
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

// An empty path gives this transform, and empty parts are skipped, so "A//B" equals "A/B". Of
// several children with one name only the first is followed.
Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (const Transform* c : t->children_)
            if (c->owner_->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
    }
    return const_cast<Transform*>(t);
}

// A transform counts as a child of itself here.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

uint32_t Transform::version() const {
    uint32_t v = 0;
    for (const Transform* t = this; t; t = t->parent_) v += t->version_;
    return v;
}

}  // namespace vesper
