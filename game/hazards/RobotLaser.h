#pragma once
// A robot turret. "Targeting" turrets aim at the hero while the hero stands in their range box,
// charge for 1.25 s and fire a burst of one, two or four bullets by difficulty; "Straight" turrets
// fire one bullet per cooldown along a fixed line to StraightTarget, optionally only while the
// hero is in range. Every attack shows the aiming line and plays the ready sound first. The
// hourglass pauses cooldowns and keeps new attacks from starting.
#include <string>

#include "engine/data/Assets.h"
#include "engine/scene/Component.h"

namespace vesper {

class Animator;
class AudioSource;
class BoxCollider2D;
class LineRenderer;

class RobotLaser : public Component {
public:
    static void reflect(TypeBuilder<RobotLaser>& t);

    GameObject* laserFirePoint = nullptr;  ///< muzzle: the line starts and bullets appear here
    AudioSource* GunReady = nullptr;       ///< played when the aiming line shows
    AudioSource* GunShoot = nullptr;       ///< played at each bullet
    LineRenderer* m_lineRenderer = nullptr;
    BoxCollider2D* Range = nullptr;
    float cooldown = 5;      ///< seconds between attacks
    float cooldownleft = 0;  ///< seconds; an attack may start below 0
    AssetRef<Prefab> bulletprefab;
    bool shot = false;  ///< an attack routine runs
    LayerMask PlayerLayer;
    GameObject* StraightTarget = nullptr;
    bool InRangeRequiredStraight = false;
    std::string Type;  ///< "Targeting" or "Straight"
    bool inRange = false;
    float shootDelay = 0;  ///< seconds from a straight attack's start to its aiming line

    Routine ShootTargeting();
    Routine ShootStraight();

    void awake() override;
    void start() override;
    void update() override;

private:
    GameObject* fireBullet();
    void showLine(bool shown);
    Animator* animator_ = nullptr;  // the turret's body: charge glow and recoil
};

/// True while the hourglass stops the clock (no run controller: false).
bool hourglassActive();
/// True while a run is live (no hero: false).
bool runLive();

}  // namespace vesper
