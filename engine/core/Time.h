#pragma once
// The world's clocks, read by every component through its world.
#include <cstdint>

namespace vesper {

struct Time {
    /// Seconds of this frame (the fixed step while fixed updates run).
    float deltaTime = 0;
    /// Seconds since the world started, at this frame.
    double time = 0;
    /// Seconds since the current scene was loaded, at this frame.
    double timeSinceLevelLoad = 0;
    /// Frames run so far; the first frame is 0.
    int64_t frameCount = 0;
    /// Seconds between physics steps.
    float fixedDeltaTime = 0.02f;
    /// How far this frame lies between the last physics step and the next, 0..1: drawing puts
    /// moving bodies that far between their last two physics poses.
    float stepFraction = 0;
    /// Frame duration of the last frame step, kept while fixed updates run.
    float frameDeltaTime = 0;
    /// Refresh rate of the display (60 when headless).
    int refreshRate = 60;
    /// Requested frame rate (-1: the platform's default).
    int targetFrameRate = -1;
};

}  // namespace vesper
