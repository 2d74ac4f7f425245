/*
 * Drives the ad manager against the ad network in simulated time. The fixture builds a scene with
 * a known purse; each test asks the manager for an ad, steps the world so that loading, showing
 * and closing can happen, then checks the purse, the log and the save requests. Ads need about a
 * second of stepping before they can be shown, so most tests begin by waiting.
 */
#include "game/ads/AdmobManager.h"

#include "services/ServiceConfig.h"
#include "services/ads/AdsNetwork.h"
#include "tests/game/data/CloudFixture.h"

namespace vesper {
namespace {

// A stage scene's ads with the store and the cloud records on the real local game service.
struct AdsGame : test::CloudFixture {
    AdsNetwork* net = nullptr;
    AdmobManager* ads = nullptr;
    void SetUp() override {
        start(R"({"objects": [
            {"name": "Store", "components": [{"type": "DataSaver", "fields": {"Gold": 100, "Crystal": 4}}]},
            {"name": "Cloud", "components": [{"type": "GoogleCloudSave"}]},
            {"name": "Ads", "components": [{"type": "AdmobManager"}]}]})");
        // w points to the test harness, so w-> drives the harness while (*w)-> reaches the engine
        // world inside it.
        net = (*w)->system<AdsNetwork>();
        ads = AdmobManager::instance;
        // The scene is built but not stepped, so the instance must already be set by the build. A
        // fatal failure here keeps the test body from running on a null pointer.
        ASSERT_NE(ads, nullptr);
    }
    // Plays the shown ad for long enough to earn its reward, closes it, then gives the handlers
    // two frames to pay and save.
    void watchToTheEnd() {
        w->stepSeconds(5.2f);
        net->closeShown();
        w->step(2);
    }
};

TEST_F(AdsGame, TheUnitIdsComeFromTheServiceConfiguration) {
    const ServiceConfig* cfg = (*w)->system<ServiceConfig>();
    EXPECT_EQ(ads->adUnitId_Banner, cfg->bannerUnitId);
    EXPECT_EQ(ads->adUnitId_rewardedAd, cfg->rewardedUnitId);
    EXPECT_FALSE(cfg->bannerUnitId.empty());
    EXPECT_EQ(cfg->leaderboards.size(), 6u);
    EXPECT_FALSE(cfg->leaderboardId("leaderboard_best_time_stage_6").empty());
    w->step(1);
    ASSERT_TRUE(ads->rewardedAdCrystal && ads->rewardedAdGold);
    EXPECT_NE(ads->rewardedAdCrystal, ads->rewardedAdGold);
    EXPECT_EQ(ads->rewardedAdGold->unitId(), cfg->rewardedUnitId);
}

// The first tap comes one frame in, before loading has finished, and must not be remembered: only
// the second tap shows the ad.
TEST_F(AdsGame, TheCrystalButtonDoesNothingUntilTheAdHasLoaded) {
    w->step(1);
    ads->WatchCrystalReward();
    w->step(1);
    EXPECT_EQ(net->showing(), nullptr);
    w->stepSeconds(1.1f);
    // One line for each of the two rewarded ads, crystal and gold.
    EXPECT_EQ(w->log().count("HandleRewardedAdLoaded event received"), 2);
    ads->WatchCrystalReward();
    EXPECT_EQ(net->showing(), ads->rewardedAdCrystal.get());
    w->step(1);
    EXPECT_EQ(w->log().count("HandleRewardedAdOpening event received"), 1);
}

TEST_F(AdsGame, RewardsPayFixedAmountsWhateverTheNetworkReports) {
    struct Case {
        const char* label;
        bool crystalAd;
        int gold, crystal;
        const char* line;
    } cases[] = {
        {"crystal", true, 100, 5, "crystal given"},
        {"gold", false, 115, 5, "Gold given"},
    };
    // A reported reward of 250 coins must not leak into the purse; the payouts stay at 1 crystal
    // and 15 gold.
    net->settings.reward = {"coins", 250};
    w->stepSeconds(1.5f);
    // The rows share one world, so the purse carries over: 100 gold and 4 crystals become 100 and
    // 5, then 115 and 5.
    for (const auto& c : cases) {
        saves.clear();
        if (c.crystalAd)
            ads->WatchCrystalReward();
        else
            ads->WatchGoldReward();
        watchToTheEnd();
        EXPECT_EQ(store().Gold, c.gold) << c.label;
        EXPECT_EQ(store().Crystal, c.crystal) << c.label;
        EXPECT_EQ(w->log().count(c.line), 1) << c.label;
        // Both records are saved after either ad, even though only one amount changed.
        EXPECT_EQ(saves, (std::vector<std::string>{"Gold", "Crystal"})) << c.label;
        EXPECT_EQ(get("Gold"), std::to_string(c.gold));
        EXPECT_EQ(get("Crystal"), std::to_string(c.crystal));
    }
}

