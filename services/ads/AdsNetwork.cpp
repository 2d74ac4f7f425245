/*
 * Simulates an ad network on the world's clock: handles record requests, and deliverCallbacks
 * later turns them into results. Requests and taps change the state at once, but what a rewarded
 * ad's handlers hear goes through events_, stamped with a frame and raised once that frame is
 * past. Rewarded ads belong to the game and are held here by weak pointers, while banners are
 * shared with the network until destroyed. One ScreenLayers entry draws both kinds and passes taps
 * to handleTap.
 */
#include "services/ads/AdsNetwork.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/input/Input.h"
#include "engine/render/ScreenPainter.h"
#include "services/OverlayKit.h"

namespace vesper {

// Handles ------------------------------------------------------------------------------------

void SimulatedRewardedAd::loadAd(const AdRequest&) {
    // A load under way or an ad already loaded is left alone and raises no second event. From
    // Idle, FailedToLoad or Shown the same handle can load again.
    if (state_ == State::Loading || state_ == State::Loaded) return;
    state_ = State::Loading;
    // Two conditions must pass before the load ends: the due time and a later frame. With a
    // loadDelay of 1 a request at time 10 is due at 11; with a delay of 0 the frame number still
    // holds the result back until the next frame.
    loadDue_ = network_->world().time().time + network_->settings.loadDelay;
    loadFrame_ = network_->frame();
}

void SimulatedRewardedAd::show() {
    // Needs the ad to be owned by a shared_ptr, as createRewardedAd makes it; the queued events
    // keep only a weak reference to it.
    auto self = shared_from_this();
    if (state_ != State::Loaded) {
        network_->queue(AdsNetwork::Event::FailedToShow, self, "The ad is not ready to be shown.");
        return;
    }
    // A refusal here or below leaves the state at Loaded, so the same ad can be shown later
    // without a new load.
    if (network_->settings.showFails) {
        network_->queue(AdsNetwork::Event::FailedToShow, self,
                        "The ad failed to show (simulated).");
        return;
    }
    if (network_->showing()) {
        network_->queue(AdsNetwork::Event::FailedToShow, self, "Another ad is being shown.");
        return;
    }
    // From here isLoaded() is false, which makes a second show() fail until the ad has been loaded
    // again.
    state_ = State::Shown;
    network_->startShowing(self);
}

void SimulatedBanner::loadAd(const AdRequest&) {
    if (destroyed_ || loaded_ || loading_) return;
    loading_ = true;
    loadDue_ = network_->world().time().time + network_->settings.loadDelay;
    loadFrame_ = network_->frame();
}

void SimulatedBanner::destroy() {
    if (destroyed_) return;
    // The game may still hold the handle, so the flag keeps isVisible() false and turns later
    // loadAd calls into no-ops.
    destroyed_ = true;
    auto& v = network_->banners_;
    v.erase(std::remove_if(v.begin(), v.end(), [this](const auto& b) { return b.get() == this; }),
            v.end());
    network_->updateLayer();
}

// Network ------------------------------------------------------------------------------------

AdsClient* adsClient(World& world) {
    return world.system<AdsNetwork>();
}

void AdsNetwork::initialize(std::function<void(const AdInitStatus&)> onComplete) {
    if (onComplete) initCallbacks_.push_back(std::move(onComplete));
    // Only the first call sets the frame, so further calls before completion do not postpone it;
    // their callbacks run together with the first.
    if (initFrame_ < 0) initFrame_ = frame();
}

std::shared_ptr<RewardedAd> AdsNetwork::createRewardedAd(const std::string& unitId) {
    // Ads are created only here, so both lists have room before the first event exists and grow
    // only when more than 32 are pending.
    events_.reserve(32);
    raising_.reserve(32);
    auto ad = std::make_shared<SimulatedRewardedAd>(*this, unitId);
    // Drops the entries of ads the game has let go, so the list does not grow with each ad
    // created.
    rewarded_.erase(std::remove_if(rewarded_.begin(), rewarded_.end(),
                                   [](const auto& w) { return w.expired(); }),
                    rewarded_.end());
    rewarded_.push_back(ad);
    return ad;
}

std::shared_ptr<BannerView> AdsNetwork::createBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) {
    auto b = std::make_shared<SimulatedBanner>(*this, unitId, size, position);
    // This reference keeps the banner on screen even if the game drops its own handle.
    banners_.push_back(b);
    return b;
}

void AdsNetwork::queue(Event::Kind kind, const std::shared_ptr<SimulatedRewardedAd>& ad,
                       std::string message) {
    // The current frame is the stamp, so an event queued in frame 120 is raised in frame 121 at
    // the earliest.
    events_.push_back({kind, ad, std::move(message), frame()});
}

