#pragma once
// Keeps a sprite that keeps moving right on screen: once it has left the camera's view on the
// right by more than `margin` units, it moves to the same distance beyond the left edge, so it
// crosses the screen again. The login screen's walking hero uses it.
#include "engine/scene/Component.h"

namespace vesper {

class GameObject;

class WrapAroundView : public Component {
public:
    GameObject* playerCam = nullptr;  ///< the camera whose view it wraps in
    float margin = 1;                 ///< world units beyond the view's edges

    void lateUpdate() override;
    static void reflect(TypeBuilder<WrapAroundView>& t);
};

}  // namespace vesper
