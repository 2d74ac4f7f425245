/*
 * Poses the ghost afresh in each late update from the RunRecorder's frame number and best run,
 * with nothing carried over from the previous frame. A missing recording, renderer or sheet, or a
 * frame past the recorded end, leaves it hidden.
 */
#include "game/run/RunGhost.h"

#include "engine/data/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/run/RunRecorder.h"

namespace vesper {

void RunGhost::reflect(TypeBuilder<RunGhost>& t) {
    t.field("tint", &RunGhost::tint).field("shown", &RunGhost::shown);
}

void RunGhost::awake() {
    sprite_ = getComponent<SpriteRenderer>();
    std::string error;
    sheet_ = world().assets().load<SpriteSheet>("sheet:hero", error);
    if (sprite_) sprite_->setEnabled(false);
}

void RunGhost::lateUpdate() {
    const RunRecorder* tape = world().system<RunRecorder>();
    const RunRecording* g = tape ? tape->ghost() : nullptr;
    shown = false;
    if (g && sprite_ && sheet_ && !g->path.empty() && tape->frame() >= 0 &&
        tape->frame() < g->frames) {
        const int32_t f = tape->frame();
        // Past the last sample the index stays on it, so the ghost stands still until the recorded
        // frames run out.
        const size_t i = std::min(static_cast<size_t>(f / kPathEvery), g->path.size() - 1);
        const RunRecording::Sample& a = g->path[i];
        // A sample with sprite -1 was taken while the hero was hidden, so the ghost hides too.
        if (a.sprite >= 0 && static_cast<size_t>(a.sprite) < sheet_->frames.size()) {
            Vec2 p = a.position;
            // Between two samples the ghost moves in a straight line (not across a hidden one).
            if (i + 1 < g->path.size() && g->path[i + 1].sprite >= 0) {
                // Were kPathEvery 4, frame 10 would lie halfway (0.5) between samples 2 and 3.
                const float k = static_cast<float>(f % kPathEvery) / kPathEvery;
                p = p + (g->path[i + 1].position - p) * k;
            }
            transform().setPosition({p.x, p.y, transform().position().z});
            sprite_->setSprite(sheet_->frames[static_cast<size_t>(a.sprite)].sprite);
            sprite_->flipX = a.flipX;
            shown = true;
        }
    }
    if (!sprite_) return;
    sprite_->color = tint;
    if (sprite_->enabled() != shown) sprite_->setEnabled(shown);
}

}  // namespace vesper