float AdsNetwork::countdownLeft() const {
    if (!showing() || rewardEarned_) return 0;
    const double left = settings.rewardCountdown - (world().time().time - showStart_);
    // The clock can pass the countdown before deliverCallbacks marks the reward, hence the floor
    // at 0. With a countdown of 5, an ad shown for 3.2 seconds has 1.8 left.
    return left > 0 ? static_cast<float>(left) : 0.0f;
}

void AdsNetwork::startShowing(const std::shared_ptr<SimulatedRewardedAd>& ad) {
    showing_ = ad;
    showStart_ = world().time().time;
    rewardEarned_ = false;
    // The ad is on screen at once, while OnAdOpening follows in a later frame.
    queue(Event::Opening, ad);
    updateLayer();
}

void AdsNetwork::stopShowing() {
    showing_.reset();
    updateLayer();
}

void AdsNetwork::closeShown() {
    // Locked before stopShowing() resets showing_, because the Closed event still needs the ad.
    // The reward check looks only at showing_, so an ad closed at 4.9 of 5 seconds earns nothing.
    auto ad = showing_.lock();
    if (!ad) return;
    stopShowing();
    queue(Event::Closed, ad);
}

bool AdsNetwork::handleTap(Vec2 point) {
    ScreenLayers* layers = world().system<ScreenLayers>();
    // Without ScreenLayers the hit areas are computed for a 480 x 270 canvas.
    const Vec2 canvas = layers ? layers->canvasSize() : Vec2{480, 270};
    if (showing()) {
        if (closeRect(canvas).contains(point)) closeShown();
        return true;
    }
    for (const auto& b : banners_)
        if (b->isVisible() && bannerRect(canvas).contains(point))
            return true;  // a simulated ad opens nothing
    return false;
}

void AdsNetwork::visibleBanners(std::vector<const BannerView*>& out) const {
    for (const auto& b : banners_)
        if (b->isVisible()) out.push_back(b.get());
}

Rect AdsNetwork::closeRect(Vec2 canvas) {
    // On a 480 px wide canvas this spans x 456 to 474, 6 px from the right and top edges.
    return {canvas.x - 24, 6, 18, 18};
}

Rect AdsNetwork::bannerRect(Vec2 canvas) {
    const float h =
        std::round(canvas.y / 13.5f);  // 20 px on the 270 px canvas, as a phone's banner
    return {0, canvas.y - h, canvas.x, h};
}

void AdsNetwork::beginFrame() {
    if (showing() && world().input().getKeyDown("escape")) closeShown();
}

void AdsNetwork::deliverCallbacks() {
    const double now = world().time().time;
    const int64_t f = frame();

    if (initFrame_ >= 0 && initFrame_ < f && !initialized_) {
        initialized_ = true;
        // Moved out first, so a callback that calls initialize() does not change the vector being
        // walked.
        auto cbs = std::move(initCallbacks_);
        initCallbacks_.clear();
        for (auto& cb : cbs) cb(AdInitStatus{});
    }

    // Loads that finished.
    for (size_t i = 0; i < rewarded_.size(); ++i) {
        auto ad = rewarded_[i].lock();
        // The small tolerance absorbs rounding in the clock: a load due at 11 ends at
        // 10.9999999999 instead of one frame later.
        if (!ad || ad->state_ != SimulatedRewardedAd::State::Loading || ad->loadFrame_ >= f ||
            ad->loadDue_ > now + 1e-9)
            continue;
        // No fill wins when both failure settings are on. The stamp f - 1 lets these events pass
        // the frame test below, so they are raised in this same call.
        if (!settings.fill) {
            ad->state_ = SimulatedRewardedAd::State::FailedToLoad;
            events_.push_back({Event::FailedToLoad, ad, "No fill.", f - 1});
        } else if (settings.loadFails) {
            ad->state_ = SimulatedRewardedAd::State::FailedToLoad;
            events_.push_back({Event::FailedToLoad, ad, "Network error (simulated).", f - 1});
        } else {
            ad->state_ = SimulatedRewardedAd::State::Loaded;
            events_.push_back({Event::Loaded, ad, {}, f - 1});
        }
    }
    bool bannersChanged = false;
    for (auto& b : banners_) {
        if (!b->loading_ || b->loadFrame_ >= f || b->loadDue_ > now + 1e-9) continue;
        b->loading_ = false;
        // Banners raise no events. A failed load just leaves loaded_ false, and with loading_
        // cleared loadAd can be tried again.
        b->loaded_ = settings.fill && !settings.loadFails;
        bannersChanged = true;
    }
    if (bannersChanged) updateLayer();

    // The reward of the ad on screen.
    if (auto ad = showing_.lock();
        ad && !rewardEarned_ && now - showStart_ + 1e-9 >= settings.rewardCountdown) {
        // Set at once so that one showing earns one reward; the ad stays up until it is closed.
        rewardEarned_ = true;
        events_.push_back({Event::EarnedReward, ad, {}, f - 1});
    }

    if (events_.empty()) return;
    raising_.clear();
    // Events raised this frame by handlers wait for the next one. In place and in order, without
    // a temporary buffer (the lists have room from the start: a frame allocates nothing).
    size_t kept = 0;
    // Example at frame 120 with stamps 119, 120, 119: the first and third move to raising_, the
    // second moves down to slot 0, kept ends at 1 and the erase cuts off the rest.
    for (size_t i = 0; i < events_.size(); ++i) {
        if (events_[i].frame < f)
            raising_.push_back(std::move(events_[i]));
        else if (kept++ != i)  // never onto itself: a weak_ptr moved onto itself is emptied
            events_[kept - 1] = std::move(events_[i]);
    }
    events_.erase(events_.begin() + static_cast<ptrdiff_t>(kept), events_.end());
    // Handlers may queue new events here, since those go to events_ and not to the list being
    // walked.
    for (const Event& e : raising_) {
        auto ad = e.ad.lock();
        if (!ad) continue;  // its owner let it go
        switch (e.kind) {
            case Event::Loaded:
                ad->OnAdLoaded.raise(*ad, AdEventArgs{});
                break;
            case Event::FailedToLoad:
                ad->OnAdFailedToLoad.raise(*ad, AdError{e.message});
                break;
            case Event::Opening:
                ad->OnAdOpening.raise(*ad, AdEventArgs{});
                break;
            case Event::FailedToShow:
                ad->OnAdFailedToShow.raise(*ad, AdError{e.message});
                break;
            case Event::EarnedReward:
                ad->OnUserEarnedReward.raise(*ad, settings.reward);
                break;
            case Event::Closed:
                ad->OnAdClosed.raise(*ad, AdEventArgs{});
                break;
        }
    }
    raising_.clear();
}

