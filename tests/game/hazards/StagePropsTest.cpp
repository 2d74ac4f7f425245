// Cars, the wave, the fall rule, speed boosters and tutorial prompts.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hazards/CarBump.h"
#include "game/hazards/CarExit.h"
#include "game/hazards/CarHorn.h"
#include "game/hazards/CarMoveForward.h"
#include "game/hazards/SpeedBooster.h"
#include "game/hazards/WaveComing.h"
#include "game/hazards/tutorial.h"
#include "game/settings/DeviceSettings.h"
#include "tests/game/hazards/HazardFixture.h"

namespace vesper {
namespace {

using test::TestWorld;

TEST(CarMoveForward, EasesLinearlyToTopSpeedFromTheSceneLoad) {
    TestWorld w;
    // The plain car moves itself; the game's car prefab moves through its kinematic body.
    w.build(test::hazardScene(1, 0, -50, R"(
        {"name": "Plain", "components": [{"type": "CarMoveForward",
            "fields": {"moveSpeed": 2, "accelerationTime": 1}}]},
        {"prefab": "Car", "name": "Car", "transform": {"position": [0, 10, 0]},
         "overrides": {"CarMoveForward": {"moveSpeed": 2, "accelerationTime": 1}}})",
                              false));
    auto* plain = w.find("Plain");
    auto* body = w.get<Rigidbody2D>("Car");
    // Distance of a linear ramp to 2 u/s over 1 s, then 2 u/s.
    auto expected = [](double t) { return t < 1 ? t * t : 1 + 2 * (t - 1); };
    for (double at : {0.5, 1.0, 2.0, 3.0}) {
        while (w->time().time < at - 1e-9) w.step();
        SCOPED_TRACE(at);
        EXPECT_NEAR(plain->transform().position().x, expected(at), 0.04);
        EXPECT_NEAR(body->velocity().x, 2 * std::min(at, 1.0), 0.04);
    }
    EXPECT_NEAR(w.find("Car")->transform().position().x, expected(3.0), 0.1);
    // The wheels turned clockwise by distance / radius.
    const float turned = w.find("Car/WheelFront")->transform().localEulerAngles().z;
    EXPECT_LT(turned, 0);
}

// Oncoming traffic is a car turned half about y; a car only mirrored by its scale is still
// driven along the unmirrored axis, as is one inside a mirrored parent.
TEST(CarMoveForward, DrivesAlongItsTurnedAxisNotItsScale) {
    struct Case {
        const char* what;
        const char* transform;
        float direction;
    };
    const Case cases[] = {
        {"plain", R"({"position": [0, 10, 0]})", 1},
        {"half turn about y", R"({"position": [0, 10, 0], "rotation": [0, 180, 0]})", -1},
        {"mirrored by scale", R"({"position": [0, 10, 0], "scale": [-1, 1, 1]})", 1},
        {"quarter turn about z", R"({"position": [0, 10, 0], "rotation": [0, 0, 90]})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        w.build(test::hazardScene(
            1, 0, -50,
            std::string(R"({"prefab": "Car", "name": "Car", "transform": )") + c.transform +
                R"(, "overrides": {"CarMoveForward": {"moveSpeed": 2, "accelerationTime": 0}}})",
            false));
        w.step(2);
        EXPECT_NEAR(w.get<Rigidbody2D>("Car")->velocity().x, 2 * c.direction, 1e-3);
    }
}

// Oncoming cars drive into the exit zone and are switched off there; the hero passing through
// the same zone is left alone.
TEST(CarExit, SwitchesOffCarsThatDriveInAndNothingElse) {
    TestWorld w;
    w.build(test::hazardScene(1, 0, 1, R"(
        {"prefab": "Car", "name": "Near", "transform": {"position": [4, 0, 0], "rotation": [0, 180, 0]},
         "overrides": {"CarMoveForward": {"moveSpeed": 3, "accelerationTime": 0}}},
        {"prefab": "CarTaxi", "name": "Far", "transform": {"position": [12, 0, 0], "rotation": [0, 180, 0]},
         "overrides": {"CarMoveForward": {"moveSpeed": 3, "accelerationTime": 0}}},
        {"name": "Exit", "layer": "Trigger", "transform": {"position": [-0.5, 1.5, 0]},
         "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1, 3]}},
                        {"type": "CarExit"}]})",
                              false));
    auto* exit = w.get<CarExit>("Exit");
    w.step(10);
    EXPECT_TRUE(w.find("Near")->activeSelf());
    // The near car's front (1.875 ahead of its middle) reaches the zone after 4 - 1.875 units.
    ASSERT_TRUE(test::stepUntil(
        w, [&] { return !w.find("Near")->activeSelf(); }, 120));
    EXPECT_NEAR(w.find("Near")->transform().position().x, 1.875f, 0.1f);
    EXPECT_EQ(exit->carsTaken(), 1);
    EXPECT_TRUE(w.find("Far")->activeSelf());
    ASSERT_TRUE(test::stepUntil(
        w, [&] { return !w.find("Far")->activeSelf(); }, 300));
    EXPECT_EQ(exit->carsTaken(), 2);
    // The hero stands in the zone the whole time.
    EXPECT_TRUE(w.find("Hero")->activeSelf());
}

