#pragma once
// A short notice at the bottom of the screen when a gamepad is plugged in or pulled out, drawn
// above everything else (UI canvases and service screens) for a few seconds, then faded out.
#include <cstdint>
#include <string>

#include "engine/scene/World.h"

namespace vesper {

class ScreenPainter;

class DeviceToast : public System {
public:
    /// Seconds the notice stays, the last kFadeSeconds of them fading.
    static constexpr double kShowSeconds = 2.5;
    static constexpr double kFadeSeconds = 0.4;
    /// Above the service screens (1000), so a pulled gamepad is noticed during an ad too.
    static constexpr int kScreenOrder = 2000;

    void beginFrame() override;
    /// The notice on screen now, or empty when none shows.
    const std::string& text() const { return shown_ ? text_ : kNone; }
    /// 0..1: how opaque the notice is drawn this frame.
    float opacity() const;
    void draw(ScreenPainter& painter) const;

private:
    static inline const std::string kNone;
    uint32_t seenSerial_ = 0;
    std::string text_;
    double shownAt_ = 0;
    bool shown_ = false;
};

}  // namespace vesper
