#pragma once
// Marks the mastery screen's selected skill: the object `mark` (a frame around a skill button)
// is shown exactly while the screen's selected skill is `skill`.
#include "engine/scene/Component.h"

namespace vesper {

class MasteryManager;

class MasterySkillMark : public Component {
public:
    static void reflect(TypeBuilder<MasterySkillMark>& t);

    MasteryManager* screen = nullptr;
    int skill = 1;  ///< 1 ... 6
    GameObject* mark = nullptr;

    void lateUpdate() override;
};

}  // namespace vesper
