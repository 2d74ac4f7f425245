#pragma once
// The game's contact with the ads network: two rewarded ads loaded at start-up (one pays a
// crystal, one 15 gold, whatever the network reports), shown on request, and a banner at the
// bottom of the screen while a result board is up. Rewards are saved to the cloud at once.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "services/ads/Ads.h"

namespace vesper {

class AdmobManager : public Component {
public:
    static inline InstanceSlot<AdmobManager> instance;

    std::shared_ptr<BannerView> bannerview;  ///< the newest banner; empty until one is requested
    std::shared_ptr<RewardedAd> rewardedAdCrystal;  ///< pays 1 crystal
    std::shared_ptr<RewardedAd> rewardedAdGold;     ///< pays 15 gold
    std::string adUnitId_Banner;      ///< from config/services.json unless the scene sets it
    std::string adUnitId_rewardedAd;  ///< both rewarded ads come from this unit

    void RequestBanner();
    void BannerRemove();
    void WatchCrystalReward();
    void WatchGoldReward();
    std::shared_ptr<RewardedAd> RequestCrystalRewardAd();
    std::shared_ptr<RewardedAd> RequestGoldRewardAd();

    void HandleRewardedAdLoaded(RewardedAd& sender, const AdEventArgs& args);
    void HandleRewardedAdFailedToLoad(RewardedAd& sender, const AdError& args);
    void HandleRewardedAdOpening(RewardedAd& sender, const AdEventArgs& args);
    void HandleRewardedAdFailedToShow(RewardedAd& sender, const AdError& args);
    void HandleUserEarnedReward(RewardedAd& sender, const AdReward& args);
    void HandleRewardedAdClosed(RewardedAd& sender, const AdEventArgs& args);

    void awake() override;
    void start() override;
    void onDestroy() override;
    static void reflect(TypeBuilder<AdmobManager>& t);

private:
    std::shared_ptr<RewardedAd> requestRewardedAd();
};

}  // namespace vesper
