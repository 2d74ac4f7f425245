/*
 * Polls the run recorder each frame instead of being notified: update() decides whether its last
 * split is still fresh, then builds label, sign and number in line_ and hands them to the text
 * with a matching colour.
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
        .field("behindColor", &SplitTimes::behindColor)
        .field("tieColor", &SplitTimes::tieColor);
}

void SplitTimes::awake() {
    // May be null: the text then works without a panel.
    panel_ = getComponent<Image>();
}

void SplitTimes::update() {
    if (!text) return;
    const RunRecorder* tape = world().system<RunRecorder>();
    const RunRecorder::Split* s = tape ? &tape->lastSplit() : nullptr;
    // Both times count from the scene load; a split passed at 10 s with showSeconds 3 stays up
    // through 13 s.
    const float since = s ? static_cast<float>(time().timeSinceLevelLoad) - s->at : 0;
    // Index 0 means no split yet, and losing the ghost hides the line at once.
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
    // What the HUD shows is the delta to two decimals: one that shows as 0.00 is a tie, neither
    // ahead nor behind, whichever side of zero it lies.
    const bool tie = std::fabs(s->delta) < 0.005f;
    size_t at = n;
    if (!tie) line_[at++] = ahead ? '-' : '+';
    // The sign is already written, so the number goes in as a magnitude: -0.42 after "SPLIT 1 "
    // starts at offset 9, with 31 bytes left.
    formatFixedTo(line_ + at, static_cast<int>(sizeof line_ - at), std::fabs(s->delta), 2,
                  world().culture());
    text->setText(line_);
    text->color = tie ? tieColor : ahead ? aheadColor : behindColor;
}

}  // namespace vesper
