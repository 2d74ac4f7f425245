#include "engine/ui/DeviceToast.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/ScreenPainter.h"

namespace vesper {

void DeviceToast::beginFrame() {
    const Input& input = world().input();
    const double now = world().time().realTime;
    if (input.gamepadNoticeSerial() != seenSerial_) {
        seenSerial_ = input.gamepadNoticeSerial();
        text_ = input.gamepadNotice();  // a plug event, not a steady frame: copying is fine
        shownAt_ = now;
        shown_ = true;
    } else if (shown_ && now - shownAt_ >= kShowSeconds) {
        shown_ = false;
    }
}

float DeviceToast::opacity() const {
    if (!shown_) return 0;
    const double left = kShowSeconds - (world().time().realTime - shownAt_);
    return static_cast<float>(std::clamp(left / kFadeSeconds, 0.0, 1.0));
}

void DeviceToast::draw(ScreenPainter& p) const {
    const float a = opacity();
    if (a <= 0) return;
    const Vec2 canvas = p.canvasSize();
    const Vec2 size = p.measureText(text_, 1);
    // Bottom centre, between the on-screen joystick and buttons: the top holds the stage clock
    // and the lobby's counts, which a notice must not hide mid-run.
    const float h = size.y + 8;
    const Rect box{std::round((canvas.x - size.x) * 0.5f) - 6, canvas.y - h - 6, size.x + 12, h};
    const Color fade{1, 1, 1, a};
    p.fillRect(box, Color::rgba8(110, 104, 160) * fade);
    p.fillRect({box.x + 1, box.y + 1, box.w - 2, box.h - 2}, Color::rgba8(28, 26, 44, 245) * fade);
    p.drawText(text_, {box.x + 6, box.y + 4}, Color::rgba8(236, 236, 244) * fade, 1);
}

}  // namespace vesper