// An oncoming car honks once when the hero stands in its way, not while the hero stays there,
// and again after the hero has been out of its way; never at a hero behind it or above it.
TEST(CarHorn, HonksOnceAtAHeroInItsWay) {
    TestWorld w;
    w.build(test::hazardScene(1, -20, 1, R"(
        {"prefab": "Car", "name": "Car", "transform": {"position": [0, 0, 0], "rotation": [0, 180, 0]},
         "overrides": {"CarMoveForward": {"moveSpeed": 0}}})"));
    auto* horn = w.get<CarHorn>("Car");
    struct Step {
        const char* where;
        float x, y;
        int honks;
    };
    // The car faces left: its bumper is at x -1.9, the horn reaches to x -4.9.
    const Step steps[] = {{"far ahead", -20, 1, 0},  {"in its way", -4, 1, 1},
                          {"still there", -3, 1, 1}, {"on its roof", -1, 3, 1},
                          {"behind it", 5, 1, 1},    {"in its way again", -2.5f, 0.5f, 2},
                          {"high above", -3, 5, 2}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.where);
        test::moveHero(w, s.x, s.y);
        w.step(3);
        EXPECT_EQ(horn->honks(), s.honks);
    }
    EXPECT_TRUE(w.get<AudioSource>("Car/Horn")->isPlaying());
}

// A car that runs into the hero bumps it with a thud and a puff at its near edge, once per
// meeting; a hero riding on the roof is no bump.
TEST(CarBump, ThudsOnceWhenACarMeetsTheHero) {
    TestWorld w;
    w.build(R"({"objects": [
        {"name": "Ground", "layer": "Ground", "transform": {"position": [0, -0.5, 0]},
         "components": [{"type": "BoxCollider2D", "fields": {"size": [60, 1]}}]},
        {"name": "Hero", "tag": "Player", "layer": "Player", "transform": {"position": [3, 0.61, 0]},
         "components": [{"type": "Rigidbody2D", "fields": {"gravityScale": 2, "fixedRotation": true}},
                        {"type": "BoxCollider2D", "fields": {"size": [0.4, 1.2]}},
                        {"type": "Player", "fields": {"Gamestarted": true}}]},
        {"prefab": "Car", "name": "Car", "transform": {"position": [-3, 0.02, 0]},
         "overrides": {"CarMoveForward": {"moveSpeed": 4, "accelerationTime": 0}}}]})");
    auto* bump = w.get<CarBump>("Car");
    ASSERT_NE(bump, nullptr);
    w.stepSeconds(0.5f);
    EXPECT_EQ(bump->bumps(), 0);
    for (int i = 0; i < 90 && bump->bumps() == 0; ++i) w.step();  // the bumper reaches the hero
    ASSERT_EQ(bump->bumps(), 1);
    EXPECT_TRUE(w.get<AudioSource>("Car/Bump")->isPlaying());
    EXPECT_TRUE(w.get<ParticleSystem>("Car/BumpFx")->isPlaying());
    EXPECT_NEAR(w.find("Car/BumpFx")->transform().position().x,
                w.find("Car")->transform().position().x + 1.875f, 0.01f);
    w.stepSeconds(1);  // and pushes it along
    EXPECT_EQ(bump->bumps(), 1);
    EXPECT_GT(w.find("Hero")->transform().position().x, 3.5f);
    // Lifted onto the roof: riding along is no new bump.
    const Vec3 car = w.find("Car")->transform().position();
    w.find("Hero")->transform().setPosition({car.x, car.y + 2.2f, 0});
    w.stepSeconds(1);
    EXPECT_EQ(bump->bumps(), 1);
}

