#pragma once
// A dark, wider copy of an aiming line drawn under it, so the bright line reads against the pale
// sky as well as against dark buildings. Follows the line's points and visibility each frame.
#include "engine/scene/Component.h"

namespace vesper {

class LineRenderer;

class LineHalo : public Component {
public:
    static void reflect(TypeBuilder<LineHalo>& t);

    LineRenderer* source = nullptr;  ///< the line to follow
    LineRenderer* halo = nullptr;    ///< the wider line under it

    void lateUpdate() override;
};

}  // namespace vesper
