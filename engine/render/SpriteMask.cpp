#include "engine/render/SpriteMask.h"

#include "engine/render/Renderer.h"

namespace vesper {

void SpriteMask::reflect(TypeBuilder<SpriteMask>& t) {
    t.field("sprite", &SpriteMask::sprite).field("alphaCutoff", &SpriteMask::alphaCutoff);
}

void SpriteMask::onEnable() {
    if (auto* r = world().system<Renderer>()) r->add(this);
}
void SpriteMask::onDisable() {
    if (auto* r = world().system<Renderer>()) r->remove(this);
}
void SpriteMask::onDestroy() { onDisable(); }

}  // namespace vesper
