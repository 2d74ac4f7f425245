/*
 * Grows a row of platform copies from a single seed. After the scene check, start() hides the
 * templates, places the first copy and extends the row once; each update() then extends it before
 * parking what has left the view. New platforms are positioned against the current end of the row,
 * so the row must never become empty. Parked copies go to pool_, which spawnSprite passes along
 * when it places the next one.
 */
#include "game/scenery/EndlessPlatformSpawn.h"

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/scenery/CameraUtils.h"

namespace vesper {

namespace {
constexpr float kMargin = 1.0f;  // world units beyond the view, for adding and for clearing
}

void EndlessPlatformSpawn::reflect(TypeBuilder<EndlessPlatformSpawn>& t) {
    t.field("platforms", &EndlessPlatformSpawn::platforms)
        .field("playerCam", &EndlessPlatformSpawn::playerCam);
}

// Stops at the first problem and logs it. The rest of the class dereferences the camera object,
// templates and their renderers without testing them, so nothing may run until this has passed.
bool EndlessPlatformSpawn::checkScene() const {
    const std::string who = "EndlessPlatformSpawn on '" + gameObject().path() + "': ";
    if (!playerCam || !playerCam->getComponent<Camera>()) {
        log::error(who + "playerCam has no Camera");
        return false;
    }
    if (platforms.empty()) {
        log::error(who + "no platform templates");
        return false;
    }
    for (size_t i = 0; i < platforms.size(); ++i) {
        if (!platforms[i] || !platforms[i]->getComponent<SpriteRenderer>()) {
            log::error(who + "platforms[" + std::to_string(i) + "] " +
                       (platforms[i] ? "'" + platforms[i]->name() + "' has no SpriteRenderer"
                                     : std::string("is not set")));
            return false;
        }
    }
    return true;
}

void EndlessPlatformSpawn::start() {
    if (!checkScene()) {
        setEnabled(false);
        return;
    }
    running_ = true;
    // Only copies are meant to be seen; the templates still supply position, rotation and width
    // while inactive.
    for (GameObject* p : platforms) p->setActive(false);
    // The seed has to exist first, because spawnInView() does nothing on an empty row.
    getRandomSprite();
    spawnInView();
}

void EndlessPlatformSpawn::update() {
    if (!running_) return;
    spawnInView();
    clearInvisible();
}

const GameObject* EndlessPlatformSpawn::pickTemplate() {
    return platforms[static_cast<size_t>(
        world().random().range(0, static_cast<int>(platforms.size())))];
}

// Places the seed at its template's own position, which fixes where the row starts in the world.
void EndlessPlatformSpawn::getRandomSprite() {
    const GameObject* pick = pickTemplate();
    GameObject* copy = scenery::placeCopy(world(), nullptr, *pick, pick->transform().position(),
                                          scenery::worldEuler(*pick));
    copy->setActive(true);
    platformList.pushBack({copy->getComponent<SpriteRenderer>(), pick});
}

GameObject* EndlessPlatformSpawn::spawnSprite(const SpriteRenderer& sample,
                                              const GameObject& sprite, int shift) {
    // x and z come from the neighbour, but y comes from the template, so each kind of platform
    // keeps its own height.
    Vec3 at = sample.transform().position();
    at.y = sprite.transform().position().y;
    GameObject* copy = scenery::placeCopy(world(), &pool_, sprite, at, scenery::worldEuler(sprite));
    copy->setActive(true);
    // The sum of both half widths makes the edges meet: halves of 3 and 2 move the copy 5 units
    // from the neighbour's centre, to the right for shift 1 and to the left for -1.
    const float step = (CameraUtils::getWidth(sprite.getComponent<SpriteRenderer>()) +
                        CameraUtils::getWidth(&sample)) *
                       static_cast<float>(shift);
    scenery::translateSelf(*copy, {step, 0, 0});
    return copy;
}

void EndlessPlatformSpawn::spawnInView() {
    if (platformList.empty()) return;
    // With the view's right edge at 9, a platform is added while the row ends before 10.
    if (CameraUtils::rightEdgeIn(platformList.last().renderer, playerCam, kMargin)) {
        const GameObject* pick = pickTemplate();
        GameObject* copy = spawnSprite(*platformList.last().renderer, *pick, 1);
        platformList.pushBack({copy->getComponent<SpriteRenderer>(), pick});
    }
    if (CameraUtils::leftEdgeIn(platformList.first().renderer, playerCam, kMargin)) {
        const GameObject* pick = pickTemplate();
        GameObject* copy = spawnSprite(*platformList.first().renderer, *pick, -1);
        platformList.pushFront({copy->getComponent<SpriteRenderer>(), pick});
    }
}

void EndlessPlatformSpawn::clearInvisible() {
    platformList.removeWhere([&](const RowSprite& s, size_t sizeNow) {
        // Keeps one platform as the neighbour for the next spawn. Using the same margin as
        // spawning means a platform added at the edge of the view is not parked at once, since its
        // near edge is still within 1 unit.
        if (sizeNow <= 1 || !CameraUtils::outOfView(s.renderer, playerCam, kMargin)) return false;
        pool_.park(s.renderer->gameObject(), s.source);
        return true;
    });
}

}  // namespace vesper
