#pragma once
// A simulated mobile ads network with the client calls the game needs: initialise; rewarded ads
// created for a unit id, loaded with an empty request (after a delay), asked whether loaded and
// shown full screen with a countdown and a close control, raising loaded / failed to load /
// opening / failed to show / earned reward / closed with the raising handle; banners, a
// full-width strip at the bottom of the screen, shown once loaded and hidden on request.
// Every event reaches its handlers on the main thread, in the service-callback phase of a later
// frame. Fill and failures are settings, for tests.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/World.h"

namespace vesper {

class AdsNetwork;
class RewardedAd;
class ScreenPainter;

struct AdRequest {};
struct AdEventArgs {};
struct AdError {
    std::string message;
};
/// What the network says the player earned; games may ignore it.
struct AdReward {
    std::string type;
    double amount = 0;
};
struct AdInitStatus {
    bool ready = true;
};

/// A list of handlers raised in the order they were added.
template <class Arg>
class AdEvent {
public:
    using Handler = std::function<void(RewardedAd& sender, const Arg& args)>;
    void add(Handler h) { handlers_.push_back(std::move(h)); }
    void clear() { handlers_.clear(); }
    void raise(RewardedAd& sender, const Arg& args) const {
        // Copy: a handler may add or clear handlers.
        const std::vector<Handler> hs = handlers_;
        for (const auto& h : hs) h(sender, args);
    }

private:
    std::vector<Handler> handlers_;
};

class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
public:
    RewardedAd(AdsNetwork& network, std::string unitId)
        : network_(&network), unitId_(std::move(unitId)) {}

    const std::string& unitId() const { return unitId_; }
    void loadAd(const AdRequest& request);
    bool isLoaded() const { return state_ == State::Loaded; }
    /// Shows the ad full screen; an ad is shown once (it is no longer loaded afterwards).
    void show();

    AdEvent<AdEventArgs> OnAdLoaded;
    AdEvent<AdError> OnAdFailedToLoad;
    AdEvent<AdEventArgs> OnAdOpening;
    AdEvent<AdError> OnAdFailedToShow;
    AdEvent<AdReward> OnUserEarnedReward;
    AdEvent<AdEventArgs> OnAdClosed;

private:
    friend class AdsNetwork;
    enum class State { Idle, Loading, Loaded, FailedToLoad, Shown };
    AdsNetwork* network_;
    std::string unitId_;
    State state_ = State::Idle;
    double loadDue_ = 0;
    int64_t loadFrame_ = 0;
};

enum class AdSize { FullWidth };
enum class AdPosition { Bottom };

class BannerView {
public:
    BannerView(AdsNetwork& network, std::string unitId, AdSize size, AdPosition position)
        : network_(&network), unitId_(std::move(unitId)), size_(size), position_(position) {}

    const std::string& unitId() const { return unitId_; }
    void loadAd(const AdRequest& request);
    void hide() { hidden_ = true; }
    void show() { hidden_ = false; }
    /// Takes the banner off the network for good.
    void destroy();
    bool isLoaded() const { return loaded_; }
    /// On screen: loaded and not hidden.
    bool isVisible() const { return loaded_ && !hidden_ && !destroyed_; }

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

class AdsNetwork : public System {
public:
    AdsSettings settings;

    void initialize(std::function<void(const AdInitStatus&)> onComplete);
    bool initialized() const { return initialized_; }
    std::shared_ptr<RewardedAd> createRewardedAd(const std::string& unitId);
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                             AdPosition position);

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
    friend class RewardedAd;
    friend class BannerView;
    struct Event {
        enum Kind { Loaded, FailedToLoad, Opening, FailedToShow, EarnedReward, Closed } kind;
        std::weak_ptr<RewardedAd> ad;
        std::string message;
        int64_t frame;  // raised in a frame after this one
    };
    void queue(Event::Kind kind, const std::shared_ptr<RewardedAd>& ad, std::string message = {});
    void startShowing(const std::shared_ptr<RewardedAd>& ad);
    void stopShowing();
    void updateLayer();
    void draw(ScreenPainter& painter) const;
    int64_t frame() const { return world().time().frameCount; }

    bool initialized_ = false;
    std::vector<std::function<void(const AdInitStatus&)>> initCallbacks_;
    int64_t initFrame_ = -1;
    std::vector<std::weak_ptr<RewardedAd>> rewarded_;
    std::vector<std::shared_ptr<BannerView>> banners_;  // the network shows them until destroyed
    std::vector<Event> events_;
    std::vector<Event> raising_;  // reused each frame
    std::weak_ptr<RewardedAd> showing_;
    double showStart_ = 0;
    bool rewardEarned_ = false;
    bool layerAdded_ = false;
};

}  // namespace vesper
