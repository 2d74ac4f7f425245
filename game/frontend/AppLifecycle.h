#pragma once
// The app's way to the background and back. A phone sends the game away (the home button, a call)
// and may end it there; a desktop window loses the focus or is minimised. All of these go the same
// way: a stage run pauses behind the options menu (the player resumes it by closing the menu), the
// sound stops, and the settings file and the game service's saved games are written out now.
// Coming back lets the sound play again; the frame loop starts its clock afresh, so the first
// frame back is one frame long however long the app was away.
#include "engine/scene/World.h"

namespace vesper {

class AppLifecycle : public System {
public:
    /// Seconds the way to the background waits for the game service's pending writes.
    static constexpr double kFlushSeconds = 2.0;

    void beginFrame() override;

    /// The way to the background, now. A platform event comes in a frame; a browser's page
    /// that goes out of sight runs no more frames, so it calls this at once.
    void goneAway();

    /// Times the app went away (for the log and the tests).
    int timesAway() const { return timesAway_; }

private:
    void cameBack();
    int timesAway_ = 0;
};

}  // namespace vesper
