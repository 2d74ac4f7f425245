/*
 * Shows the recorder's last split as a line of text on the HUD. Each update reads the split
 * afresh, decides from its age and the ghost whether to show it, and then either empties the text
 * or rebuilds it in line_.
 */
#include "game/run/SplitTimes.h"

#include <cmath>
#include <cstring>

#include "engine/core/NumberText.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/run/RunRecorder.h"

namespace vesper {

void SplitTimes::reflect(TypeBuilder<SplitTimes>& t) {
    t.field("text", &SplitTimes::text)
        .field("showSeconds", &SplitTimes::showSeconds)
        .field("aheadColor", &SplitTimes::aheadColor)
        .field("behindColor", &SplitTimes::behindColor);
}

void SplitTimes::awake() {
    panel_ = getComponent<Image>();
}

void SplitTimes::update() {
    if (!text) return;
    const RunRecorder* tape = world().system<RunRecorder>();
    const RunRecorder::Split* s = tape ? &tape->lastSplit() : nullptr;
    const float since = s ? static_cast<float>(time().timeSinceLevelLoad) - s->at : 0;
    // The test of `s` comes first because it is null without a recorder, and `tape` is then null
    // too.
    const bool shown = s && s->index != 0 && since <= showSeconds && tape->ghost();
    if (panel_ && panel_->enabled() != shown) panel_->setEnabled(shown);
    if (!shown) {
        text->setText("");
        return;
    }
    const bool ahead = s->delta < 0;
    const char* label = s->index == 1 ? "SPLIT 1 " : s->index == 2 ? "SPLIT 2 " : "GOAL ";
    const size_t n = std::strlen(label);
    std::memcpy(line_, label, n);
    // The sign is written by hand and the number as an absolute value; a difference of exactly 0
    // shows as "+".
    line_[n] = ahead ? '-' : '+';
    formatFixedTo(line_ + n + 1, static_cast<int>(sizeof line_ - n - 1), std::fabs(s->delta), 2,
                  world().culture());
    text->setText(line_);
    text->color = ahead ? aheadColor : behindColor;
}

}  // namespace vesper