// Drawing ------------------------------------------------------------------------------------

void AdsNetwork::updateLayer() {
    ScreenLayers* layers = world().system<ScreenLayers>();
    if (!layers) return;
    bool any = showing() != nullptr;
    for (const auto& b : banners_) any = any || b->isVisible() || b->loading_;
    // Acts only on a change, so repeated calls neither add the layer twice nor remove it twice.
    if (any && !layerAdded_) {
        layers->add(overlay::kOrder, this, [this](ScreenPainter& p) { draw(p); });
        layers->setInputCatcher(
            this, [this](Vec2 p) { return handleTap(p); }, [this] { return showing() != nullptr; });
    }
    if (!any && layerAdded_) layers->remove(this);
    layerAdded_ = any;
}

void AdsNetwork::draw(ScreenPainter& p) const {
    const Vec2 canvas = p.canvasSize();
    for (const auto& b : banners_) {
        if (!b->isVisible()) continue;
        const Rect r = bannerRect(canvas);
        p.fillRect(r, Color::rgba8(244, 240, 228));
        p.fillRect({r.x, r.y, r.w, 1}, Color::rgba8(180, 172, 150));
        const Rect tag{r.x + 4, r.y + (r.h - 11) * 0.5f, 20, 11};
        p.fillRect(tag, Color::rgba8(232, 170, 40));
        overlay::textCentred(p, "AD", tag.x + tag.w * 0.5f, tag.y + 2, Color::rgba8(40, 30, 10), 1);
        p.drawText("VESPER TEST BANNER", {r.x + 30, r.y + (r.h - 8) * 0.5f},
                   Color::rgba8(60, 56, 70), 1);
    }
    // Drawn after the banners, so its full-canvas fill covers them.
    const RewardedAd* ad = showing();
    if (!ad) return;
    p.fillRect({0, 0, canvas.x, canvas.y}, Color::rgba8(14, 12, 24));
    const float cx = canvas.x * 0.5f;
    overlay::textCentred(p, "REWARDED AD", cx, canvas.y * 0.5f - 40, overlay::kHighlight, 2);
    overlay::textCentred(p, ad->unitId(), cx, canvas.y * 0.5f - 14, overlay::kMuted, 1);
    char line[48];
    const float left = countdownLeft();
    // Rounds up to whole seconds: 4.2 left shows 5. The small subtraction keeps 4.00005 from
    // showing 5 as well.
    if (left > 0)
        std::snprintf(line, sizeof line, "REWARD IN %d", static_cast<int>(std::ceil(left - 1e-4f)));
    else
        std::snprintf(line, sizeof line, "REWARD EARNED");
    overlay::textCentred(p, line, cx, canvas.y * 0.5f + 10, overlay::kText, 1);
    overlay::button(p, closeRect(canvas), "X");
}

}  // namespace vesper
