// The stage's ability controls as the player sees them: the dash button's cooldown overlay and
// seconds counter, the cooldown length from the first mastery skill, and the hourglass button,
// which only works while a run is live.
#include "game/player/Ability.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/DataSaver.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

// The hero's own steps are switched off: these tests set its dash and run flags themselves.
std::string stage(int mastery01, int mastery06) {
    return R"({"objects": [
      {"name": "Store", "components": [{"type": "DataSaver", "fields": {"Mastery01": )" +
           std::to_string(mastery01) + R"(, "Mastery06": )" + std::to_string(mastery06) +
           R"(}}]},
      {"name": "Run", "components": [{"type": "GameManager", "fields": {"currentstage": 1}}]},
      {"name": "Hero", "components": [{"type": "Player", "enabled": false}]},
      {"prefab": "AbilityButtons", "name": "Controls"}]})";
}

struct AbilityTest : ::testing::Test {
    TestWorld w;
    void start(int mastery01 = 0, int mastery06 = 0) {
        w.build(stage(mastery01, mastery06));
        w.step();
    }
    Ability& ability() { return *Ability::instance; }
    Player& hero() { return *Player::instance; }
    float fill() { return ability().abilityImage1->fillAmount; }
    bool textShown() { return ability().cooldowntext->isActiveAndEnabled(); }
    bool hourglassShown() { return w.find("Controls/HourglassButton")->activeSelf(); }
    void tapHourglass() {
        w.script("@0 tap Controls/HourglassButton");
        w.step();
    }
};

TEST_F(AbilityTest, CooldownComesFromTheFirstSkillsLevel) {
    const struct {
        int level;
        float seconds;
    } cases[] = {{0, 2.0f}, {1, 1.9f}, {5, 1.5f}};
    for (const auto& c : cases) {
        TestWorld fresh;
        fresh.build(stage(c.level, 0));
        fresh.step();
        EXPECT_FLOAT_EQ(Ability::instance->cooldown1, c.seconds) << "level " << c.level;
    }
    // The level is read every frame: a level bought during the scene counts at once.
    start(0);
    DataSaver::instance->Mastery01 = 2;
    w.step();
    EXPECT_FLOAT_EQ(ability().cooldown1, 1.8f);
}

TEST_F(AbilityTest, TheDisplayStartsWithTheDashAndDrainsOverTheCooldown) {
    start(0);
    EXPECT_FLOAT_EQ(fill(), 0);
    EXPECT_FALSE(textShown());
    EXPECT_FLOAT_EQ(ability().cooldownleft, 2.0f);

    ASSERT_TRUE(hero().change(HeroEvent::BeginDash));  // the dash starts
    w.step();
    EXPECT_TRUE(ability().isCooldown);
    EXPECT_FLOAT_EQ(fill(), 1);

    // The dash lasts 0.075 s; the display has been counting since its first frame.
    w.step(5);
    hero().change(HeroEvent::EndDash);
    EXPECT_TRUE(textShown());
    EXPECT_NEAR(fill(), 1 - 5.0f / 60 / 2, 1e-4f);
    EXPECT_NEAR(ability().cooldownleft, 2 - 5.0f / 60, 1e-4f);
    EXPECT_EQ(ability().cooldowntext->text, "1.9");

    // A dash seen while the display counts does not restart it.
    w.step(30);
    ASSERT_TRUE(hero().change(HeroEvent::BeginDash));
    w.step(30);
    hero().change(HeroEvent::EndDash);
    EXPECT_TRUE(ability().isCooldown);
    EXPECT_EQ(ability().cooldowntext->text, "0.9");
    EXPECT_NEAR(fill(), 1 - 65.0f / 60 / 2, 1e-4f);

    // 2 s (120 frames, give or take the rounding of the fill) after the dash started the
    // overlay is empty; the text goes in the frame after.
    w.step(54);
    EXPECT_TRUE(ability().isCooldown);
    for (int i = 0; i < 2 && ability().isCooldown; ++i) w.step();
    EXPECT_FALSE(ability().isCooldown);
    EXPECT_FLOAT_EQ(fill(), 0);
    w.step();
    EXPECT_FALSE(textShown());
    EXPECT_FLOAT_EQ(ability().cooldownleft, 2.0f);
}

