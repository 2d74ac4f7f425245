#pragma once
// The wave of stage 3: a wall of water that moves right during a live run, faster by
// difficulty, and on hard speeds up at lap time 45 s. It stands still before the countdown ends,
// after the run, during the hourglass and in any other stage. Touching it is the hero's own test.
// A wave held behind a sluice gate (`startZone`) sleeps, sunk `rise` units under the floor, until
// the hero touches the zone; then it rises at `riseSpeed` while it starts to chase.
#include "engine/scene/Component.h"

namespace vesper {

class Collider2D;

class WaveComing : public Component {
public:
    static void reflect(TypeBuilder<WaveComing>& t);

    LayerMask PlayerLayer;            ///< layers whose colliders count as the hero
    GameObject* startZone = nullptr;  ///< its trigger lets the wave go; none: at the run's start
    float rise = 0;                   ///< world units it climbs out of the floor when let go
    float riseSpeed = 8;              ///< world units per second while rising

    /// World units per second for the run's difficulty and lap time.
    static float speedFor(int difficulty, float lapTime);
    bool released() const { return released_; }

    void awake() override;
    void update() override;

private:
    Collider2D* zone_ = nullptr;
    bool released_ = false;
    float risen_ = 0;  ///< world units risen since it was let go
};

}  // namespace vesper
