// Two fingers on a phone: one holds the on-screen joystick while the other taps jump. Scripts name
// their fingers ("@FRAME touch ID X Y PHASE"), each its own pointer, so the tap neither lets go of
// the stick nor drags it.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

std::string touch(int64_t frame, int finger, Vec2 p, const char* phase) {
    return "@" + std::to_string(frame) + " touch " + std::to_string(finger) + " " +
           std::to_string(p.x) + " " + std::to_string(p.y) + " " + phase + "\n";
}

TEST(TwoFingers, TheStickHeldRightKeepsTheHeroRunningThroughATappedJump) {
    test::TestWorld w;
    ASSERT_TRUE(w.loadScene("HeroLab"));
    w.stepSeconds(1.0f);  // landed
    GameObject* hero = w.find("Hero");
    GameObject* stickObject = w.find("Controls/Stick");
    GameObject* jumpObject = w.find("AbilityButtons/JumpButton");
    ASSERT_TRUE(hero && stickObject && jumpObject);
    const Vec2 stick = stickObject->getComponent<RectTransform>()->screenRect().center();
    const Vec2 jump = jumpObject->getComponent<RectTransform>()->screenRect().center();
    const auto* joystick = stickObject->getComponent<Joystick>();

    const int64_t f = w->time().frameCount + 1;
    w.script(touch(f, 0, stick, "down") + touch(f + 1, 0, stick + Vec2(40, 0), "move") +
             touch(f + 30, 1, jump, "down") + touch(f + 32, 1, jump, "up") +
             touch(f + 90, 0, stick + Vec2(40, 0), "up"));
    w.step(30);  // running on the stick alone
    const Vec3 before = hero->transform().position();
    EXPECT_GT(joystick->horizontal(), 0.5f);
    float highest = before.y;
    for (int i = 0; i < 40; ++i) {
        w.step();
        highest = std::max(highest, hero->transform().position().y);
        ASSERT_GT(joystick->horizontal(), 0.5f)
            << "the jump finger let go of the stick, frame " << i;
    }
    EXPECT_GT(highest, before.y + 1.0f) << "the second finger's tap jumped";
    EXPECT_GT(hero->transform().position().x, before.x + 2.0f) << "still running right";
    w.step(30);
    EXPECT_EQ(joystick->horizontal(), 0.0f) << "finger 0 lifted: the stick is released";
}

}  // namespace
}  // namespace vesper
