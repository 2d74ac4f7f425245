/*
 * Fills the view with rows of background sprites that follow the camera by different fractions,
 * which gives depth. Each container in `backgrounds` holds the templates of one row, and
 * backgroundLayers and rise_ use the same index. start() checks the scene, seeds each row with one
 * sprite, stocks the pool and hides the templates. Each update then measures the camera's
 * movement, shifts the rows, extends ends that have come into view and parks sprites that are no
 * longer needed. A row is never emptied, because adding a sprite places it next to the one at the
 * end.
 */
#include "game/scenery/BackgroundParalax.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/scenery/CameraUtils.h"

namespace vesper {

namespace {
constexpr float kSpawnMargin = 0.5f;  // world units a row reaches beyond the view
constexpr float kClearMargin = 1.0f;  // world units beside the view before a login sprite goes
// Templates set high in the scene are copied this much lower (world units).
constexpr float kHighTemplateY = 3.0f;
constexpr float kHighTemplateDrop = 2.5f;
// Copies of each template made before the run for the rows to grow into, so that a new sprite is
// never copied mid-run; recycled sprites top them up from then on.
constexpr int kSpareCopies = 8;
}  // namespace

void BackgroundParalax::reflect(TypeBuilder<BackgroundParalax>& t) {
    t.field("playerCam", &BackgroundParalax::playerCam)
        .field("backgrounds", &BackgroundParalax::backgrounds)
        .field("overlay", &BackgroundParalax::overlay)
        .field("startSensitivity", &BackgroundParalax::startSensitivity)
        .field("endSensitivity", &BackgroundParalax::endSensitivity)
        .field("lastPos", &BackgroundParalax::lastPos)
        .field("delta", &BackgroundParalax::delta)
        .op("matchOverlayWithCamera", &BackgroundParalax::matchOverlayWithCamera);
}

float BackgroundParalax::followFactor(int i) const {
    const int n = static_cast<int>(backgroundLayers.size());
    if (n < 2) return startSensitivity;
    return startSensitivity +
           (endSensitivity - startSensitivity) * static_cast<float>(i) / static_cast<float>(n - 1);
}

// Does not test playerCam: start() calls it only after checkScene has passed, and update() only
// runs its steps once running_ is set.
Vec2 BackgroundParalax::cameraPosition() const {
    return playerCam->transform().position().xy();
}

// Logs the first problem found and stops. The later code depends on these checks: start() takes
// child 0 of each container, and spawnSpriteObj dereferences each template's SpriteRenderer
// without a test.
bool BackgroundParalax::checkScene() const {
    const std::string who = type().name + " on '" + gameObject().path() + "': ";
    if (!playerCam || !playerCam->getComponent<Camera>()) {
        log::error(who + "playerCam has no Camera");
        return false;
    }
    for (size_t i = 0; i < backgrounds.size(); ++i) {
        const GameObject* container = backgrounds[i];
        const std::string layer = "backgrounds[" + std::to_string(i) + "]";
        if (!container) {
            log::error(who + layer + " is not set");
            return false;
        }
        if (container->transform().childCount() == 0) {
            log::error(who + layer + " '" + container->name() + "' has no sprite templates");
            return false;
        }
        for (const Transform* child : container->transform().children()) {
            if (!child->gameObject().getComponent<SpriteRenderer>()) {
                log::error(who + layer + " template '" + child->gameObject().name() +
                           "' has no SpriteRenderer");
                return false;
            }
        }
    }
    return true;
}

void BackgroundParalax::start() {
    if (!checkScene()) {
        setEnabled(false);
        return;
    }
    running_ = true;
    // Taken before the first update, so that the first delta holds only movement since the start
    // and the rows do not jump.
    lastPos = cameraPosition();
    backgroundLayers.reserve(backgrounds.size());
    rise_.assign(backgrounds.size(), 0.0f);
    for (GameObject* container : backgrounds) {
        const GameObject& first = container->transform().child(0)->gameObject();
        GameObject* copy = scenery::placeCopy(world(), nullptr, first, first.transform().position(),
                                              scenery::worldEuler(first));
        SpriteRow row;
        // The template is stored beside its copy so that the copy can later be parked under the
        // template it came from.
        row.pushBack({copy->getComponent<SpriteRenderer>(), &first});
        backgroundLayers.push_back(std::move(row));
        for (const Transform* t : container->transform().children())
            for (int k = 0; k < kSpareCopies; ++k) {
                const GameObject& tmpl = t->gameObject();
                GameObject* spare = scenery::placeCopy(
                    world(), nullptr, tmpl, tmpl.transform().position(), scenery::worldEuler(tmpl));
                pool_.park(*spare, &tmpl);
            }
        // Only hides the templates; they stay in use, since spawning still picks from them and
        // reads their height, rotation and width.
        container->setActive(false);
    }
    matchOverlayWithCamera();
    spawnInView();
}

void BackgroundParalax::update() {
    if (!running_) return;
    // The order matters: the rows move by this frame's delta before their ends are tested against
    // the view, so the tests see the positions of this frame.
    updateDelta();
    moveParalax();
    spawnInView();
    clearInvisible();
}

void BackgroundParalax::updateDelta() {
    const Vec2 now = cameraPosition();
    delta = now - lastPos;
    lastPos = now;
}

void BackgroundParalax::moveParalax() {
    if (delta == Vec2{}) return;
    for (size_t i = 0; i < backgroundLayers.size(); ++i) {
        const float f = followFactor(static_cast<int>(i));
        const Vec3 step{f * delta.x, f * delta.y, 0};
        // Sums up the row's vertical movement for sprites that join later. With a factor of 0.5
        // and a camera step of (2, 1), the row moves by (1, 0.5) and rise_ grows by 0.5.
        rise_[i] += step.y;
        const SpriteRow& row = backgroundLayers[i];
        for (size_t k = 0; k < row.size(); ++k)
            scenery::translateSelf(row[k].renderer->gameObject(), step);
    }
}

// Returns the template itself, not a copy. Picks are independent, so the same template may come up
// twice in a row.
const GameObject* BackgroundParalax::getRandomSpriteAtLayer(int layer) {
    const Transform& container = backgrounds[static_cast<size_t>(layer)]->transform();
    return &container.child(world().random().range(0, container.childCount()))->gameObject();
}

GameObject* BackgroundParalax::spawnSpriteObj(const SpriteRenderer& sample,
                                              const GameObject& sprite, int shift, int layer) {
    return spawnSprite(sample, *sprite.getComponent<SpriteRenderer>(), shift, layer);
}

GameObject* BackgroundParalax::spawnSprite(const SpriteRenderer& sample,
                                           const SpriteRenderer& sprite, int shift, int layer) {
    const GameObject& source = sprite.gameObject();
    // The neighbour supplies x and z, while the height comes from the template: one at y = 4 is
    // placed at 1.5, one at 2.9 stays at 2.9, and the row's rise is then added.
    Vec3 at = sample.transform().position();
    const float templateY = source.transform().position().y;
    at.y = templateY > kHighTemplateY ? templateY - kHighTemplateDrop : templateY;
    // The row has followed the camera up or down since it began; a new sprite joins it there,
    // or a climbing camera would see new sprites sitting lower than their neighbours.
    at.y += rise_[static_cast<size_t>(layer)];
    GameObject* copy = scenery::placeCopy(world(), &pool_, source, at, scenery::worldEuler(source));
    copy->setActive(true);
    // `shift` is 1 for a place right of the neighbour and -1 for left. Widths of 5 and 4 with an
    // extra offset of 0.5 give a step of 9.5 or -9.5.
    const float step =
        (CameraUtils::getWidth(&sprite) + CameraUtils::getWidth(&sample) + getExtraOffset(layer)) *
        static_cast<float>(shift);
    scenery::translateSelf(*copy, {step, 0, 0});
    return copy;
}

void BackgroundParalax::spawnInView() {
    for (size_t i = 0; i < backgroundLayers.size(); ++i) {
        SpriteRow& row = backgroundLayers[i];
        const int layer = static_cast<int>(i);
        // Adds at most one sprite to each end per call, so a gap wider than one sprite is closed
        // over several frames.
        if (CameraUtils::rightEdgeIn(row.last().renderer, playerCam, kSpawnMargin)) {
            const GameObject* pick = getRandomSpriteAtLayer(layer);
            GameObject* copy = spawnSpriteObj(*row.last().renderer, *pick, 1, layer);
            row.pushBack({copy->getComponent<SpriteRenderer>(), pick});
        }
        if (CameraUtils::leftEdgeIn(row.first().renderer, playerCam, kSpawnMargin)) {
            const GameObject* pick = getRandomSpriteAtLayer(layer);
            GameObject* copy = spawnSpriteObj(*row.first().renderer, *pick, -1, layer);
            row.pushFront({copy->getComponent<SpriteRenderer>(), pick});
        }
    }
}

void BackgroundParalax::clearInvisible() {
    if (!clearsInvisible_) {
        recycleFarEnds();
        return;
    }
    for (SpriteRow& row : backgroundLayers) {
        row.removeWhere([&](const RowSprite& s, size_t sizeNow) {
            // The last sprite of a row stays even when out of view, because spawnInView needs a
            // first and last sprite to build on.
            if (sizeNow <= 1 || !CameraUtils::outOfView(s.renderer, playerCam, kClearMargin))
                return false;
            pool_.park(s.renderer->gameObject(), s.source);
            return true;
        });
    }
}

void BackgroundParalax::recycleFarEnds() {
    // A stage keeps a whole view's width of sprites on each side, so a hero turning back meets
    // the same ones, and recycles what lies beyond, from the ends in: the sprite next to the one
    // going must be far out as well, so the row still reaches towards the view from its end.
    const float margin = 2 * CameraUtils::getCamWidth(playerCam);
    const float camX = cameraPosition().x;
    // outOfView does not tell the side, so the sprite's centre is compared with the camera as
    // well; a centre exactly at the camera counts as right.
    auto far = [&](const RowSprite& s, bool left) {
        const Rect b = s.renderer->worldBounds();
        return CameraUtils::outOfView(s.renderer, playerCam, margin) &&
               (b.x + b.w * 0.5f < camX) == left;
    };
    for (SpriteRow& row : backgroundLayers) {
        // Tests the second sprite but parks the first. If A and B are far out on the left and C is
        // not, A goes because B is far, then the loop stops at C and B remains as the end.
        while (row.size() > 1 && far(row[1], true)) {
            // Parked before the pop, since the renderer and the template are read from the row's
            // own entry.
            pool_.park(row.first().renderer->gameObject(), row.first().source);
            row.popFront();
        }
        while (row.size() > 1 && far(row[row.size() - 2], false)) {
            pool_.park(row.last().renderer->gameObject(), row.last().source);
            row.popBack();
        }
    }
}

void BackgroundParalax::matchOverlayWithCamera() {
    // Also registered as an op in reflect, so it cannot count on checkScene having run and tests
    // playerCam itself.
    if (!overlay || !playerCam) return;
    const float camWidth = CameraUtils::getCamWidth(playerCam);
    const float camHeight = CameraUtils::getCamHeight(playerCam);
    for (Transform* child : overlay->transform().children()) {
        const auto* sprite = child->gameObject().getComponent<SpriteRenderer>();
        if (!sprite) continue;
        const Rect b = sprite->worldBounds();
        if (b.w <= 0 || b.h <= 0) continue;  // nothing drawn yet: nothing to fit
        Vec3 scale = child->localScale();
        // Scales by the wanted size over the present one: with camWidth 8, a sprite 4 wide is
        // scaled by 4 to cover 16.
        scale.x *= 2 * camWidth / b.w;
        // The 0.15 is added to the factor, not to the size: camHeight 5 and a sprite 10 high give
        // 1.15, so the overlay reaches beyond the view.
        scale.y *= 2 * camHeight / b.h + 0.15f;
        child->setLocalScale(scale);
        // Centres the sprite's own origin on the overlay object, dropping any offset it had.
        child->setLocalPosition({0, 0, 0});
    }
}

}  // namespace vesper
