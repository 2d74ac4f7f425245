#pragma once
// The core's plasma surge: a wall of plasma that bursts out behind the hero once the hero
// enters its stretch (`startZone`), rising `rise` units out of the floor as it sets off, then
// chases the hero to the right at a speed set by difficulty until it reaches `stopX` (its local
// x), where it holds and burns down in place. With a `leash` it never trails the hero by more
// than that: a fast run keeps it at its heels, and any stop lets it close in. It stands still
// before the countdown ends, after the run and during the hourglass. Like the wave, it ends a
// run through the hero's own downward test against the wave layer (its `Reach` child).
#include "engine/scene/Component.h"
#include "game/player/StageRun.h"

namespace vesper {

class Collider2D;

class CoreSurge : public Component, public LossSource {
public:
    LossCause lossCause() const override { return LossCause::Surge; }
    static void reflect(TypeBuilder<CoreSurge>& t);

    LayerMask PlayerLayer;            ///< layers whose colliders count as the hero
    GameObject* startZone = nullptr;  ///< its trigger sets the surge off; none: at the run's start
    float speed01 = 1.5f;             ///< beginner, world units per second
    float speed02 = 2.25f;            ///< intermediate
    float speed03 = 3.0f;             ///< hard
    float stopX = 0;                  ///< local x where the surge halts, short of the portal
    float rise = 0;                   ///< world units it climbs out of the floor on waking
    float riseSpeed = 8;              ///< world units per second while rising
    float sinkSpeed = 3;              ///< world units per second it sinks once halted
    float leash = 0;  ///< world units it may trail the hero's x at most while it chases (0: any)

    /// World units per second for a difficulty (1 to 3; anything else: 0).
    float speedFor(int difficulty) const;
    bool surging() const { return surging_; }
    bool halted() const { return halted_; }

    void awake() override;
    void update() override;

private:
    Collider2D* zone_ = nullptr;
    bool surging_ = false;
    bool halted_ = false;
    float risen_ = 0;  ///< world units risen since waking
    float sunk_ = 0;   ///< world units sunk since halting
};

}  // namespace vesper
