#pragma once
// Position, rotation (degrees about x, y, z) and scale of an object relative to its parent.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace vesper {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Vec3 localEulerAngles() const { return localEuler_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        touch();
    }
    void setLocalEulerAngles(Vec3 e) {
        localEuler_ = e;
        touch();
    }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        touch();
    }

    /// World-space position.
    Vec3 position() const;
    void setPosition(Vec3 worldPosition);
    /// World rotation about z in degrees (the sum down the hierarchy; 2D objects turn about z
    /// only).
    float rotationZ() const;
    /// World scale, signs included (a half turn about y mirrors x).
    Vec3 lossyScale() const;
    void translate(Vec3 delta) { setPosition(position() + delta); }

    Mat4 localMatrix() const { return Mat4::trs(localPosition_, localEuler_, localScale_); }
    Mat4 localToWorld() const;
    Vec3 transformPoint(Vec3 local) const { return localToWorld().transformPoint(local); }
    Vec3 inverseTransformPoint(Vec3 world) const {
        return localToWorld().inverseAffine().transformPoint(world);
    }

    Transform* parent() const { return parent_; }
    /// Moves this object under `parent` (null: to the scene root). Keeps the world position when
    /// `worldPositionStays`.
    void setParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int i) const { return children_[static_cast<size_t>(i)]; }
    int siblingIndex() const;
    /// Child by name, or by path "A/B/C".
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& other) const;

    /// Counts every change of this transform or one of its ancestors' (bodies follow moves).
    uint32_t version() const;

private:
    friend class World;
    void touch() { ++version_; }

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    uint32_t version_ = 0;
};

}  // namespace vesper
