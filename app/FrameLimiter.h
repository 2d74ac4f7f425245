#pragma once
// Holds a windowed game to its target frame rate. Where vsync already paces the frames at or below
// the target, it does nothing; where frames come faster (no vsync, a virtual display, a refresh
// rate above the target) it sleeps until each frame's turn. Headless runs never use it.
#include <array>
#include <cstdint>

namespace vesper {

/// The game time a windowed frame takes: the real time since the last one, at most `maxFrame` s
/// (a stall, a debugger), and at most one frame of the target rate (1/60 s without one) when the
/// clock starts afresh: the first frame, and the first after the app went away or came back, so
/// that a stay in the background never lands in the run as one long frame.
float frameTime(double elapsed, bool clockReset, int targetFrameRate, float maxFrame);

class FrameLimiter {
public:
    /// Call right after a frame was shown, with a monotonic clock in seconds and the target frame
    /// rate (0 or less: unthrottled). Returns the seconds to sleep before the next frame starts.
    double frameShown(double now, int targetFrameRate);
    /// Sleeping to pace the frames (vsync does not hold them to the target).
    bool sleeping() const { return sleeping_; }

private:
    static constexpr int kWindow = 32;  ///< intervals measured before vsync is judged
    int target_ = 0;
    bool sleeping_ = false;
    double last_ = -1;  ///< when the previous frame was shown
    double next_ = 0;   ///< when the next frame is due, while sleeping
    std::array<double, kWindow> intervals_{};
    int64_t measured_ = 0;
};

}  // namespace vesper
