/*
 * Compares the screen's selected skill with its own late in the frame and touches the mark only
 * when its active state differs, so an unchanged selection costs no setActive call.
 */
#include "game/frontend/MasterySkillMark.h"

#include "engine/scene/GameObject.h"
#include "game/frontend/MasteryManager.h"

namespace vesper {

void MasterySkillMark::reflect(TypeBuilder<MasterySkillMark>& t) {
    t.field("screen", &MasterySkillMark::screen)
        .field("skill", &MasterySkillMark::skill)
        .field("mark", &MasterySkillMark::mark);
}

void MasterySkillMark::lateUpdate() {
    if (!screen || !mark) return;
    const bool selected = screen->currentMastery == skill;
    if (mark->activeSelf() != selected) mark->setActive(selected);
}

}  // namespace vesper
