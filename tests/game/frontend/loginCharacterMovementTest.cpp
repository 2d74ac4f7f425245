// The login screen's walking hero steps per frame, so its pace follows the frame rate the login
// scene sets, and it wraps around the screen instead of walking off for good.
#include "game/frontend/loginCharacterMovement.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "game/scenery/CameraUtils.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

std::unique_ptr<test::TestWorld> loginWorld(const test::TempDir& dir, int refreshRate) {
    Options o;
    o.dataDir = dir.path();
    o.player = "p1";
    o.serviceFaults.signInFails = true;  // the login scene stays for as long as the test runs
    auto w = std::make_unique<test::TestWorld>(o);
    (*w)->mutableTime().refreshRate = refreshRate;
    EXPECT_TRUE(w->loadScene("Login"));
    return w;
}

TEST(loginCharacterMovement, WalksNineUnitsASecondAtSixtyHertzAndEighteenAtOneTwenty) {
    for (const auto& [hz, unitsPerSecond] : {std::pair{60, 9.0f}, {120, 18.0f}}) {
        SCOPED_TRACE(hz);
        test::TempDir dir;
        auto w = loginWorld(dir, hz);
        const float x0 = w->find("Hero")->transform().localPosition().x;
        const float y0 = w->find("Hero")->transform().localPosition().y;
        w->step(1, 1.0f / static_cast<float>(hz));
        const int rate = (*w)->time().targetFrameRate;
        ASSERT_EQ(rate, hz);
        // One second at the frame rate the scene asked for.
        w->step(rate - 1, 1.0f / static_cast<float>(rate));
        const Vec3 p = w->find("Hero")->transform().localPosition();
        EXPECT_NEAR(p.x - x0, unitsPerSecond, 1e-3f);
        EXPECT_EQ(p.y, y0);
    }
}

TEST(loginCharacterMovement, TheHeroComesBackFromTheLeftAfterLeavingOnTheRight) {
    test::TempDir dir;
    auto w = loginWorld(dir, 60);
    GameObject* hero = w->find("Hero");
    const float halfView = CameraUtils::getCamWidth(w->find("Main Camera"));
    ASSERT_GT(halfView, 10.0f);
    float lowest = 1e9f, highest = -1e9f;
    bool wrapped = false;
    float last = hero->transform().position().x;
    for (int i = 0; i < 600; ++i) {  // 10 s: three crossings
        w->step(1);
        const float x = hero->transform().position().x;
        wrapped = wrapped || x < last;
        last = x;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    EXPECT_TRUE(wrapped);
    EXPECT_GT(lowest, -halfView - 3) << "it reappears just beyond the left edge";
    EXPECT_LT(highest, halfView + 3) << "it never walks off for good";
}

}  // namespace
}  // namespace vesper
