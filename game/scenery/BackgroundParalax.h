#pragma once
// An endless side-scrolling background of several layers. Each layer is a row of sprites drawn
// at random from its container's children; a sprite is added at whichever end of the row comes
// into the camera's view (at most one per end per frame), and every sprite of layer i follows
// the camera by the layer's factor f(i), from `startSensitivity` for layer 0 to
// `endSensitivity` for the last: 0 stays put in the world, 1 stays put on the screen.
//
// Sprites far beside the view are parked and reused for new ones: a stage keeps a view's width of
// them on each side, LoginBackground (the login scene's variant) only 1 unit. Neither the rows nor
// the scene grow with play time.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/scenery/SpriteRow.h"

namespace vesper {

class GameObject;
class SpriteRenderer;

class BackgroundParalax : public Component {
public:
    static void reflect(TypeBuilder<BackgroundParalax>& t);

    GameObject* playerCam = nullptr;       ///< carries the orthographic camera that is filled
    std::vector<GameObject*> backgrounds;  ///< one container per layer, children are templates
    GameObject* overlay = nullptr;         ///< children are fitted over the view when this starts
    float startSensitivity = 0;            ///< follow factor of layer 0
    float endSensitivity = 0.4f;           ///< follow factor of the last layer

    /// Scales each overlay child to cover the camera's view and centres it on its parent (the
    /// overlay container sits on the camera).
    void matchOverlayWithCamera();

    /// The live sprites of each layer, left to right.
    const std::vector<SpriteRow>& layers() const { return backgroundLayers; }
    /// Follow factor of layer `i`; a single layer follows by `startSensitivity`.
    float followFactor(int i) const;

    void start() override;
    void update() override;

protected:
    /// Extra gap between neighbouring sprites of layer `id`, world units.
    virtual float getExtraOffset(int id) { return 0; }
    /// The login variant removes sprites as soon as they left the view.
    bool clearsInvisible_ = false;

private:
    bool checkScene() const;
    const GameObject* getRandomSpriteAtLayer(int layer);
    GameObject* spawnSpriteObj(const SpriteRenderer& sample, const GameObject& sprite, int shift,
                               int layer);
    GameObject* spawnSprite(const SpriteRenderer& sample, const SpriteRenderer& sprite, int shift,
                            int layer);
    void updateDelta();
    void moveParalax();
    void spawnInView();
    void clearInvisible();
    void recycleFarEnds();
    Vec2 cameraPosition() const;

    Vec2 lastPos{};
    Vec2 delta{};
    std::vector<SpriteRow> backgroundLayers;
    std::vector<float> rise_;  ///< how far each layer has followed the camera in y
    CopyPool pool_;
    bool running_ = false;
};

}  // namespace vesper
