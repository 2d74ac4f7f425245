#include "app/FrameLimiter.h"

#include <algorithm>

namespace vesper {

float frameTime(double elapsed, bool clockReset, int targetFrameRate, float maxFrame) {
    const float oneFrame =
        targetFrameRate > 0 ? 1.0f / static_cast<float>(targetFrameRate) : 1.0f / 60.0f;
    if (!(elapsed > 0)) return oneFrame;
    const float dt = std::min(maxFrame, static_cast<float>(elapsed));
    return clockReset ? std::min(dt, oneFrame) : dt;
}

double FrameLimiter::frameShown(double now, int targetFrameRate) {
    if (targetFrameRate != target_) {
        // A new target: judge vsync afresh.
        target_ = targetFrameRate;
        sleeping_ = false;
        measured_ = 0;
        last_ = -1;
    }
    if (target_ <= 0) return 0;
    const double period = 1.0 / target_;
    if (!sleeping_) {
        // Watch how fast frames come without help. When most of a window of them arrive
        // clearly faster than the target, vsync is not holding the game back: pace it.
        if (last_ >= 0) intervals_[static_cast<size_t>(measured_++ % kWindow)] = now - last_;
        last_ = now;
        if (measured_ < kWindow) return 0;
        auto sorted = intervals_;
        std::nth_element(sorted.begin(), sorted.begin() + kWindow / 2, sorted.end());
        if (sorted[kWindow / 2] >= 0.9 * period) return 0;
        sleeping_ = true;
        next_ = now;
    }
    // Each frame is due one period after the one before; a late frame does not make the next
    // ones hurry.
    next_ = std::max(next_ + period, now);
    return next_ - now;
}

}  // namespace vesper
