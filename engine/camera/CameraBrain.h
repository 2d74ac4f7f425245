#pragma once
// Drives the Camera on its object from the virtual cameras: the highest priority is live, and
// a change of live camera blends position and lens over `blendTime` seconds (ease in and out).
// Without any active virtual camera the camera stays where it is.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vesper {

class VirtualCamera;

class CameraBrain : public Component {
public:
    static void reflect(TypeBuilder<CameraBrain>& t);

    float blendTime = 2.0f;  ///< seconds; 0 cuts

    VirtualCamera* liveCamera() const { return live_; }
    bool isBlending() const { return blending_; }
    /// 0..1 through the current blend (1 when not blending).
    float blendProgress() const;
    /// Picks the live camera and moves the camera (the camera system calls it).
    void step(float dt);
    /// The choice alone: highest Priority, ties to the most recently raised; null if none.
    static VirtualCamera* choose(const std::vector<VirtualCamera*>& cameras);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class CameraSystem;
    VirtualCamera* live_ = nullptr;
    bool blending_ = false;
    float blendElapsed_ = 0;
    Vec2 fromPosition_{};
    float fromSize_ = 0;
};

}  // namespace vesper
