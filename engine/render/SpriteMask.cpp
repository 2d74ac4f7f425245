#include "engine/render/SpriteMask.h"

#include "engine/render/Renderer.h"

namespace vesper {

void SpriteMask::reflect(TypeBuilder<SpriteMask>& t) {
    t.field("sprite", &SpriteMask::sprite).field("alphaCutoff", &SpriteMask::alphaCutoff);
}

void SpriteMask::onEnable() {
    joinSystem<Renderer>(this);
}
void SpriteMask::onDisable() {
    leaveSystem<Renderer>(this);
}
void SpriteMask::onDestroy() {
    onDisable();
}

}  // namespace vesper
