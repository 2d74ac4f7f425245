// No seam between two of a map's colliders catches the hero: wherever two solid boxes meet with
// their tops at one height the hero runs across as on one floor, and wherever two boxes stack with
// their sides in line it slides down and jumps up past the join as along one wall. Every seam of
// every shipped map is tried, both ways.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Transform.h"
#include "game/player/Player.h"
#include "tests/game/player/HeroRoom.h"

namespace vesper::test {
namespace {

std::vector<std::string> shippedMaps() {
    std::vector<std::string> names;
    const auto dir = std::filesystem::path(VESPER_SOURCE_DIR) / "assets" / "maps";
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".tmj") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool same(float a, float b) {
    return std::fabs(a - b) < 1e-3f;
}

constexpr float kHeroCentreAboveFeet = 0.645f;  // the hero prefab's centre over its soles

class MapSeams : public ::testing::TestWithParam<std::string> {
protected:
    TestWorld w;
    Player* hero = nullptr;
    Rigidbody2D* body = nullptr;
    std::vector<Bounds2D> boxes;  // the map's solid, two-sided colliders
    LayerMask solid;

    void SetUp() override {
        w->types().add<RunRecorder>("RunRecorder");
        w.build(R"({"objects": [
          {"name": "Map", "components": [{"type": "TiledMap", "fields": {"map": "map:)" +
                GetParam() + R"("}}]},
          {"name": "Run", "components": [{"type": "RunRecorder"}]},
          {"name": "Controls", "tag": "GameController", "components": [{"type": "Canvas"}],
           "children": [{"name": "Stick", "components": [{"type": "RectTransform"}, {"type": "Joystick"}]}]},
          {"prefab": "Hero", "name": "Hero", "transform": {"position": [-50, -50, 0]},
           "overrides": {"Player": {"Gamestarted": true}}}]})");
        hero = Player::instance;
        ASSERT_NE(hero, nullptr);
        body = w.get<Rigidbody2D>("Hero");
        solid = w->layers().mask({"Ground", "Wall", "Slide", "Platform"});
        // Only the map's surfaces stay: the objects it placed (turrets, cars, ledges) go away.
        GameObject* map = w.find("Map");
        ASSERT_NE(map, nullptr);
        for (Transform* child : map->transform().children()) {
            GameObject& o = child->gameObject();
            auto* box = o.getComponent<BoxCollider2D>();
            if (!box || !solid.has(o.layer())) {
                o.setActive(false);
                continue;
            }
            if (!box->oneWay && !box->isTrigger) boxes.push_back(box->bounds());
        }
        w.step(2);
    }

    PhysicsWorld& physics() { return *w->system<PhysicsWorld>(); }

    /// True when nothing solid lies in the box from (x0, y0) to (x1, y1).
    bool clear(float x0, float y0, float x1, float y1) {
        return !physics().overlapBox({(x0 + x1) / 2, (y0 + y1) / 2}, {x1 - x0, y1 - y0}, 0, solid);
    }

    /// The hero at (x, y), still, holding `key` (or nothing) from the next frame.
    void place(float x, float y, Vec2 velocity, const std::string& key) {
        hero->note(HeroFact::RunLive, true);
        hero->transform().setPosition({x, y, 0});
        body->setVelocity(velocity);
        if (!key.empty()) w.press(key);
    }
    void letGo(const std::string& key) {
        w.release(key);
        w.step(1);
    }
    Vec2 at() const {
        const Vec3 p = hero->transform().position();
        return {p.x, p.y};
    }
};

TEST_P(MapSeams, TheHeroCrossesEveryFloorSeamAndEveryWallSeam) {
    int floors = 0, walls = 0;
    for (const Bounds2D& a : boxes)
        for (const Bounds2D& b : boxes) {
            // A floor: b starts where a ends, both tops at one height, room to run above.
            if (same(a.max().x, b.min().x) && same(a.max().y, b.max().y)) {
                const float x = a.max().x, top = a.max().y;
                for (int dir : {1, -1}) {
                    const Bounds2D& start = dir > 0 ? a : b;
                    const Bounds2D& end = dir > 0 ? b : a;
                    const float room = start.size.x - 0.3f;  // run-up on the first box
                    const float past = std::min(1.0f, end.size.x);
                    const float d = static_cast<float>(dir);
                    if (!clear(std::min(x - d * room, x + d * past), top + 0.05f,
                               std::max(x - d * room, x + d * past), top + 1.5f))
                        continue;
                    const std::string key = dir > 0 ? "d" : "a";
                    // Whether a snag catches depends on where the hero's steps fall: run-ups of
                    // several lengths, from a standstill to full speed.
                    for (float runUp : {0.6f, 1.1f, 1.7f, 2.3f, 2.9f}) {
                        if (runUp > room) break;
                        SCOPED_TRACE(testing::Message()
                                     << "floor seam at x " << x << ", top " << top
                                     << (dir > 0 ? ", running right" : ", running left") << " from "
                                     << runUp << " units before it");
                        place(x - d * runUp, top + kHeroCentreAboveFeet + 0.01f, {0, 0}, key);
                        w.step(25 + static_cast<int>(runUp * 15));
                        EXPECT_GT((at().x - x) * d, past * 0.6f);
                        letGo(key);
                        ++floors;
                    }
                }
            }
            // A wall: a sits on b with one side in line, room beside the join.
            if (!same(a.min().y, b.max().y)) continue;
            const float y = a.min().y;
            for (int side : {1, -1}) {  // +1: the wall's face looks left, the hero is left of it
                const bool inLine =
                    side > 0 ? same(a.min().x, b.min().x) : same(a.max().x, b.max().x);
                if (!inLine) continue;
                const float face = side > 0 ? a.min().x : a.max().x;
                const float beside = face - static_cast<float>(side) * 0.225f;
                const float far = face - static_cast<float>(side) * 1.0f;
                if (!clear(std::min(face, far) + 0.01f, y - 2.0f, std::max(face, far) - 0.01f,
                           y + 2.0f))
                    continue;
                SCOPED_TRACE(testing::Message()
                             << "wall seam at y " << y << ", face at x " << face
                             << (side > 0 ? ", wall on the right" : ", wall on the left"));
                const std::string key = side > 0 ? "d" : "a";
                // Sliding down past the join.
                place(beside, y + 1.0f, {0, 0}, key);
                w.step(60);
                EXPECT_LT(at().y, y - 0.7f) << "stopped at y " << at().y << " on the way down";
                // Jumping up past it, the head starting a little below the join.
                place(beside, y - 0.8f, {0, 7.5f}, key);
                float highest = at().y;
                for (int i = 0; i < 30; ++i) {
                    w.step(1);
                    highest = std::max(highest, at().y);
                }
                EXPECT_GT(highest, y + 0.1f) << "stopped at y " << highest << " on the way up";
                letGo(key);
                ++walls;
            }
        }
    std::printf("%s: %d floor runs, %d wall runs\n", GetParam().c_str(), floors, walls);
}

INSTANTIATE_TEST_SUITE_P(Maps, MapSeams, ::testing::ValuesIn(shippedMaps()),
                         [](const ::testing::TestParamInfo<std::string>& map) {
                             return map.param;
                         });

}  // namespace
}  // namespace vesper::test
