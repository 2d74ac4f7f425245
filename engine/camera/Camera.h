#pragma once
// The orthographic camera that draws the world: it looks at its object's position; its view is
// 2 x orthographicSize world units high and as wide as the canvas's aspect. The default size
// 8.4375 puts 16 canvas pixels in one world unit on the 270-pixel-high canvas.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace vesper {

class Camera : public Component {
public:
    static void reflect(TypeBuilder<Camera>& t);

    static constexpr float kDefaultSize = 8.4375f;
    float orthographicSize = kDefaultSize;  ///< half the view height, world units
    Color backgroundColor = Color::rgba8(24, 20, 37);

    /// Canvas size in pixels (the engine's screen size).
    Vec2 pixelSize() const;
    /// Width over height of the canvas.
    float aspect() const;
    /// Half the view width in world units: orthographicSize x aspect.
    float halfWidth() const { return orthographicSize * aspect(); }
    /// The view in world units (lower-left corner and size).
    Rect viewRect() const;
    /// A world point in canvas pixels (origin top-left, y down, like the UI).
    Vec2 worldToScreenPoint(Vec2 world) const;
    Vec2 screenToWorldPoint(Vec2 screen) const;

    /// The camera that draws: the first active one tagged "MainCamera", else the first active.
    static Camera* main(const World& world);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
};

/// Keeps the cameras, virtual cameras and brains of a world and steps the brains after every
/// component's lateUpdate.
class VirtualCamera;
class CameraBrain;
class CameraSystem : public System {
public:
    void lateUpdate() override;
    bool simulates() const override { return true; }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<VirtualCamera*>& virtualCameras() const { return vcams_; }

    void add(Camera* c);
    void remove(Camera* c);
    void add(VirtualCamera* v);
    void remove(VirtualCamera* v);
    void add(CameraBrain* b);
    void remove(CameraBrain* b);
    /// A counter that orders priority raises (ties go to the most recently raised).
    uint64_t nextStamp() { return ++stamp_; }

private:
    std::vector<Camera*> cameras_;
    std::vector<VirtualCamera*> vcams_;
    std::vector<CameraBrain*> brains_;
    uint64_t stamp_ = 0;
};

}  // namespace vesper