TEST_F(AdsGame, RewardsOnAFullPurseStopAtTheLargestAmount) {
    // Only 3 below the limit, so the 15 gold reward would overflow without the clamp.
    store().Gold = 2147483647 - 3;
    store().Crystal = 2147483647;
    w->stepSeconds(1.5f);
    ads->WatchGoldReward();
    watchToTheEnd();
    ads->WatchCrystalReward();
    watchToTheEnd();
    EXPECT_EQ(store().Gold, 2147483647);
    EXPECT_EQ(store().Crystal, 2147483647);
    EXPECT_EQ(get("Gold"), "2147483647");
    EXPECT_EQ(get("Crystal"), "2147483647");
}

TEST_F(AdsGame, AnAdClosedEarlyPaysAndSavesNothing) {
    w->stepSeconds(1.5f);
    saves.clear();
    ads->WatchCrystalReward();
    w->stepSeconds(3.0f);
    w->press("escape");
    // Steps well past the ad's full length, so a reward that was merely delayed would still show
    // up.
    w->stepSeconds(5.0f);
    EXPECT_EQ(net->showing(), nullptr);
    EXPECT_EQ(store().Crystal, 4);
    EXPECT_TRUE(saves.empty());
    // Matches both payout lines, "crystal given" and "Gold given".
    EXPECT_FALSE(w->log().contains("given"));
}

TEST_F(AdsGame, AShownAdIsNotReplacedUntilTheSceneLoadsAgain) {
    w->stepSeconds(1.5f);
    RewardedAd* first = ads->rewardedAdCrystal.get();
    ads->WatchCrystalReward();
    watchToTheEnd();
    // The same object stays in place but is spent, so a further tap finds nothing to show.
    EXPECT_EQ(ads->rewardedAdCrystal.get(), first);
    EXPECT_FALSE(first->isLoaded());
    ads->WatchCrystalReward();
    w->step(1);
    EXPECT_EQ(net->showing(), nullptr);
    EXPECT_EQ(w->log().count("HandleRewardedAdLoaded event received"), 2) << "nothing loaded again";
}

TEST_F(AdsGame, AFailureToShowIsLoggedWithTheNetworksMessage) {
    net->settings.showFails = true;
    w->stepSeconds(1.5f);
    ads->WatchGoldReward();
    w->step(1);
    EXPECT_EQ(w->log().count("HandleRewardedAdFailedToShow event received with message: The ad "
                             "failed to show (simulated)."),
              1);
    EXPECT_EQ(store().Gold, 100);
}

TEST_F(AdsGame, ASecondBannerLeavesTheFirstOnScreen) {
    w->step(1);
    ads->RequestBanner();
    w->stepSeconds(1.1f);
    // Keeps hold of the first banner, since the next request overwrites the manager's member.
    auto first = ads->bannerview;
    ads->RequestBanner();
    w->stepSeconds(1.1f);
    ASSERT_NE(ads->bannerview, first);
    // Removal acts on the latest banner only; the first can no longer be reached through the
    // manager.
    ads->BannerRemove();
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(ads->bannerview->isVisible());
    std::vector<const BannerView*> shown;
    net->visibleBanners(shown);
    EXPECT_EQ(shown, (std::vector<const BannerView*>{first.get()}));
}

TEST_F(AdsGame, TheLatestManagerIsTheInstanceAndAGoneOneHearsNothing) {
    w->step(1);
    // Builds into the running world, so both managers exist until the first is destroyed, before
    // its ads have had time to load.
    w->build(R"({"objects": [{"name": "Ads2", "components": [{"type": "AdmobManager"}]}]})");
    AdmobManager* second = AdmobManager::instance;
    EXPECT_NE(second, ads);
    (*w)->destroy(*w->find("Ads"));
    w->stepSeconds(1.5f);
    EXPECT_EQ(AdmobManager::instance, second);
    // Four lines here would mean the destroyed manager still received its events.
    EXPECT_EQ(w->log().count("HandleRewardedAdLoaded event received"), 2) << "only the second pair";
}

}  // namespace
}  // namespace vesper
