#pragma once
// Small stage for the hazard tests: a run controller in testing mode (the run is live at once,
// clocks still), a kinematic hero that stays where the test puts it, and whatever the test adds.
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "engine/scene/ObjectPool.h"
#include "game/hazards/Bullet.h"
#include "game/hazards/RobotLaser.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "tests/support/Harness.h"

namespace vesper::test {

/// Scene text with the run controller, the hero at (heroX, heroY) and `extra` objects.
inline std::string hazardScene(int difficulty, float heroX, float heroY, const std::string& extra,
                               bool live = true) {
    const std::string gm = live ? R"({"name": "GM", "components": [{"type": "GameManager",
        "fields": {"Testing": true, "currentstage": 3, "currentdifficulty": )" +
                                      std::to_string(difficulty) + "}}]},"
                                : "";
    return R"({"objects": [)" + gm + R"(
        {"name": "Hero", "tag": "Player", "layer": 8,
         "transform": {"position": [)" +
           std::to_string(heroX) + ", " + std::to_string(heroY) + R"(, 0]},
         "components": [{"type": "Rigidbody2D", "fields": {"bodyType": 1, "gravityScale": 0}},
                        {"type": "BoxCollider2D", "fields": {"size": [0.5, 1.2]}},
                        {"type": "Player", "fields": {"Body": "@Hero/Body", "originalgravity": 0}}],
         "children": [{"name": "Body"}]})" +
           (extra.empty() ? "" : ",\n" + extra) + "]}";
}

/// A turret from the game's prefab at (x, y) with RobotLaser fields overridden.
inline std::string turretAt(const std::string& name, float x, float y, const std::string& fields,
                            const std::string& prefab = "Turret") {
    return R"({"prefab": ")" + prefab + R"(", "name": ")" + name +
           R"(", "transform": {"position": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(, 0]}, "overrides": {"RobotLaser": {)" + fields + "}}}";
}

/// Every bullet that was fired, in flight or back in the pool (not the copies turrets reserve
/// before the run and have not used yet).
inline std::vector<Bullet*> allBullets(TestWorld& w) {
    std::vector<Bullet*> all, out;
    w->findObjectsOfType(all, true);
    const ObjectPool* pool = w->system<ObjectPool>();
    for (Bullet* b : all)
        if (!pool || !pool->unused(b->gameObject())) out.push_back(b);
    return out;
}
inline int bulletsInFlight(TestWorld& w) {
    std::vector<Bullet*> out;
    w->findObjectsOfType(out, false);
    return static_cast<int>(out.size());
}

/// Steps single frames until `done` holds; false after `maxFrames`.
template <class F>
bool stepUntil(TestWorld& w, F done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        w.step();
    }
    return done();
}

inline void moveHero(TestWorld& w, float x, float y) {
    w.find("Hero")->transform().setPosition({x, y, 0});
}

inline float speedOf(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace vesper::test
