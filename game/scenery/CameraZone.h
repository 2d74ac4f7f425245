#pragma once
// A stretch of a stage that another framing shows better (a climb, a drop): while a collider on
// a layer of `PlayerLayer` touches this object's trigger during a live run, the `framing`
// virtual camera is raised to `livePriority`, over the camera that follows the hero; otherwise
// it rests at priority 0. Unset, `framing` is the first virtual camera among this object's
// children: a camera that follows the hero carries its own object along, so it must not be the
// zone's. Outside a live run (the opening look
// at the portal, the end of the run) it always rests.
#include "engine/scene/Component.h"

namespace vesper {

class Collider2D;
class VirtualCamera;

class CameraZone : public Component {
public:
    static void reflect(TypeBuilder<CameraZone>& t);

    LayerMask PlayerLayer;
    VirtualCamera* framing = nullptr;
    int livePriority = 5;

    bool raised() const { return raised_; }

    void awake() override;
    void update() override;
    void onDisable() override;

private:
    void raise(bool up);
    Collider2D* zone_ = nullptr;
    bool raised_ = false;
};

}  // namespace vesper
