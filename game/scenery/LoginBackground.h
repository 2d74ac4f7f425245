#pragma once
// The login scene's background: BackgroundParalax that also removes, every frame, the sprites
// more than 1 unit beside the view (never the last one of a layer). Removed copies are parked
// and shown again when their template is drawn next, so a panning login screen settles into
// reusing the same few objects.
#include "game/scenery/BackgroundParalax.h"

namespace vesper {

class LoginBackground : public BackgroundParalax {
public:
    static void reflect(TypeBuilder<LoginBackground>& t) {}
    LoginBackground() { clearsInvisible_ = true; }
};

}  // namespace vesper
