#include "game/hazards/tutorial.h"

#include <algorithm>
#include <cstring>

#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/hazards/RobotLaser.h"

namespace vesper {

namespace {
constexpr const char* kGrabPrompt = "Grab the platform and move up";
constexpr const char* kDashPrompt = "Use Dash to go further";
}  // namespace

void tutorial::reflect(TypeBuilder<tutorial>& t) {
    t.field("tutorialbox", &tutorial::tutorialbox)
        .field("tutorialtext", &tutorial::tutorialtext)
        .field("PlayerLayer", &tutorial::PlayerLayer)
        .field("tutorialCollider01", &tutorial::tutorialCollider01)
        .field("tutorialCollider02", &tutorial::tutorialCollider02);
}

void tutorial::start() {
    // Room for the longer prompt now, so that showing it mid-run costs no allocation.
    if (tutorialtext)
        tutorialtext->text.reserve(std::max(std::strlen(kGrabPrompt), std::strlen(kDashPrompt)));
}

void tutorial::update() {
    const char* prompt = nullptr;
    if (tutorialCollider01 && tutorialCollider01->isTouchingLayers(PlayerLayer))
        prompt = kGrabPrompt;
    else if (tutorialCollider02 && tutorialCollider02->isTouchingLayers(PlayerLayer))
        prompt = kDashPrompt;
    else {
        if (tutorialbox) tutorialbox->setActive(false);
        return;
    }
    // In a zone before the run starts: the box stays as it is.
    if (!runLive()) return;
    if (tutorialbox) tutorialbox->setActive(true);
    if (tutorialtext) tutorialtext->setText(prompt);
}

}  // namespace vesper
