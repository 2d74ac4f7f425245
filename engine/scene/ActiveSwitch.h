#pragma once
// Turns its own object on and off from bindings, so that a screen's buttons can open and close a
// box or a notice: "SetActive" with true shows the object, with false hides it.
#include "engine/scene/Component.h"

namespace vesper {

class ActiveSwitch : public Component {
public:
    static void reflect(TypeBuilder<ActiveSwitch>& t);

    void SetActive(bool on);
};

}  // namespace vesper
