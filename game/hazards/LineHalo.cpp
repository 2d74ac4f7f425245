/*
 * Mirrors one line renderer onto another in lateUpdate.
 */
#include "game/hazards/LineHalo.h"

#include "engine/render/LineRenderer.h"

namespace vesper {

void LineHalo::reflect(TypeBuilder<LineHalo>& t) {
    t.field("source", &LineHalo::source).field("halo", &LineHalo::halo);
}

void LineHalo::lateUpdate() {
    if (!source || !halo) return;
    if (halo->enabled() != source->enabled()) halo->setEnabled(source->enabled());
    // The counts are matched before the loop writes, so each index taken from the source also
    // exists in the halo.
    if (halo->positionCount() != source->positionCount())
        halo->setPositionCount(source->positionCount());
    for (int i = 0; i < source->positionCount(); ++i) halo->setPosition(i, source->getPosition(i));
    halo->useWorldSpace = source->useWorldSpace;
}

}  // namespace vesper
