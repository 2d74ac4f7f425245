#pragma once
// The HUD's split line: for a few seconds after each split point (and the portal) passed while
// a ghost runs, the difference to the ghost's time there, "SPLIT 1 -0.42" in green when ahead,
// "+0.42" in red when behind, in `text` on this object's panel; panel and text hidden otherwise.
// Formatted into a reused buffer every frame.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vesper {

class Image;
class Text;

class SplitTimes : public Component {
public:
    static void reflect(TypeBuilder<SplitTimes>& t);

    Text* text = nullptr;
    float showSeconds = 3;  ///< how long a split stays on the HUD
    Color aheadColor = Color::rgba8(120, 232, 110, 255);
    Color behindColor = Color::rgba8(246, 64, 48, 255);
    Color tieColor = Color::rgba8(255, 241, 207, 255);  ///< an exact tie: neither ahead nor behind

    void awake() override;
    void update() override;

private:
    Image* panel_ = nullptr;
    char line_[40] = {};
};

}  // namespace vesper