TEST(WaveComing, SpeedsByDifficultyAndTheSurgeOnHard) {
    struct Case {
        int difficulty;
        float lapTime;
        float speed;
    };
    const Case cases[] = {{1, 10, 1}, {2, 10, 1.75f}, {3, 0, 2}, {3, 44.99f, 2},
                          {3, 45, 6}, {3, 80, 6},     {1, 80, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.difficulty) + " at " + std::to_string(c.lapTime));
        TestWorld w;
        w.build(test::hazardScene(c.difficulty, 0, -50, R"(
            {"name": "Shore", "transform": {"position": [5, 0, 0]},
             "children": [{"prefab": "Wave", "name": "Wave"}]})"));
        w.step();
        GameManager::instance->LapTime = c.lapTime;  // the testing run keeps its clocks still
        const float x0 = w.find("Shore/Wave")->transform().localPosition().x;
        w.step(60);
        EXPECT_NEAR(w.find("Shore/Wave")->transform().localPosition().x - x0, c.speed, 1e-3);
    }
}

TEST(WaveComing, StandsStillOutsideALiveRunOfStageThree) {
    struct Case {
        const char* name;
        bool live;
        bool hourglass;
        int stage;
    };
    const Case cases[] = {{"before or after the run", false, false, 3},
                          {"during the hourglass", true, true, 3},
                          {"in another stage", true, false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        w.build(test::hazardScene(3, 0, -50, R"({"prefab": "Wave", "name": "Wave"})"));
        w.step();
        Player::instance->note(HeroFact::RunLive, c.live);
        GameManager::instance->HourglassActive = c.hourglass;
        GameManager::instance->currentstage = c.stage;
        const float x0 = w.find("Wave")->transform().position().x;
        w.step(60);
        EXPECT_EQ(w.find("Wave")->transform().position().x, x0);
    }
}

TEST(MapRule, AFallBelowTheMapLosesTheRunOnce) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        TestWorld w;
        w.build(test::hazardScene(1, 0, 2,
                                  std::string(R"({"prefab": "MapRule", "name": "Rule",
            "overrides": {"MapRule": {"Map4": )") +
                                      (on ? "true" : "false") + "}}}"));
        w.step(10);
        EXPECT_EQ(w.log().count("Failed"), 0) << "above the map";
        w.get<Rigidbody2D>("Hero")->setVelocity({0, -6});
        w.stepSeconds(3);
        EXPECT_LT(w.find("Hero/Body")->transform().position().y, -10);
        EXPECT_EQ(w.log().count("Failed"), on ? 1 : 0);
    }
}

TEST(tutorial, PromptsByZoneWithTheLedgeZoneFirst) {
    TestWorld w;
    // Zone 1 spans x -1.5..1.5, zone 2 x 4.5..7.5 (both 4 high from the ground).
    w.build(test::hazardScene(1, 20, 1, R"({"prefab": "Tutorial", "name": "Tut"})", false));
    auto* box = w.find("Tut/Prompt/Box");
    auto* text = w.get<Text>("Tut/Prompt/Box/Text");
    auto* zone2 = w.find("Tut/Zone2");

    test::moveHero(w, 0, 1);
    w.step(3);
    EXPECT_FALSE(box->activeSelf()) << "no prompt before the run starts";

    Player::instance->note(HeroFact::RunLive, true);
    struct Case {
        const char* where;
        float x;
        bool shown;
        const char* prompt;
    };
    const Case cases[] = {{"zone 1", 0, true, "Grab the platform and move up"},
                          {"zone 2", 6, true, "Use Dash to go further"},
                          {"neither", 20, false, nullptr},
                          {"both", 1.2f, true, "Grab the platform and move up"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        if (std::string(c.where) == "both") zone2->transform().setPosition({1.2f, 0, 0});
        test::moveHero(w, c.x, 1);
        w.step(2);
        EXPECT_EQ(box->activeSelf(), c.shown);
        if (c.prompt) {
            EXPECT_EQ(text->text, c.prompt);
        }
    }
}

// Beside the prompt, the glyph of the device played last: the touch dash button's icon (nothing
// for the climb, which is the joystick), a key cap naming the bound key (remaps too), the
// gamepad's button. The texts stay as they are; the glyph stays inside the box.
TEST(tutorial, TheGlyphShowsWhatToPressOnTheDevicePlayedLast) {
    TestWorld w;
    w.build(test::hazardScene(1, 20, 1, R"({"prefab": "Tutorial", "name": "Tut"})", false));
    auto* tut = w.get<tutorial>("Tut");
    auto* glyph = w.get<Image>("Tut/Prompt/Box/Glyph");
    auto* label = w.get<Text>("Tut/Prompt/Box/Glyph/Label");
    auto* text = w.get<Text>("Tut/Prompt/Box/Text");
    ASSERT_TRUE(tut && glyph && label && text);
    Player::instance->note(HeroFact::RunLive, true);
    std::string error;
    auto& settings = *w->system<SettingsStore>();

    enum class Use { Touch, Key, Pad, RemapDash };
    struct Case {
        Use use;
        float x;  // 0: the climb zone, 6: the dash zone
        const Sprite* sprite;
        const char* label;
    };
    const Case cases[] = {
        {Use::Touch, 6, tut->touchDash.get(), ""},
        {Use::Touch, 0, nullptr, ""},
        {Use::Key, 0, tut->keyCap.get(), "W"},
        {Use::Key, 6, tut->keyCap.get(), "E"},
        {Use::RemapDash, 6, tut->keyCap.get(), "RSHIFT"},
        {Use::Pad, 6, tut->padX.get(), ""},
        {Use::Pad, 0, tut->padUp.get(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.use)) + " at " + std::to_string(c.x));
        switch (c.use) {
            case Use::Touch:
                w.script("@0 touch 240 200 down\n@1 touch 240 200 up\n");
                w.step(2);
                break;
            case Use::RemapDash:
                ASSERT_TRUE(
                    settings.edit().bindings.bindKey(HeroAction::Dash, "right shift", error));
                settings.rebind();
                [[fallthrough]];
            case Use::Key:
                w.press("f");
                w.step();
                w.release("f");
                break;
            case Use::Pad: {
                const int button = Input::gamepadButtonCode("rightstick");
                w->input().queueGamepadButton(button, true);
                w.step();
                w->input().queueGamepadButton(button, false);
                break;
            }
        }
        test::moveHero(w, 20, 1);  // out of the zones, then in: the glyph of this device
        w.step(2);
        test::moveHero(w, c.x, 1);
        w.step(2);
        EXPECT_EQ(text->text,
                  c.x == 0 ? "Grab the platform and move up" : "Use Dash to go further");
        EXPECT_EQ(glyph->gameObject().activeSelf(), c.sprite != nullptr);
        if (!c.sprite) continue;
        EXPECT_EQ(glyph->spriteOverride, c.sprite);
        EXPECT_EQ(label->text, c.label);
        const Rect box = w.get<RectTransform>("Tut/Prompt/Box")->screenRect();
        const Rect g = glyph->gameObject().getComponent<RectTransform>()->screenRect();
        EXPECT_GE(g.x, box.x + 4);
        EXPECT_LE(g.x + g.w, box.x + box.w - 4);
    }
}

TEST(SpeedBooster, RaisesTheRunSpeedOnTheStripAndForItsDurationAfter) {
    TestWorld w;
    // Two strips side by side at x 0 and 3 (each 3 wide): the boost hands over between them.
    w.build(test::hazardScene(1, -10, 0.5f, R"(
        {"prefab": "SpeedBooster", "name": "A",
         "overrides": {"SpeedBooster": {"Speed": 9, "duration": 1}}},
        {"prefab": "SpeedBooster", "name": "B", "transform": {"position": [3, 0, 0]},
         "overrides": {"SpeedBooster": {"Speed": 7, "duration": 1}}})"));
    Player* hero = Player::instance;
    hero->m_runSpeed = 5;
    w.step(2);
    EXPECT_EQ(hero->m_runSpeed, 5);

    test::moveHero(w, 0, 0.5f);
    w.step(3);
    EXPECT_EQ(hero->m_runSpeed, 9);
    test::moveHero(w, 3.2f, 0.5f);  // onto B; A's boost still runs
    w.step(3);
    EXPECT_GT(hero->m_runSpeed, 5);
    test::moveHero(w, -10, 0.5f);
    w.stepSeconds(0.8f);
    EXPECT_GT(hero->m_runSpeed, 5) << "the boost lasts its duration after the strip";
    w.stepSeconds(0.4f);
    EXPECT_EQ(hero->m_runSpeed, 5) << "the hero's own speed comes back";
    EXPECT_FALSE(w.get<SpeedBooster>("A")->boosting());
    EXPECT_FALSE(w.get<SpeedBooster>("B")->boosting());
}

TEST(HazardLab, MapPropertiesShapeTheTurrets) {
    TestWorld w;
    ASSERT_TRUE(w.loadScene("HazardLab"));
    w.step();
    auto* range = w.find("Map/Hazards/Targeting/Range");
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(w.field("Map/Hazards/Targeting/Range", "BoxCollider2D", "size"),
              Json::array({18.0, 10.0}));
    EXPECT_EQ(w.field("Map/Hazards/Targeting", "RobotLaser", "cooldown"), 2.5);
    EXPECT_EQ(w.get<RobotLaser>("Map/Hazards/Straight")->StraightTarget,
              w.find("Map/Hazards/StraightAim"));
    EXPECT_EQ(w.log().count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace vesper
