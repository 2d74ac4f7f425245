#pragma once
// Keeps the window's size and fullscreen in the device settings file: what the player last gave
// the window opens the next start. Writes wait until the window has been still for a moment
// (dragging an edge sends a size every frame) and go out on the settings' writer thread, so a
// frame never waits on the disk.
#include <cstdint>

namespace vesper {

class SettingsStore;

class WindowMemory {
public:
    /// Seconds the window must keep its size and fullscreen before they are written.
    static constexpr double kSettleSeconds = 0.5;

    /// `fullscreen` and `resizeCount` are the window's as it opened: only changes from there
    /// are the player's (a --window size is never written unless the player resizes).
    WindowMemory(SettingsStore* store, bool fullscreen, uint32_t resizeCount);

    /// Once a frame with the window as it is now and the time in seconds.
    void frame(double now, bool fullscreen, uint32_t resizeCount, int windowedWidth,
               int windowedHeight);
    /// Writes a change still waiting to settle (the game is closing).
    void flush();
    bool pending() const { return pending_; }

private:
    SettingsStore* store_;
    bool fullscreen_;
    uint32_t resizeCount_;
    bool pending_ = false;
    double changedAt_ = 0;
};

}  // namespace vesper
