/*
 * Polls the notice service each late update and shows a notice when its serial number differs from
 * the last one seen. build makes the object at first need, show sets the text, the box width and
 * the start time, and lateUpdate works out the alpha from the time passed since. objectsGone
 * clears the pointers when the object is removed, so that build can run again.
 */
#include "game/frontend/SaveNoticeBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/render/PixelFont.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/gameservices/SaveNotices.h"

namespace vesper {

namespace {
// text() returns a reference, so its empty answer needs a string that outlives the call.
const std::string kNone;
// The box's look: the gamepad toast's colours at full strength.
constexpr float kBorderAlpha = 1.0f;
constexpr float kFillAlpha = 245.0f / 255.0f;
constexpr float kTextAlpha = 1.0f;
}  // namespace

bool SaveNoticeBar::build() {
    if (root_) return true;
    // After one failure later notices stop here, without loading or logging again.
    if (failed_) return false;
    std::string error;
    auto prefab = world().assets().load<Prefab>("prefab:SaveNotice", error);
    GameObject* made = prefab && prefab->root ? world().instantiate(*prefab->root) : nullptr;
    box_ = made ? made->findChild("Box") : nullptr;
    GameObject* fill = box_ ? box_->findChild("Fill") : nullptr;
    GameObject* text = box_ ? box_->findChild("Text") : nullptr;
    boxRect_ = box_ ? box_->getComponent<RectTransform>() : nullptr;
    border_ = box_ ? box_->getComponent<Image>() : nullptr;
    fill_ = fill ? fill->getComponent<Image>() : nullptr;
    label_ = text ? text->getComponent<Text>() : nullptr;
    // All four parts are required, because show and lateUpdate use them without a null check.
    if (!boxRect_ || !border_ || !fill_ || !label_) {
        failed_ = true;
        if (made) world().destroy(*made);
        log::error("save notice: " +
                   (error.empty() ? std::string("prefabs/SaveNotice.json lacks Box, Fill or Text")
                                  : error) +
                   "; failures are only logged");
        return false;
    }
    root_ = made;
    world().keepAcrossLoads(*root_);
    font_ = world().assets().load<PixelFont>("font:pixel", error);
    // Room for the longest notice, so that the next ones reuse the text's storage.
    size_t longest = 0;
    for (SaveNotice n : {SaveNotice::NotSaved, SaveNotice::Offline, SaveNotice::AnotherCopy})
        longest = std::max(longest, std::string_view(saveNoticeText(n)).size());
    label_->text.reserve(longest);
    return true;
}

void SaveNoticeBar::show(const char* text) {
    if (!build()) return;
    label_->setText(text);
    // The box hugs its line: 6 pixels either side, as the toast's.
    const float width = font_ ? font_->measure(text, 1).x : 220.0f;
    // A line measuring 100.4 gives a box 112 wide; without the font the width is taken as 220, so
    // 232.
    boxRect_->sizeDelta.x = std::round(width) + 12;
    box_->setActive(true);
    // A notice arriving while another shows replaces its text and starts the full time again.
    shownAt_ = world().time().time;
    shown_ = true;
}

void SaveNoticeBar::lateUpdate() {
    const SaveNotices* notices = world().system<SaveNotices>();
    if (notices && notices->serial() != seen_) {
        // Marked as seen before showing, so a notice that cannot be built is not tried again every
        // frame.
        seen_ = notices->serial();
        show(saveNoticeText(notices->latest()));
    }
    if (!shown_ || !root_) return;
    const double left = kShowSeconds - (world().time().time - shownAt_);
    if (left <= 0) {
        shown_ = false;
        box_->setActive(false);
        return;
    }
    // Stays 1 until the last 0.4 s; with 0.2 s left it is 0.5, and the fill's alpha 0.48.
    const float a = static_cast<float>(std::clamp(left / kFadeSeconds, 0.0, 1.0));
    border_->color.a = kBorderAlpha * a;
    fill_->color.a = kFillAlpha * a;
    label_->color.a = kTextAlpha * a;
}

void SaveNoticeBar::objectsGone(const std::vector<GameObject*>& sorted) {
    // The binary search relies on the list being sorted by pointer.
    if (!root_ || !std::binary_search(sorted.begin(), sorted.end(), root_)) return;
    // Something removed the notice (a test clearing its world): the next notice makes it again.
    root_ = box_ = nullptr;
    boxRect_ = nullptr;
    border_ = fill_ = nullptr;
    label_ = nullptr;
    shown_ = false;
}

const std::string& SaveNoticeBar::text() const {
    return shown_ && label_ ? label_->text : kNone;
}

float SaveNoticeBar::opacity() const {
    if (!shown_) return 0;
    const double left = kShowSeconds - (world().time().time - shownAt_);
    return static_cast<float>(std::clamp(left / kFadeSeconds, 0.0, 1.0));
}

}  // namespace vesper
