#pragma once
// The world's clocks, read by every component through its world.
#include <cstdint>

namespace vesper {

struct Time {
    /// Seconds of this frame (the fixed step while fixed updates run); a paused frame has its
    /// duration too, for the menus and the audio that run in it.
    float deltaTime = 0;
    /// The game's clock: seconds since the world started, at this frame. It stands still while
    /// the world is paused (World::setPaused), as do routines' waits and delayed calls.
    double time = 0;
    /// Seconds since the current scene was loaded, at this frame; stands still while paused.
    double timeSinceLevelLoad = 0;
    /// Seconds since the world started, paused frames included: for what runs in a pause (the
    /// menus' notices, the run's length limit).
    double realTime = 0;
    /// The world is paused in this frame: the scene stands still.
    bool paused = false;
    /// Frames run so far; the first frame is 0.
    int64_t frameCount = 0;
    /// Seconds between physics steps.
    float fixedDeltaTime = 0.02f;
    /// How far this frame lies between the last physics step and the next, 0..1: drawing puts
    /// moving bodies that far between their last two physics poses.
    float stepFraction = 0;
    /// Frame duration of the last frame step, kept while fixed updates run.
    float frameDeltaTime = 0;
    /// Refresh rate of the window's display in Hz: 60 when headless, 0 when the display
    /// reports none (a virtual display).
    int refreshRate = 60;
    /// Frames per second the game asks the frame loop for; 0: unthrottled.
    int targetFrameRate = 0;
};

}  // namespace vesper
