#pragma once
// Tutorial prompts of the first stage: while the hero stands in the ledge zone the prompt box says
// how to climb, in the gap zone how to dash across; the ledge zone wins where they overlap, and
// the box hides as soon as the hero is in neither. Nothing shows before the run starts.
#include "engine/scene/Component.h"

namespace vesper {

class BoxCollider2D;
class Text;

class tutorial : public Component {
public:
    static void reflect(TypeBuilder<tutorial>& t);

    GameObject* tutorialbox = nullptr;
    Text* tutorialtext = nullptr;
    LayerMask PlayerLayer;
    BoxCollider2D* tutorialCollider01 = nullptr;  ///< the ledge zone: grab prompt
    BoxCollider2D* tutorialCollider02 = nullptr;  ///< the gap zone: dash prompt

    void start() override;
    void update() override;
};

}  // namespace vesper
