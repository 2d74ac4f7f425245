/*
 * Drives the simulated ad network through a test world and checks which events a rewarded ad sends
 * and in what order, along with banners and initialisation. The fixture subscribes to the ad's
 * events and writes them into one list, which the tests compare as a whole. Time passes only when
 * the world is stepped, so delays show up as the seconds a test steps. An ad has to be loaded
 * before it is shown; otherwise showing it ends in a failure event.
 */
#include "services/ads/AdsNetwork.h"

#include <gtest/gtest.h>

#include "tests/support/Harness.h"

namespace vesper {
namespace {

// A rewarded ad with every event written down as "<event>" or "<event>:<detail>".
struct AdsFixture : ::testing::Test {
    // The world is declared first because net is initialised from it, and members are destroyed in
    // reverse order, so the ad is released before the world goes.
    test::TestWorld w;
    AdsNetwork* net = w->system<AdsNetwork>();
    std::vector<std::string> events;
    std::shared_ptr<RewardedAd> ad;

    std::shared_ptr<RewardedAd> makeAd() {
        auto a = net->createRewardedAd("unit-r");
        // The handlers compare the sender with a plain pointer. Capturing the shared pointer would
        // make the ad own itself through its handlers, and letting go of it would no longer
        // destroy it.
        RewardedAd* raw = a.get();
        auto mark = [this, raw](RewardedAd& s, std::string e) {
            events.push_back(&s == raw ? e : "wrong sender");
        };
        a->OnAdLoaded.add([=](RewardedAd& s, const AdEventArgs&) { mark(s, "loaded"); });
        a->OnAdFailedToLoad.add(
            [=](RewardedAd& s, const AdError& e) { mark(s, "failedToLoad:" + e.message); });
        a->OnAdOpening.add([=](RewardedAd& s, const AdEventArgs&) { mark(s, "opening"); });
        a->OnAdFailedToShow.add(
            [=](RewardedAd& s, const AdError& e) { mark(s, "failedToShow:" + e.message); });
        a->OnUserEarnedReward.add([=](RewardedAd& s, const AdReward& r) {
            mark(s, "reward:" + r.type + ":" + std::to_string(static_cast<int>(r.amount)));
        });
        a->OnAdClosed.add([=](RewardedAd& s, const AdEventArgs&) { mark(s, "closed"); });
        return a;
    }
    void SetUp() override { ad = makeAd(); }
};

TEST_F(AdsFixture, ARewardedAdLoadsAfterTheDelayAndPaysAfterTheCountdown) {
    ad->loadAd(AdRequest{});
    // The load is still running after 0.9 s and done after 1.05 s, so the other tests step 1.1 s
    // to be past it.
    w.stepSeconds(0.9f);
    EXPECT_FALSE(ad->isLoaded());
    w.stepSeconds(0.15f);
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));

    ad->show();
    EXPECT_EQ(net->showing(), ad.get());
    EXPECT_FALSE(ad->isLoaded()) << "an ad is shown once";
    w.step(1);
    EXPECT_EQ(events.back(), "opening");
    // The countdown still runs 4.8 s after the opening frame and is over 0.3 s later, which
    // brackets it at about five seconds.
    w.stepSeconds(4.8f);
    EXPECT_EQ(events.back(), "opening");
    EXPECT_GT(net->countdownLeft(), 0.0f);
    w.stepSeconds(0.3f);
    EXPECT_EQ(events.back(), "reward:coins:10");
    EXPECT_EQ(net->countdownLeft(), 0.0f);
    EXPECT_EQ(net->showing(), ad.get()) << "the ad stays until closed";

    w.press("escape");
    w.step(2);
    EXPECT_EQ(net->showing(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "reward:coins:10", "closed"}));
}

TEST_F(AdsFixture, ClosingBeforeTheCountdownEndsEarnsNothing) {
    ad->loadAd(AdRequest{});
    w.stepSeconds(1.1f);
    ad->show();
    w.stepSeconds(2.0f);
    // The tap lies outside the close control: it is consumed, yet the ad stays open.
    EXPECT_TRUE(net->handleTap({10, 200})) << "the full-screen ad takes every tap";
    EXPECT_EQ(net->showing(), ad.get());
    net->handleTap(AdsNetwork::closeRect({480, 270}).center());
    // Six more seconds go well past the countdown, so a reward paid after closing would appear in
    // the list.
    w.stepSeconds(6.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST_F(AdsFixture, FillAndFailuresAreSettings) {
    struct Case {
        const char* label;
        bool fill, loadFails, showFails;
        std::vector<std::string> expected;
    } cases[] = {
        {"no fill",
         false,
         false,
         false,
         {"failedToLoad:No fill.", "failedToShow:The ad is not ready to be shown."}},
        {"load failure",
         true,
         true,
         false,
         {"failedToLoad:Network error (simulated).",
          "failedToShow:The ad is not ready to be shown."}},
        {"show failure",
         true,
         false,
         true,
         {"loaded", "failedToShow:The ad failed to show (simulated)."}},
    };
    // The network is shared by the cases, so each one sets all three switches and takes a new ad.
    for (const auto& c : cases) {
        events.clear();
        net->settings.fill = c.fill;
        net->settings.loadFails = c.loadFails;
        net->settings.showFails = c.showFails;
        auto a = makeAd();
        a->loadAd(AdRequest{});
        w.stepSeconds(1.1f);
        // Shown even when the load has failed, which adds the second event of the first two cases.
        a->show();
        w.stepSeconds(6.0f);
        EXPECT_EQ(events, c.expected) << c.label;
        EXPECT_EQ(net->showing(), nullptr) << c.label;
    }
}

TEST_F(AdsFixture, EventsOfAnAdNobodyHoldsAreDropped) {
    ad->loadAd(AdRequest{});
    // This was the only owner, since the handlers hold just a plain pointer. The two seconds that
    // follow outlast the load delay.
    ad.reset();
    w.stepSeconds(2.0f);
    EXPECT_TRUE(events.empty());
}

TEST_F(AdsFixture, BannersShowOnceLoadedAtTheBottomAndHideOnRequest) {
    auto first = net->createBanner("unit-b", AdSize::FullWidth, AdPosition::Bottom);
    first->loadAd(AdRequest{});
    EXPECT_FALSE(first->isVisible());
    w.stepSeconds(1.1f);
    EXPECT_TRUE(first->isVisible());
    auto second = net->createBanner("unit-b", AdSize::FullWidth, AdPosition::Bottom);
    second->loadAd(AdRequest{});
    w.stepSeconds(1.1f);
    // Both banners are loaded by now, so the second is missing from the list because it was
    // hidden, not because it was still loading.
    second->hide();
    std::vector<const BannerView*> shown;
    net->visibleBanners(shown);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], first.get());

    first.reset();  // the network keeps showing a banner nobody holds
    shown.clear();
    net->visibleBanners(shown);
    EXPECT_EQ(shown.size(), 1u);

    // On a 480 by 270 canvas the banner spans the full width and its lower edge lies exactly at
    // 270.
    const Rect r = AdsNetwork::bannerRect({480, 270});
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.w, 480);
    EXPECT_EQ(r.y + r.h, 270);
    EXPECT_GT(r.h, 0);
}

TEST_F(AdsFixture, InitialisationCompletesInALaterFrame) {
    bool done = false;
    net->initialize([&](const AdInitStatus& s) { done = s.ready; });
    // The callback must not run inside initialize, so a caller can finish its own set-up first.
    EXPECT_FALSE(done);
    w.step(2);
    EXPECT_TRUE(done);
    EXPECT_TRUE(net->initialized());
}

}  // namespace
}  // namespace vesper
