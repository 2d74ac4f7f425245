/*
 * Maps between world units and canvas pixels, and keeps the per-world lists that camera components
 * join when enabled and leave when disabled. Each frame the system first updates the virtual
 * cameras, then lets the brains read the results and move the real cameras. Camera::main searches
 * the same list, so a camera that has not joined is not found.
 */
#include "engine/camera/Camera.h"

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/GameObject.h"

namespace vesper {

void Camera::reflect(TypeBuilder<Camera>& t) {
    t.field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor);
}

Vec2 Camera::pixelSize() const {
    return world().canvasSize();
}

float Camera::aspect() const {
    const Vec2 s = pixelSize();
    // A canvas without height falls back to 16:9 instead of dividing by zero.
    return s.y > 0 ? s.x / s.y : 16.0f / 9.0f;
}

Rect Camera::viewRect() const {
    const Vec3 p = transform().position();
    const float hw = halfWidth();
    return {p.x - hw, p.y - orthographicSize, 2 * hw, 2 * orthographicSize};
}

Vec2 Camera::worldToScreenPoint(Vec2 w) const {
    const Vec2 size = pixelSize();
    const Vec3 p = transform().position();
    // k is pixels per world unit: 270 / (2 * 8.4375) = 16. A point 2 units above the camera then
    // lands 32 pixels above the middle, at y = 135 - 32 = 103.
    const float k = size.y / (2 * orthographicSize);
    return {(w.x - p.x) * k + size.x * 0.5f, size.y * 0.5f - (w.y - p.y) * k};
}

Vec2 Camera::screenToWorldPoint(Vec2 s) const {
    const Vec2 size = pixelSize();
    const Vec3 p = transform().position();
    const float k = size.y / (2 * orthographicSize);
    // Undoes worldToScreenPoint, with the y flip reversed, so the two must change together.
    return {p.x + (s.x - size.x * 0.5f) / k, p.y + (size.y * 0.5f - s.y) / k};
}

Camera* Camera::main(const World& world) {
    const auto* sys = world.system<CameraSystem>();
    if (!sys) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : sys->cameras()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().compareTag("MainCamera")) return c;
        // Remembered only as a fallback, as a tagged camera may still follow in the list.
        if (!first) first = c;
    }
    return first;
}

void Camera::onEnable() {
    joinSystem<CameraSystem>(this);
}
void Camera::onDisable() {
    leaveSystem<CameraSystem>(this);
}
void Camera::onDestroy() {
    onDisable();
}

// Camera system -----------------------------------------------------------------------------

namespace {
template <class T>
void addOnce(std::vector<T*>& v, T* x) {
    // Joining twice leaves one entry, and the order of joining is kept, which decides ties in
    // Camera::main.
    if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
}
template <class T>
void removeAll(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}
}  // namespace

void CameraSystem::add(Camera* c) {
    addOnce(cameras_, c);
}
void CameraSystem::remove(Camera* c) {
    removeAll(cameras_, c);
}
void CameraSystem::add(VirtualCamera* v) {
    addOnce(vcams_, v);
}
void CameraSystem::remove(VirtualCamera* v) {
    removeAll(vcams_, v);
    // Drops the brains' pointers to the leaving camera so none dangles. With live_ null, a brain's
    // next step cuts to its new choice instead of blending.
    for (CameraBrain* b : brains_)
        if (b->live_ == v) b->live_ = nullptr;
}
void CameraSystem::add(CameraBrain* b) {
    addOnce(brains_, b);
}
void CameraSystem::remove(CameraBrain* b) {
    removeAll(brains_, b);
}

void CameraSystem::lateUpdate() {
    const float dt = world().time().deltaTime;
    // Runs before the brains so that they see this frame's positions and stamps. setPriority also
    // updates lastPriority_, so its change is not stamped again here.
    for (VirtualCamera* v : vcams_) {
        // A priority written straight into the field counts as raised when it is seen.
        if (v->Priority != v->lastPriority_) {
            v->lastPriority_ = v->Priority;
            v->stamp_ = nextStamp();
        }
        v->updateState(dt);
    }
    for (CameraBrain* b : brains_) b->step(dt);
}

}  // namespace vesper
