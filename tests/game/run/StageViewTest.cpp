// What the player sees along every committed clear (tests/fixtures/stageN_dD.txt), played frame
// by frame in a headless world at the 480 x 270 canvas with the touch controls kept shown (as on
// a phone, `--touch`): no hazard (a turret, its aiming line, a bullet, a car) and no goal portal
// is drawn under the HUD clock, the options gear or an on-screen control, and every bullet that
// flies into the view left a turret that stood inside the camera's view when it fired.
// Rectangles are measured on the canvas: the world's through the drawing camera, the UI's from
// their layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/hazards/Bullet.h"
#include "game/hazards/CarMoveForward.h"
#include "game/hazards/RobotLaser.h"
#include "game/player/Player.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

// The UI the stage draws over the world, by object path.
constexpr const char* kCovers[] = {
    "HUD/Clock",
    "OptionMenu/OptionButton",
    "Controls/Joystick",
    "Controls/Jump",
    "Controls/Dash",
    "Controls/Slide",
    "AbilityButtons/JumpButton",
    "AbilityButtons/DashButton",
    "AbilityButtons/SlideButton",
    "AbilityButtons/HourglassButton",
};

struct Cover {
    const char* name;
    Rect rect;  // canvas pixels, origin top-left
};

/// The on-screen rectangle of a UI object, when it is drawn at all.
bool shownRect(World& world, const char* path, Rect& out) {
    GameObject* o = world.findObject(path);
    if (!o || !o->activeInHierarchy()) return false;
    for (Transform* t = &o->transform(); t; t = t->parent()) {
        const Canvas* c = t->gameObject().getComponent<Canvas>();
        if (c && !c->isShown()) return false;
    }
    const Selectable* s = o->getComponent<Selectable>();
    if (s && s->hideWithGamepad && !world.input().onScreenControlsShown()) return false;
    const RectTransform* rt = o->getComponent<RectTransform>();
    if (!rt) return false;
    out = rt->screenRect();
    return true;
}

Rect toCanvas(const Camera& cam, const Rect& world) {
    const Vec2 a = cam.worldToScreenPoint({world.x, world.y + world.h});
    const Vec2 b = cam.worldToScreenPoint({world.x + world.w, world.y});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

/// World bounds (lower-left corner and size) of what an object draws with its sprites.
bool drawnBounds(const GameObject& o, Rect& out) {
    bool any = false;
    auto add = [&](const SpriteRenderer& r) {
        if (!r.enabled() || !r.gameObject().activeInHierarchy() || !r.currentSprite()) return;
        const Rect b = r.worldBounds();
        const Rect box{b.x - b.w * 0.5f, b.y - b.h * 0.5f, b.w, b.h};
        if (!any) {
            out = box;
        } else {
            const float x0 = std::min(out.x, box.x), y0 = std::min(out.y, box.y);
            const float x1 = std::max(out.x + out.w, box.x + box.w);
            const float y1 = std::max(out.y + out.h, box.y + box.h);
            out = {x0, y0, x1 - x0, y1 - y0};
        }
        any = true;
    };
    if (const auto* r = o.getComponent<SpriteRenderer>()) add(*r);
    for (const Transform* t : o.transform().children())
        if (const auto* r = t->gameObject().getComponent<SpriteRenderer>()) add(*r);
    return any;
}

/// What was found hidden, by kind, with the frames it was seen in.
struct Finding {
    std::string what;
    int first = 0, last = 0, frames = 0;
    Rect at;  // where it was first seen, canvas pixels
};

class StageView : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    std::vector<Finding> findings;
    void note(int frame, const std::string& what, const Rect& at = {}) {
        for (Finding& f : findings)
            if (f.what == what) {
                f.last = frame;
                ++f.frames;
                return;
            }
        findings.push_back({what, frame, frame, 1, at});
    }
};

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int lastInputFrame(const std::string& script) {
    std::istringstream in(script);
    int last = 0;
    for (std::string line; std::getline(in, line);)
        if (line.size() > 1 && line[0] == '@') last = std::max(last, std::atoi(line.c_str() + 1));
    return last;
}

