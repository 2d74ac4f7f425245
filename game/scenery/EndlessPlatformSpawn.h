#pragma once
// One endless row of platforms under the camera, fixed in the world: a random template is added
// at whichever end of the row comes within 1 unit of the view (at most one per end per frame),
// and platforms more than 1 unit beside the view are taken away, never the last one. Taken
// platforms are parked and shown again when their template is drawn next.
#include <vector>

#include "engine/scene/Component.h"
#include "game/scenery/SpriteRow.h"

namespace vesper {

class GameObject;
class SpriteRenderer;

class EndlessPlatformSpawn : public Component {
public:
    static void reflect(TypeBuilder<EndlessPlatformSpawn>& t);

    std::vector<GameObject*> platforms;  ///< the templates (deactivated at start)
    GameObject* playerCam = nullptr;     ///< carries the orthographic camera that is filled

    /// The live platforms, left to right.
    const SpriteRow& row() const { return platformList; }

    void start() override;
    void update() override;

private:
    bool checkScene() const;
    const GameObject* pickTemplate();
    void getRandomSprite();
    GameObject* spawnSprite(const SpriteRenderer& sample, const GameObject& sprite, int shift);
    void spawnInView();
    void clearInvisible();

    SpriteRow platformList;
    CopyPool pool_;
    bool running_ = false;
};

}  // namespace vesper
