/*
 * Runs the dash cooldown display and the hourglass button. Each update refreshes the cooldown
 * length and the button's shortcuts before Dash uses or shows anything, so a changed skill level
 * or binding counts from that frame. Dash watches the hero's m_dashing flag and keeps two tallies,
 * the seconds for the text and the overlay's fill.
 */
#include "game/player/Ability.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/DataSaver.h"
#include "game/player/Player.h"
#include "game/player/StageRun.h"
#include "game/settings/DeviceSettings.h"

namespace vesper {

void Ability::reflect(TypeBuilder<Ability>& t) {
    t.field("abilityImage1", &Ability::abilityImage1)
        .field("cooldown1", &Ability::cooldown1)
        .field("cooldowntext", &Ability::cooldowntext)
        .field("cooldownleft", &Ability::cooldownleft)
        .field("isCooldown", &Ability::isCooldown)
        .field("HourglassObject", &Ability::HourglassObject)
        .op("Dash", &Ability::Dash)
        .op("Hourglass", &Ability::Hourglass);
}

void Ability::awake() {
    instance = this;
}

void Ability::onDestroy() {
    instance.clearIf(this);
}

void Ability::updateCooldownLength() {
    const DataSaver* data = DataSaver::instance;
    // Without skill data the last cooldown1 stands, at first the field's own value.
    if (!data || data->SkillData.empty() || !data->SkillData[0]) return;
    // A reduction of 0.1 at level 5 gives 2 - 0.5 = 1.5 seconds.
    cooldown1 = 2 - data->SkillData[0]->CooldownReduction * static_cast<float>(data->Mastery01);
}

void Ability::start() {
    updateCooldownLength();
    if (abilityImage1) abilityImage1->fillAmount = 0;
    cooldownleft = cooldown1;
    bindHourglassKeys();
    if (DataSaver::instance && DataSaver::instance->Mastery06 > 0 && HourglassObject)
        HourglassObject->setActive(true);
}

void Ability::bindHourglassKeys() {
    // The hourglass's keys and gamepad button press its on-screen button, in the input phase as
    // a finger does: recordings and replays see one kind of press.
    if (!HourglassObject) return;
    auto* button = HourglassObject->getComponent<Button>();
    if (!button) return;
    const HeroKeys& keys = heroKeys(world());
    button->setShortcuts(keys.key(HeroAction::Hourglass), keys.key2(HeroAction::Hourglass),
                         keys.button(HeroAction::Hourglass));
}

void Ability::update() {
    updateCooldownLength();
    bindHourglassKeys();
    Dash();
}

void Ability::Dash() {
    if (isCooldown) {
        cooldownleft -= time().deltaTime;
        if (cooldowntext) {
            cooldowntext->setEnabled(true);
            formatFixedTo(text_, sizeof text_, cooldownleft, 1, world().culture());
            cooldowntext->setText(text_);
        }
    } else {
        cooldownleft = cooldown1;
        if (cooldowntext) cooldowntext->setEnabled(false);
    }

    const Player* hero = Player::instance;
    // The branch above has just reset cooldownleft to the full length, and the return keeps this
    // frame from draining the new overlay.
    if (hero && hero->m_dashing && !isCooldown) {
        isCooldown = true;
        if (abilityImage1) abilityImage1->fillAmount = 1;
        return;
    }
    if (!abilityImage1) {
        // Without an overlay there is nothing to drain; the count still ends with the cooldown.
        if (isCooldown && cooldownleft <= 0) isCooldown = false;
        return;
    }
    // With cooldown1 at 2 and frames of 0.02 s, each frame takes 0.01 off, so about 100 frames
    // empty it. With an overlay, this fill and not cooldownleft ends the cooldown.
    abilityImage1->fillAmount -= time().deltaTime / cooldown1;
    if (abilityImage1->fillAmount <= 0) {
        abilityImage1->fillAmount = 0;
        isCooldown = false;
    }
}

void Ability::Hourglass() {
    Player* hero = Player::instance;
    // Noted before the live test, so taps outside a run are reported to the hero too.
    if (hero) hero->noteHourglassTap();
    if (!hero || !hero->Gamestarted) return;
    // Only start shows the button again, which limits it to one use.
    if (HourglassObject) HourglassObject->setActive(false);
    if (StageRun::instance) StageRun::instance->startHourglass();
}

}  // namespace vesper