TEST_P(StageView, NothingThatHurtsHidesUnderTheHudOrFiresFromOutOfView) {
    const auto [stage, difficulty] = GetParam();
    const std::string path = test::fixturePath("stage" + std::to_string(stage) + "_d" +
                                               std::to_string(difficulty) + ".txt");
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    const std::string script = readText(path);
    Options options;
    options.difficulty = difficulty;
    options.touch = true;
    test::TestWorld w(options);
    ASSERT_TRUE(w.loadScene("Stage" + std::to_string(stage)));
    w.script(script);
    World& world = w.world();

    std::vector<RobotLaser*> turrets;
    world.findObjectsOfType(turrets);
    std::vector<GameObject*> portals;
    world.findAllWithTag("Portal", portals);
    std::set<const GameObject*> flying;  // bullets in the air at the frame before
    std::map<const GameObject*, const RobotLaser*> unseen;  // shot by a turret out of view
    std::vector<Bullet*> bullets;
    std::vector<CarMoveForward*> cars;
    std::vector<Cover> covers;
    bool cleared = false;
    int frames = 0, buttonsShown = 0;  // the touch buttons stay up while the keys play

    const int end = lastInputFrame(script) + 600;
    for (int frame = 0; frame < end && !cleared; ++frame) {
        w.step();
        const GameObject* board = world.findObject("WinBoard");
        cleared = board && board->activeInHierarchy();
        const Camera* cam = Camera::main(world);
        ASSERT_NE(cam, nullptr);
        const Rect view = cam->viewRect();

        covers.clear();
        for (const char* p : kCovers) {
            Rect r;
            if (shownRect(world, p, r)) covers.push_back({p, r});
        }
        Rect jump;
        ++frames;
        if (shownRect(world, "AbilityButtons/JumpButton", jump)) ++buttonsShown;
        auto under = [&](const Rect& worldBox, const std::string& what) {
            const Rect c = toCanvas(*cam, worldBox);
            for (const Cover& cover : covers)
                if (cover.rect.overlaps(c)) {
                    note(frame, what + " under " + cover.name, c);
                    return;
                }
        };
        for (RobotLaser* t : turrets) {
            if (!t->gameObject().activeInHierarchy()) continue;
            Rect b;
            if (drawnBounds(t->gameObject(), b)) under(b, "turret " + t->gameObject().name());
            const LineRenderer* line = t->m_lineRenderer;
            if (line && line->enabled() && line->positionCount() >= 2) {
                // The aiming line, sampled every half canvas pixel (1/32 unit).
                const Vec3 a = line->getPosition(0), z = line->getPosition(1);
                const float len = std::max(std::abs(z.x - a.x), std::abs(z.y - a.y));
                const int steps = std::max(1, static_cast<int>(len * 32));
                for (int i = 0; i <= steps; ++i) {
                    const float k = static_cast<float>(i) / static_cast<float>(steps);
                    const Vec2 p{a.x + (z.x - a.x) * k, a.y + (z.y - a.y) * k};
                    const Vec2 s = cam->worldToScreenPoint(p);
                    const auto hit =
                        std::find_if(covers.begin(), covers.end(),
                                     [&](const Cover& c) { return c.rect.contains(s); });
                    if (hit != covers.end()) {
                        note(frame,
                             "aiming line of " + t->gameObject().name() + " under " + hit->name);
                        break;
                    }
                }
            }
        }
        bullets.clear();
        world.findObjectsOfType(bullets);
        std::set<const GameObject*> now;
        for (Bullet* b : bullets) {
            const GameObject& o = b->gameObject();
            now.insert(&o);
            Rect box;
            if (drawnBounds(o, box)) under(box, "a bullet");
            if (!flying.count(&o)) {
                // A new bullet: did the turret whose muzzle it left stand in the view?
                const Vec3 at = o.transform().position();
                const RobotLaser* from = nullptr;
                float best = 1e9f;
                for (const RobotLaser* t : turrets) {
                    const GameObject* m = t->laserFirePoint;
                    if (!m) continue;
                    const Vec3 p = m->transform().position();
                    const float d = (p.x - at.x) * (p.x - at.x) + (p.y - at.y) * (p.y - at.y);
                    if (d < best) best = d, from = t;
                }
                const Vec3 m = from ? from->laserFirePoint->transform().position() : at;
                if (from && !view.contains({m.x, m.y})) unseen[&o] = from;
            }
            // A shot from out of view matters once it flies into the view, where it can hit.
            const auto u = unseen.find(&o);
            if (u != unseen.end() && drawnBounds(o, box) && box.overlaps(view)) {
                note(frame, "a bullet from " + u->second->gameObject().name() + " out of view");
                unseen.erase(u);
            }
        }
        for (auto u = unseen.begin(); u != unseen.end();)
            u = now.count(u->first) ? std::next(u) : unseen.erase(u);
        flying.swap(now);
        cars.clear();
        world.findObjectsOfType(cars);
        for (CarMoveForward* c : cars) {
            Rect box;
            if (drawnBounds(c->gameObject(), box)) under(box, "a car");
        }
        for (const GameObject* p : portals) {
            Rect box;
            if (p->activeInHierarchy() && drawnBounds(*p, box)) under(box, "the portal");
        }
    }
    EXPECT_TRUE(cleared) << path << " did not clear in this world";
    EXPECT_GT(buttonsShown, frames * 9 / 10) << "the touch controls hid while the keys played";

    auto describe = [](const std::vector<Finding>& list) {
        std::string text;
        for (const Finding& f : list)
            text += "  " + f.what + ": frames " + std::to_string(f.first) + " to " +
                    std::to_string(f.last) + " (" + std::to_string(f.frames) + "), first at " +
                    std::to_string(static_cast<int>(f.at.x)) + "," +
                    std::to_string(static_cast<int>(f.at.y)) + " " +
                    std::to_string(static_cast<int>(f.at.w)) + "x" +
                    std::to_string(static_cast<int>(f.at.h)) + "\n";
        return text;
    };
    EXPECT_TRUE(findings.empty()) << path << ":\n" << describe(findings);
}

std::vector<std::pair<int, int>> everyClear() {
    std::vector<std::pair<int, int>> all;
    for (int s = 1; s <= 6; ++s)
        for (int d = 1; d <= 3; ++d) all.push_back({s, d});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Clears, StageView, ::testing::ValuesIn(everyClear()),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& p) {
                             return "Stage" + std::to_string(p.param.first) + "_d" +
                                    std::to_string(p.param.second);
                         });

}  // namespace
}  // namespace vesper
