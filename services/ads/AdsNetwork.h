#pragma once
// The simulated mobile ads network behind the game's ads client (services/ads/Ads.h): rewarded
// ads load after a delay and show full screen with a countdown and a close control; banners are
// a full-width strip at the bottom of the screen. Events reach their handlers in the
// service-callback phase of a later frame. Fill and failures are settings, for tests.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/World.h"
#include "services/ads/Ads.h"

namespace vesper {

class AdsNetwork;
class ScreenPainter;

/// A rewarded ad of the simulated network.
class SimulatedRewardedAd : public RewardedAd,
                            public std::enable_shared_from_this<SimulatedRewardedAd> {
public:
    SimulatedRewardedAd(AdsNetwork& network, std::string unitId)
        : network_(&network), unitId_(std::move(unitId)) {}

    const std::string& unitId() const override { return unitId_; }
    void loadAd(const AdRequest& request) override;
    bool isLoaded() const override { return state_ == State::Loaded; }
    void show() override;

private:
    friend class AdsNetwork;
    enum class State { Idle, Loading, Loaded, FailedToLoad, Shown };
    AdsNetwork* network_;
    std::string unitId_;
    State state_ = State::Idle;
    double loadDue_ = 0;
    int64_t loadFrame_ = 0;
};

/// A banner of the simulated network.
class SimulatedBanner : public BannerView {
public:
    SimulatedBanner(AdsNetwork& network, std::string unitId, AdSize size, AdPosition position)
        : network_(&network), unitId_(std::move(unitId)), size_(size), position_(position) {}

    const std::string& unitId() const override { return unitId_; }
    void loadAd(const AdRequest& request) override;
    void hide() override { hidden_ = true; }
    void show() override { hidden_ = false; }
    void destroy() override;
    bool isLoaded() const override { return loaded_; }
    bool isVisible() const override { return loaded_ && !hidden_ && !destroyed_; }

private:
    friend class AdsNetwork;
    AdsNetwork* network_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    bool loading_ = false;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    double loadDue_ = 0;
    int64_t loadFrame_ = 0;
};

struct AdsSettings {
    float loadDelay = 1.0f;        ///< seconds from loadAd to loaded (or failed)
    bool fill = true;              ///< false: every load fails with "No fill"
    bool loadFails = false;        ///< every load fails with a network error
    bool showFails = false;        ///< every show fails
    float rewardCountdown = 5.0f;  ///< seconds an ad must be watched to earn its reward
    AdReward reward{"coins", 10};  ///< what the network reports as the reward
};

class AdsNetwork : public System, public AdsClient {
public:
    AdsSettings settings;

    void initialize(std::function<void(const AdInitStatus&)> onComplete) override;
    bool initialized() const { return initialized_; }
    std::shared_ptr<RewardedAd> createRewardedAd(const std::string& unitId) override;
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override;

    /// The full-screen ad being shown, or null.
    RewardedAd* showing() const { return showing_.lock().get(); }
    /// Seconds left before the shown ad's reward (0 once earned).
    float countdownLeft() const;
    /// Closes the shown ad (its close control, or Escape).
    void closeShown();
    /// A tap at a logical canvas pixel; true if an overlay took it (the full-screen ad takes
    /// every tap while shown).
    bool handleTap(Vec2 point);
    /// Banners on screen, oldest first.
    void visibleBanners(std::vector<const BannerView*>& out) const;

    /// Where the overlays' parts are in a canvas of `canvas` pixels.
    static Rect closeRect(Vec2 canvas);
    static Rect bannerRect(Vec2 canvas);

    // System.
    void beginFrame() override;
    void deliverCallbacks() override;

private:
    friend class SimulatedRewardedAd;
    friend class SimulatedBanner;
    struct Event {
        enum Kind { Loaded, FailedToLoad, Opening, FailedToShow, EarnedReward, Closed } kind;
        std::weak_ptr<SimulatedRewardedAd> ad;
        std::string message;
        int64_t frame;  // raised in a frame after this one
    };
    void queue(Event::Kind kind, const std::shared_ptr<SimulatedRewardedAd>& ad,
               std::string message = {});
    void startShowing(const std::shared_ptr<SimulatedRewardedAd>& ad);
    void stopShowing();
    void updateLayer();
    void draw(ScreenPainter& painter) const;
    int64_t frame() const { return world().time().frameCount; }

    bool initialized_ = false;
    std::vector<std::function<void(const AdInitStatus&)>> initCallbacks_;
    int64_t initFrame_ = -1;
    std::vector<std::weak_ptr<SimulatedRewardedAd>> rewarded_;
    std::vector<std::shared_ptr<SimulatedBanner>>
        banners_;  // the network shows them until destroyed
    std::vector<Event> events_;
    std::vector<Event> raising_;  // reused each frame
    std::weak_ptr<SimulatedRewardedAd> showing_;
    double showStart_ = 0;
    bool rewardEarned_ = false;
    bool layerAdded_ = false;
};

}  // namespace vesper
