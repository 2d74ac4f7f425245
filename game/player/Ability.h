#pragma once
// The stage's on-screen ability controls: the dash cooldown shown on the dash button (a draining
// overlay and a seconds counter, started by the frame that sees the hero dashing) and the
// once-per-run hourglass button, shown when the hourglass skill has a level and pressed by the
// hourglass's bound keys and gamepad button too. The dash routine
// waits `cooldown1` seconds after each dash.
#include "engine/scene/Component.h"

namespace vesper {

class Image;
class Text;

class Ability : public Component {
public:
    static inline InstanceSlot<Ability> instance;
    static void reflect(TypeBuilder<Ability>& t);

    Image* abilityImage1 = nullptr;         ///< dash button overlay: fill 1 just used, 0 ready
    float cooldown1 = 2;                    ///< seconds: 2 - skill 1's reduction x its level
    Text* cooldowntext = nullptr;           ///< seconds left, shown only while cooling down
    float cooldownleft = 0;                 ///< seconds left, as shown
    bool isCooldown = false;                ///< the display is counting a cooldown
    GameObject* HourglassObject = nullptr;  ///< the hourglass button

    /// The per-frame cooldown display.
    void Dash();
    /// Hourglass button: while the run is live, hides the button and stops the clock.
    void Hourglass();

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void updateCooldownLength();
    void bindHourglassKeys();
    char text_[16] = {};
};

}  // namespace vesper
