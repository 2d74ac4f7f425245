#pragma once
// A turret's bullet: flies straight at where the hero (type 1) or the turret's target point
// (type 2) was when it started, hangs still while the hourglass is on, bursts on the hero (ending
// a live run) or on solid level surfaces (layers 6 and 7), and removes itself after its lifetime
// (8 s, or 15 s for type 2). Bullets are pooled: removing one puts it back for the next shot.
#include "engine/data/Assets.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectPool.h"

namespace vesper {

class ParticleSystem;
class Rigidbody2D;

class Bullet : public Component, public Reusable {
public:
    static void reflect(TypeBuilder<Bullet>& t);

    float speed = 0;  ///< world units per second
    Rigidbody2D* rb = nullptr;
    Vec3 direction{};  ///< target minus start, fixed at launch
    ParticleSystem* bulletThrust = nullptr;
    AssetRef<Prefab> DieParticlePrefab;  ///< impact effect left where the bullet bursts
    GameObject* TargetPoint = nullptr;
    int Type = 1;  ///< 1: at the hero; 2: at TargetPoint

    void Destroyobject();

    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onTriggerEnter(Collider2D& other) override;
    void onDestroy() override;
    void reuse(const Component& source) override;

private:
    void launch();
    void burst();
    Vec2 flightVelocity() const;
    bool pendingLaunch_ = false;  // a reused copy launches before its next frame
};

}  // namespace vesper
