/*
 * Compares each frame's resize counter and fullscreen flag with the last ones seen, edits the
 * settings in memory at once, and requests one background save when the changes have settled.
 */
#include "app/WindowMemory.h"

#include "game/settings/DeviceSettings.h"

namespace vesper {

WindowMemory::WindowMemory(SettingsStore* store, bool fullscreen, uint32_t resizeCount)
    : store_(store), fullscreen_(fullscreen), resizeCount_(resizeCount) {}

void WindowMemory::frame(double now, bool fullscreen, uint32_t resizeCount, int windowedWidth,
                         int windowedHeight) {
    if (!store_) return;
    store_->logWriteErrors();
    bool changed = false;
    if (resizeCount != resizeCount_) {
        resizeCount_ = resizeCount;
        DeviceSettings& s = store_->edit();
        s.windowWidth = windowedWidth;
        s.windowHeight = windowedHeight;
        changed = true;
    }
    if (fullscreen != fullscreen_) {
        fullscreen_ = fullscreen;
        store_->edit().fullscreen = fullscreen;
        changed = true;
    }
    if (changed) {
        pending_ = true;
        // Each change restarts the wait: changes at 1.0 and 1.3 s are saved by the first frame
        // from 1.8 s on.
        changedAt_ = now;
    } else if (pending_ && now - changedAt_ >= kSettleSeconds) {
        flush();
    }
}

void WindowMemory::flush() {
    if (!store_ || !pending_) return;
    // Cleared so that another flush without a new change saves nothing.
    pending_ = false;
    store_->saveInBackground();
}

}  // namespace vesper
