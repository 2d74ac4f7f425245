#pragma once
// A virtual camera: a framing the brain can give to the real camera. The live one is the
// active virtual camera with the highest Priority; among equals, the one raised most recently
// (enabled, or its priority changed). It follows `Follow` (plus `offset`) with a dead zone and
// damping, or stays where its object is when it follows nothing; it may be kept above a floor
// and between two sides. For platforming it can lead the target in the way it runs, and hold its
// height through jumps: with a jump band it frames the height the target last stood at and
// follows up or down only when the target leaves the band around it (or lands higher or lower).
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vesper {

class GameObject;

class VirtualCamera : public Component {
public:
    static void reflect(TypeBuilder<VirtualCamera>& t);

    int Priority = 10;
    GameObject* Follow = nullptr;
    Vec2 offset{};             ///< world units added to the target's position
    Vec2 damping{0.5f, 0.5f};  ///< seconds to close most of a gap (0: at once)
    Vec2 deadZone{};           ///< world units around the framing the target may move freely
    float orthographicSize = 8.4375f;  ///< lens, half the view height in world units
    /// With `limitBelow`, the framing never goes lower than `lowestY`: a target that falls off
    /// the stage drops out of the view instead of taking the camera down with it.
    bool limitBelow = false;
    float lowestY = 0;
    /// World units the framing leads the target in the way it runs (kept while it stands).
    float lookAhead = 0;
    /// Seconds to swing most of the lead to the other side when the target turns.
    float lookAheadDamping = 1;
    /// World units below and above the height the target last stood at that it may jump or
    /// drop through before the framing follows it; (0, 0) follows every move.
    Vec2 jumpBand{};
    /// With `limitX`, the framing's centre stays between `minX` and `maxX`: a small room whose
    /// ends stay at the view's edges.
    bool limitX = false;
    float minX = 0;
    float maxX = 0;

    /// Sets Priority and counts as raised now.
    void setPriority(int p);
    /// Where this camera looks now (x, y) and its lens.
    Vec2 statePosition() const { return position_; }
    uint64_t raisedStamp() const { return stamp_; }

    /// One step of following (the camera system calls it after every lateUpdate).
    void updateState(float dt);
    /// Jumps to the target at once (no damping) on the next update.
    void snapNextUpdate() { snap_ = true; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class CameraSystem;
    /// The target's framing point before damping: position, lead and jump band applied.
    Vec2 framingTarget(Vec2 target, float dt);

    Vec2 position_{};
    Vec2 lastTarget_{};
    float lead_ = 0;  // current lead, world units (signed)
    int runDirection_ = 1;
    float standY_ = 0;    // height the target last stood at
    float stillFor_ = 0;  // seconds the target has not moved up or down
    bool snap_ = true;
    uint64_t stamp_ = 0;
    int lastPriority_ = 0;
};

}  // namespace vesper
