#pragma once
// The ghost of the stage's best hard run: a translucent, tinted copy of the hero that moves and
// animates as the hero did in that run, frame for frame from the scene's load (so both start
// their countdowns together). It only draws: no body, no collider, no sound, nothing it could
// set off. Hidden when there is no best run, when the options menu's "GHOST" is off, and once the
// recorded run is over.
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vesper {

class SpriteRenderer;
struct SpriteSheet;

class RunGhost : public Component {
public:
    static void reflect(TypeBuilder<RunGhost>& t);

    Color tint = Color::rgba8(170, 235, 255, 165);
    bool shown = false;  ///< drawn this frame

    void awake() override;
    void lateUpdate() override;

private:
    SpriteRenderer* sprite_ = nullptr;
    std::shared_ptr<SpriteSheet> sheet_;
};

}  // namespace vesper
