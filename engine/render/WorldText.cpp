#include "engine/render/WorldText.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace vesper {

void WorldText::reflect(TypeBuilder<WorldText>& t) {
    t.field("text", &WorldText::text)
        .field("color", &WorldText::color)
        .field("scale", &WorldText::scale)
        .field("alignment", &WorldText::alignment)
        .field("maxWidth", &WorldText::maxWidth)
        .field("shadowColor", &WorldText::shadowColor)
        .field("sortingLayer", &WorldText::sortingLayer)
        .field("sortingOrder", &WorldText::sortingOrder);
}

void WorldText::awake() {
    std::string err;
    font_ = world().assets().load<PixelFont>("font:pixel", err);
    if (!font_) log::error("WorldText on '" + gameObject().name() + "': " + err);
}

const std::string& WorldText::laidOut() const {
    if (maxWidth <= 0 || !font_) return text;
    if (laidFrom_ != text || laidScale_ != scale || laidWidth_ != maxWidth) {
        laidFrom_ = text;
        laidScale_ = scale;
        laidWidth_ = maxWidth;
        font_->wrap(text, std::clamp(scale, 1, 4), maxWidth, laid_);
    }
    return laid_;
}

void WorldText::onEnable() {
    joinSystem<Renderer>(this);
}
void WorldText::onDisable() {
    leaveSystem<Renderer>(this);
}
void WorldText::onDestroy() {
    onDisable();
}

}  // namespace vesper
