#pragma once
// A lab's way back to play: some time after the run ends (the hero shot, drowned or through the
// portal), the lab scene loads again, so the hero stands at its start and the hazards run from
// their beginning. Stages have their boards for that; a lab has nothing else.
#include "engine/scene/Component.h"

namespace vesper {

class LabRestart : public Component {
public:
    static void reflect(TypeBuilder<LabRestart>& t);

    float delay = 1.5f;  ///< seconds between the end of the run and the reload

    void update() override;

private:
    bool sawRun_ = false;
    float since_ = -1;  // seconds since the run ended; < 0 while it runs
};

}  // namespace vesper
