#include "game/hazards/MapRule.h"

#include "engine/scene/GameObject.h"
#include "game/player/Player.h"
#include "game/player/StageRun.h"

namespace vesper {

void MapRule::reflect(TypeBuilder<MapRule>& t) {
    t.field("Map4", &MapRule::Map4);
}

void MapRule::update() {
    Player* hero = Player::instance;
    if (!Map4 || !hero || !hero->Gamestarted || !StageRun::instance) return;
    const GameObject& body = hero->Body ? *hero->Body : hero->gameObject();
    // GameLose clears Gamestarted, so a long fall ends the run once.
    if (body.transform().position().y < 0) StageRun::instance->loseBy(LossCause::Fall);
}

}  // namespace vesper
