#pragma once
// The screen fade: a full-screen canvas whose image an animator fades from black to clear
// ("FadeOut") and back ("FadeIn"). It lives in the login scene and is kept across scene loads;
// the latest copy created is the instance (no copy is removed).
#include "engine/scene/Component.h"

namespace vesper {

class Animator;
class Canvas;

class FadeInOutManager : public Component {
public:
    static inline InstanceSlot<FadeInOutManager> instance;

    Canvas* FadeInOutCanvas = nullptr;  ///< the full-screen canvas carrying the fade image
    Animator* FadeInOut = nullptr;      ///< driven by the triggers "FadeIn" and "FadeOut"

    /// Shows the canvas and covers the screen.
    void FadeIn();
    /// Uncovers the screen; the canvas goes off 1 s later.
    void FadeOut();
    /// Waits 1 s, then disables the canvas.
    Routine TurnOffCanvas();

    void awake() override;
    void onDestroy() override;
    static void reflect(TypeBuilder<FadeInOutManager>& t);
};

}  // namespace vesper
