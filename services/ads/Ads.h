#pragma once
// Rewarded and banner advertising as the game sees it, whatever network serves it: initialise;
// rewarded ads created for a unit id, loaded with an empty request, asked whether loaded and
// shown full screen, raising loaded / failed to load / opening / failed to show / earned reward /
// closed with the raising handle; banners, a full-width strip at the bottom of the screen, shown
// once loaded and hidden on request. Every event reaches its handlers on the main thread, in a
// later frame than its request. The simulated network (AdsNetwork.h) is the one we ship.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vesper {

class RewardedAd;
class World;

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
        // Copy: a handler may add or clear handlers. A few are copied on the stack, so an event
        // in play allocates nothing.
        constexpr size_t kFew = 4;
        if (handlers_.size() <= kFew) {
            std::array<Handler, kFew> few;
            const size_t n = handlers_.size();
            std::copy(handlers_.begin(), handlers_.end(), few.begin());
            for (size_t i = 0; i < n; ++i) few[i](sender, args);
            return;
        }
        const std::vector<Handler> hs = handlers_;
        for (const auto& h : hs) h(sender, args);
    }

private:
    std::vector<Handler> handlers_;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual const std::string& unitId() const = 0;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    /// Shows the ad full screen; an ad is shown once (it is no longer loaded afterwards).
    virtual void show() = 0;

    AdEvent<AdEventArgs> OnAdLoaded;
    AdEvent<AdError> OnAdFailedToLoad;
    AdEvent<AdEventArgs> OnAdOpening;
    AdEvent<AdError> OnAdFailedToShow;
    AdEvent<AdReward> OnUserEarnedReward;
    AdEvent<AdEventArgs> OnAdClosed;
};

enum class AdSize { FullWidth };
enum class AdPosition { Bottom };

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual const std::string& unitId() const = 0;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void hide() = 0;
    virtual void show() = 0;
    /// Takes the banner off the network for good.
    virtual void destroy() = 0;
    virtual bool isLoaded() const = 0;
    /// On screen: loaded and not hidden.
    virtual bool isVisible() const = 0;
};

/// The ads client: what the game calls on the network.
class AdsClient {
public:
    virtual ~AdsClient() = default;
    virtual void initialize(std::function<void(const AdInitStatus&)> onComplete) = 0;
    virtual std::shared_ptr<RewardedAd> createRewardedAd(const std::string& unitId) = 0;
    virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) = 0;
};

/// The world's ads client, or null when none is installed.
AdsClient* adsClient(World& world);

}  // namespace vesper
