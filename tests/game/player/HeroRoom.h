#pragma once
// A small room for the hero's tests: flat ground (top at y 0), the on-screen joystick, the hero
// prefab, and whatever blocks a test adds; a stand-in for the stage run that records wins and
// losses and ends the run like the stage run does.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/Player.h"
#include "game/player/Sensor_Vesper.h"
#include "game/player/StageRun.h"
#include "tests/support/Harness.h"

namespace vesper::test {

class RunRecorder : public Component, public StageRun {
public:
    static void reflect(TypeBuilder<RunRecorder>&) {}
    int wins = 0, losses = 0;
    void awake() override { StageRun::instance = this; }
    void onDestroy() override { StageRun::instance.clearIf(this); }
    int stage() const override { return 1; }
    int difficulty() const override { return 1; }
    float lapTime() const override { return 0; }
    bool hourglassActive() const override { return false; }
    void startHourglass() override {}
    void LobbyfromSetting() override {}
    void Replay() override {}
    void GameWin() override {
        ++wins;
        if (Player::instance) Player::instance->note(HeroFact::RunLive, false);
    }
    void GameLose() override {
        ++losses;
        if (Player::instance) Player::instance->note(HeroFact::RunLive, false);
    }
};

/// Records the particle effects the hero plays and stops.
class EffectRecorder : public Component {
public:
    static void reflect(TypeBuilder<EffectRecorder>& t) {
        t.op("Play", &EffectRecorder::Play).op("Stop", &EffectRecorder::Stop);
    }
    int plays = 0, stops = 0;
    void Play() { ++plays; }
    void Stop() { ++stops; }
};

/// A solid or trigger block from (x0, y0) to (x1, y1) on `layer`, as scene JSON.
inline std::string block(const std::string& name, const std::string& layer, float x0, float y0,
                         float x1, float y1, const std::string& extra = "", bool trigger = false) {
    return R"({"name": ")" + name + R"(", "layer": ")" + layer +
           R"(", "transform": {"position": [)" + std::to_string((x0 + x1) / 2) + ", " +
           std::to_string((y0 + y1) / 2) +
           R"(, 0]}, "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": )" +
           (trigger ? "true" : "false") + R"(, "size": [)" + std::to_string(x1 - x0) + ", " +
           std::to_string(y1 - y0) + "]}}" + extra + "]}";
}

class HeroRoom : public ::testing::Test {
protected:
    TestWorld w;
    Player* hero = nullptr;
    Rigidbody2D* body = nullptr;
    bool startRun = true;  ///< the run is live from the start

    HeroRoom() {
        w->types().add<RunRecorder>("RunRecorder");
        w->types().add<EffectRecorder>("EffectRecorder");
    }

    /// Builds the room with the hero's centre at (x, y); `playerFields` are extra Player values.
    void build(float x = 0, float y = 0.645f, const std::string& extraObjects = "",
               const std::string& playerFields = "") {
        std::string fields = std::string(R"("Gamestarted": )") + (startRun ? "true" : "false");
        if (!playerFields.empty()) fields += ", " + playerFields;
        w.build(R"({"objects": [)" + block("Ground", "Ground", -20, -1, 20, 0) + "," +
                R"({"name": "Run", "components": [{"type": "RunRecorder"}]},
                   {"name": "Controls", "tag": "GameController", "components": [{"type": "Canvas"}],
                    "children": [{"name": "Stick", "components": [{"type": "RectTransform"}, {"type": "Joystick"}]}]},
                   {"prefab": "Hero", "name": "Hero", "transform": {"position": [)" +
                std::to_string(x) + ", " + std::to_string(y) +
                R"(, 0]}, "overrides": {"Player": {)" + fields + "}}}" +
                (extraObjects.empty() ? "" : "," + extraObjects) + "]}");
        hero = Player::instance;
        ASSERT_NE(hero, nullptr);
        body = w.get<Rigidbody2D>("Hero");
        w.step(4);  // start, and let the sensors see what they touch
    }

    RunRecorder& run() { return *w.get<RunRecorder>("Run"); }
    /// Joystick deflection from the next frame on.
    void stick(float x, float y) {
        w.script("@0 stick " + std::to_string(x) + " " + std::to_string(y));
    }
    /// Presses a key for exactly one frame.
    void tap(const std::string& key) {
        w.press(key);
        w.step(1);
        w.release(key);
    }
    Vec2 pos() const {
        const Vec3 p = hero->transform().position();
        return {p.x, p.y};
    }
};

}  // namespace vesper::test