// Keys or a gamepad hide the touch buttons with the joystick; the HUD's corner then shows the
// dash's bound key (or button) and its cooldown, and the hourglass's Y while it can be used.
TEST_F(AbilityTest, KeysAndAGamepadShowTheCooldownsInTheCorner) {
    start(0, 1);
    auto line = [&](const char* row) {
        return w.field(std::string("Controls/Keys/") + row + "/Label", "Text", "text");
    };
    EXPECT_FALSE(w.find("Controls/Keys")->activeSelf()) << "a phone plays by touch";
    w.tapKey("d");
    EXPECT_FALSE(w->input().onScreenControlsShown());
    EXPECT_TRUE(w.find("Controls/Keys")->activeSelf());
    EXPECT_EQ(line("Dash"), "DASH  E  READY");
    EXPECT_FALSE(w.find("Controls/Keys/Hourglass")->activeSelf()) << "no key of its own";
    ASSERT_TRUE(hero().change(HeroEvent::BeginDash));
    w.step(6);
    hero().change(HeroEvent::EndDash);
    EXPECT_EQ(line("Dash"), "DASH  E  1.9");
    w->input().queueGamepadButton(Input::gamepadButtonCode("leftshoulder"), true);
    w.step();
    EXPECT_EQ(line("Dash"), "DASH  X  1.9");
    EXPECT_TRUE(w.find("Controls/Keys/Hourglass")->activeSelf());
    EXPECT_EQ(line("Hourglass"), "HOURGLASS  Y");
    // A touch brings the buttons back and puts the corner away.
    w->input().queuePointer(7, PointerEvent::Phase::Down, {10, 10});
    w.step();
    EXPECT_FALSE(w.find("Controls/Keys")->activeSelf());
}

TEST_F(AbilityTest, TheSecondsFollowTheCulture) {
    w->culture() = NumberCulture{",", ".", "-"};
    start(0);
    ASSERT_TRUE(hero().change(HeroEvent::BeginDash));
    w.step(37);  // 36 frames of counting: 2 - 0.6 = 1.4
    EXPECT_EQ(ability().cooldowntext->text, "1,4");
}

TEST(AbilityButtons, TheHourglassButtonShowsOnlyWithItsSkill) {
    for (int level : {0, 1, 3}) {
        TestWorld w;  // one world at a time: the data store is the game's single instance
        w.build(stage(0, level));
        w.step();
        EXPECT_EQ(w.find("Controls/HourglassButton")->activeSelf(), level > 0) << level;
    }
}

TEST_F(AbilityTest, TheHourglassWorksOnlyWhileTheRunIsLive) {
    start(0, 1);
    GameManager& run = *GameManager::instance;

    // During the countdown the press does nothing and the button stays.
    tapHourglass();
    EXPECT_TRUE(hourglassShown());
    EXPECT_FALSE(run.HourglassActive);

    w.stepSeconds(3.1f);
    ASSERT_TRUE(hero().Gamestarted);
    tapHourglass();
    EXPECT_FALSE(hourglassShown());
    EXPECT_TRUE(run.HourglassActive);
}

TEST_F(AbilityTest, AnHourglassPressAfterTheRunEndedDoesNothing) {
    start(0, 1);
    w.stepSeconds(3.1f);
    GameManager::instance->GameLose();
    w.step();
    tapHourglass();
    EXPECT_TRUE(hourglassShown());
    EXPECT_FALSE(GameManager::instance->HourglassActive);
}

}  // namespace
}  // namespace vesper::test
