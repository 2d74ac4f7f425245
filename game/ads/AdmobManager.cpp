/*
 * Runs the rewarded ads and the banner through whatever ads client the world has. Waking settles
 * the unit ids, starting requests both rewarded ads, and the Watch methods show one only when it
 * has loaded. The network answers through events whose handlers are attached before loading; the
 * reward handler pays into DataSaver and then asks GoogleCloudSave to store it. Without a client
 * no ad is ever created, and the Watch methods do nothing.
 */
#include "game/ads/AdmobManager.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/data/Currency.h"
#include "game/data/DataSaver.h"
#include "game/data/GoogleCloudSave.h"
#include "services/ServiceConfig.h"

namespace vesper {

void AdmobManager::reflect(TypeBuilder<AdmobManager>& t) {
    t.field("adUnitId_Banner", &AdmobManager::adUnitId_Banner)
        .field("adUnitId_rewardedAd", &AdmobManager::adUnitId_rewardedAd)
        .op("RequestBanner", &AdmobManager::RequestBanner)
        .op("BannerRemove", &AdmobManager::BannerRemove)
        .op("WatchCrystalReward", &AdmobManager::WatchCrystalReward)
        .op("WatchGoldReward", &AdmobManager::WatchGoldReward);
}

// The ids must be settled here because start uses them for its requests. A value set by the scene
// wins; the configuration only fills empty ones. Unlike DataSaver, the latest component to wake
// takes the instance slot.
void AdmobManager::awake() {
    instance = this;
    if (const ServiceConfig* cfg = world().system<ServiceConfig>()) {
        if (adUnitId_Banner.empty()) adUnitId_Banner = cfg->bannerUnitId;
        if (adUnitId_rewardedAd.empty()) adUnitId_rewardedAd = cfg->rewardedUnitId;
    }
}

void AdmobManager::start() {
    AdsClient* network = adsClient(world());
    if (!network) return;
    // The completion callback is empty: both ads are requested straight away, without waiting for
    // it.
    network->initialize([](const AdInitStatus&) {});
    rewardedAdCrystal = RequestCrystalRewardAd();
    rewardedAdGold = RequestGoldRewardAd();
}

void AdmobManager::onDestroy() {
    // The handlers point at this component: take them off ads that may still raise events.
    for (auto* ad : {rewardedAdCrystal.get(), rewardedAdGold.get()}) {
        if (!ad) continue;
        ad->OnAdLoaded.clear();
        ad->OnAdFailedToLoad.clear();
        ad->OnAdOpening.clear();
        ad->OnAdFailedToShow.clear();
        ad->OnUserEarnedReward.clear();
        ad->OnAdClosed.clear();
    }
    rewardedAdCrystal.reset();
    rewardedAdGold.reset();
    // Passing this keeps a component that has since taken the slot from being cleared by an older
    // one's removal.
    instance.clearIf(this);
}

void AdmobManager::RequestBanner() {
    AdsClient* network = adsClient(world());
    if (!network) return;
    bannerview = network->createBanner(adUnitId_Banner, AdSize::FullWidth, AdPosition::Bottom);
    bannerview->loadAd(AdRequest{});
}

void AdmobManager::BannerRemove() {
    // The banner is only hidden and stays in bannerview; the next request creates a new one.
    if (bannerview) bannerview->hide();
}

void AdmobManager::WatchCrystalReward() {
    if (rewardedAdCrystal && rewardedAdCrystal->isLoaded()) rewardedAdCrystal->show();
}

void AdmobManager::WatchGoldReward() {
    if (rewardedAdGold && rewardedAdGold->isLoaded()) rewardedAdGold->show();
}

// Builds one ad with all its handlers, or returns null without a client. Both rewarded ads come
// from here with the same unit id, so only the object's identity tells them apart later.
std::shared_ptr<RewardedAd> AdmobManager::requestRewardedAd() {
    AdsClient* network = adsClient(world());
    if (!network) return nullptr;
    auto ad = network->createRewardedAd(adUnitId_rewardedAd);
    ad->OnAdLoaded.add(
        [this](RewardedAd& s, const AdEventArgs& a) { HandleRewardedAdLoaded(s, a); });
    ad->OnAdFailedToLoad.add(
        [this](RewardedAd& s, const AdError& a) { HandleRewardedAdFailedToLoad(s, a); });
    ad->OnAdOpening.add(
        [this](RewardedAd& s, const AdEventArgs& a) { HandleRewardedAdOpening(s, a); });
    ad->OnAdFailedToShow.add(
        [this](RewardedAd& s, const AdError& a) { HandleRewardedAdFailedToShow(s, a); });
    ad->OnUserEarnedReward.add(
        [this](RewardedAd& s, const AdReward& a) { HandleUserEarnedReward(s, a); });
    ad->OnAdClosed.add(
        [this](RewardedAd& s, const AdEventArgs& a) { HandleRewardedAdClosed(s, a); });
    // Loading comes last, so that an event raised during the call already finds its handlers.
    ad->loadAd(AdRequest{});
    return ad;
}

std::shared_ptr<RewardedAd> AdmobManager::RequestCrystalRewardAd() {
    rewardedAdCrystal = requestRewardedAd();
    return rewardedAdCrystal;
}

std::shared_ptr<RewardedAd> AdmobManager::RequestGoldRewardAd() {
    rewardedAdGold = requestRewardedAd();
    return rewardedAdGold;
}

void AdmobManager::HandleRewardedAdLoaded(RewardedAd&, const AdEventArgs&) {
    log::info("HandleRewardedAdLoaded event received");
}

void AdmobManager::HandleRewardedAdFailedToLoad(RewardedAd&, const AdError&) {}

void AdmobManager::HandleRewardedAdOpening(RewardedAd&, const AdEventArgs&) {
    log::info("HandleRewardedAdOpening event received");
}

void AdmobManager::HandleRewardedAdFailedToShow(RewardedAd&, const AdError& args) {
    log::info("HandleRewardedAdFailedToShow event received with message: " + args.message);
}

void AdmobManager::HandleUserEarnedReward(RewardedAd& sender, const AdReward&) {
    // The amount the network reports is not used: the game pays fixed rewards.
    DataSaver* store = DataSaver::instance;
    // The sender is compared with the two held ads to choose the reward; an ad that is no longer
    // held pays nothing.
    if (&sender == rewardedAdCrystal.get()) {
        if (store) addCurrency(store->Crystal, 1);
        if (GoogleCloudSave::instance) GoogleCloudSave::instance->AdMobSave();
        log::info("crystal given");
    } else if (&sender == rewardedAdGold.get()) {
        // Paid before the save, so the save can see the new count. 100 gold becomes 115, and a
        // count within 15 of the largest int stops there.
        if (store) addCurrency(store->Gold, 15);
        if (GoogleCloudSave::instance) GoogleCloudSave::instance->AdMobSave();
        log::info("Gold given");
    }
}

void AdmobManager::HandleRewardedAdClosed(RewardedAd&, const AdEventArgs&) {}

}  // namespace vesper
