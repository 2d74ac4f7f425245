#pragma once
// A stretch hidden by foreground tiles (a tunnel's dark inside) where the hero is drawn over
// them, so the player never loses sight of the hero while cars driving in still vanish. While a
// collider on a layer of `PlayerLayer` touches this object's trigger, the hero's sprite draws in
// `sortingLayer` at `sortingOrder`; it goes back to its own layer and order when the hero leaves.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace vesper {

class Collider2D;
class SpriteRenderer;

class ForegroundReveal : public Component {
public:
    static void reflect(TypeBuilder<ForegroundReveal>& t);

    LayerMask PlayerLayer;
    std::string sortingLayer = "Overlay";  ///< over the foreground, under the screen tint
    int sortingOrder = -10;

    void awake() override;
    void update() override;
    void onDisable() override;

private:
    void restore();
    Collider2D* zone_ = nullptr;
    Handle<SpriteRenderer> lifted_;  ///< the hero's sprite while this zone draws it on top
    std::string ownLayer_;
    int ownOrder_ = 0;
};

}  // namespace vesper
