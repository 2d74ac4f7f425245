/*
 * Turns named animation events into sounds, dust puffs and a few changes to the hero's state. The
 * events arrive as bound operations; sounds go through play() to the audio manager and puffs
 * through dust() to the player, and both helpers do nothing when their target is missing. start()
 * finds the two targets and fills the dust pool, so it has to run before the first event. Timing
 * lies with the animations: a climb, for instance, is finished by an event here, not by a timer in
 * the player.
 */
#include "game/player/VesperHeroAnimEvents.h"

#include "engine/scene/GameObject.h"
#include "game/player/AudioManager_VesperHero.h"
#include "game/player/Dust_DestroyEvent.h"
#include "game/player/Player.h"

namespace vesper {

namespace {
// 1.25 / 16 = 0.078125, so a world unit is 16 pixels here.
constexpr float kFootLevel = 0.078125f;  // 1.25 px above the hero's position: the soles
constexpr int kReservedPuffs = 2;        // of each kind, made before the run
}  // namespace

// The operation names are the strings events are called by, so renaming one here cuts off the
// animations that use the old name.
void VesperHeroAnimEvents::reflect(TypeBuilder<VesperHeroAnimEvents>& t) {
    t.field("m_RunStopDust", &VesperHeroAnimEvents::m_RunStopDust)
        .field("m_JumpDust", &VesperHeroAnimEvents::m_JumpDust)
        .field("m_LandingDust", &VesperHeroAnimEvents::m_LandingDust)
        .field("m_DodgeDust", &VesperHeroAnimEvents::m_DodgeDust)
        .field("m_WallSlideDust", &VesperHeroAnimEvents::m_WallSlideDust)
        .field("m_WallJumpDust", &VesperHeroAnimEvents::m_WallJumpDust)
        .field("m_AirSlamDust", &VesperHeroAnimEvents::m_AirSlamDust)
        .field("m_ParryEffect", &VesperHeroAnimEvents::m_ParryEffect)
        .field("m_player", &VesperHeroAnimEvents::m_player)
        .field("m_audioManager", &VesperHeroAnimEvents::m_audioManager)
        .op("AE_resetDodge", &VesperHeroAnimEvents::AE_resetDodge)
        .op("AE_setPositionToClimbPosition", &VesperHeroAnimEvents::AE_setPositionToClimbPosition)
        .op("AE_runStop", &VesperHeroAnimEvents::AE_runStop)
        .op("AE_footstep", &VesperHeroAnimEvents::AE_footstep)
        .op("AE_Jump", &VesperHeroAnimEvents::AE_Jump)
        .op("AE_Landing", &VesperHeroAnimEvents::AE_Landing)
        .op("AE_Throw", &VesperHeroAnimEvents::AE_Throw)
        .op("AE_Parry", &VesperHeroAnimEvents::AE_Parry)
        .op("AE_ParryStance", &VesperHeroAnimEvents::AE_ParryStance)
        .op("AE_AttackAirSlam", &VesperHeroAnimEvents::AE_AttackAirSlam)
        .op("AE_AttackAirLanding", &VesperHeroAnimEvents::AE_AttackAirLanding)
        .op("AE_Hurt", &VesperHeroAnimEvents::AE_Hurt)
        .op("AE_Death", &VesperHeroAnimEvents::AE_Death)
        .op("AE_SwordAttack", &VesperHeroAnimEvents::AE_SwordAttack)
        .op("AE_SheathSword", &VesperHeroAnimEvents::AE_SheathSword)
        .op("AE_Dodge", &VesperHeroAnimEvents::AE_Dodge)
        .op("AE_WallSlide", &VesperHeroAnimEvents::AE_WallSlide)
        .op("AE_LedgeGrab", &VesperHeroAnimEvents::AE_LedgeGrab)
        .op("AE_LedgeClimb", &VesperHeroAnimEvents::AE_LedgeClimb);
}

// A player bound in the scene is kept, and only an empty field is looked up among the parents. The
// audio manager is replaced even when bound; if none exists at this moment, the field becomes null
// and play() stays silent.
void VesperHeroAnimEvents::start() {
    if (!m_player) m_player = gameObject().getComponentInParent<Player>();
    m_audioManager = AudioManager_VesperHero::instance;
    // Two puffs of each kind wait in the pool before the run: a footstep's puff is still fading
    // when the next one comes.
    DustPool& pool = DustPool::of(world());
    // Eight kinds at two puffs each reserve up to 16; unset effects are skipped.
    for (const GameObject* dust : {m_RunStopDust, m_JumpDust, m_LandingDust, m_DodgeDust,
                                   m_WallSlideDust, m_WallJumpDust, m_AirSlamDust, m_ParryEffect})
        if (dust) pool.reserve(*dust, kReservedPuffs);
}

void VesperHeroAnimEvents::play(const char* sound) {
    if (m_audioManager) m_audioManager->PlaySound(sound);
}

void VesperHeroAnimEvents::dust(GameObject* effect, float x, float y) {
    if (m_player) m_player->SpawnDustEffect(effect, x, y);
}

void VesperHeroAnimEvents::AE_resetDodge() {
    if (m_player) m_player->ResetDodging();
    dust(m_RunStopDust, 0.6f, kFootLevel);
}

// Ends a ledge climb: the player moves to the spot senseLedge() stored, gets its gravity back and
// clears m_ledgeClimb. Until then that flag blocks running, jumping and dashing, so a climb
// animation needs this event.
void VesperHeroAnimEvents::AE_setPositionToClimbPosition() {
    if (m_player) m_player->SetPositionToClimbPosition();
}

void VesperHeroAnimEvents::AE_runStop() {
    play("RunStop");
    dust(m_RunStopDust, 0.6f, kFootLevel);
}

void VesperHeroAnimEvents::AE_footstep() {
    play("Footstep");
}

void VesperHeroAnimEvents::AE_Jump() {
    play("Jump");
    // takeOff() leaves m_wallSlide as it was and the physics step recomputes it, so the choice of
    // puff depends on the flag at the moment of the event.
    if (m_player && m_player->m_wallSlide)
        dust(m_WallJumpDust, 0, 0);
    else
        dust(m_JumpDust, 0, kFootLevel);
}

void VesperHeroAnimEvents::AE_Landing() {
    play("Landing");
    dust(m_LandingDust, 0, kFootLevel);
}

void VesperHeroAnimEvents::AE_Throw() {
    play("Jump");
}

void VesperHeroAnimEvents::AE_Parry() {
    play("Parry");
    dust(m_ParryEffect, 0.1875f, 0.25f);
    // Replaces whatever lock time is left instead of adding to it: 0.2 s remaining becomes 0.5 s.
    // Player::update() then counts it down.
    if (m_player) m_player->m_disableMovementTimer = 0.5f;
}

void VesperHeroAnimEvents::AE_ParryStance() {
    play("DrawSword");
}
void VesperHeroAnimEvents::AE_AttackAirSlam() {
    play("DrawSword");
}

void VesperHeroAnimEvents::AE_AttackAirLanding() {
    play("AirSlamLanding");
    dust(m_AirSlamDust, 0, kFootLevel);
    if (m_player) m_player->m_disableMovementTimer = 0.5f;
}

void VesperHeroAnimEvents::AE_Hurt() {
    play("Hurt");
}
void VesperHeroAnimEvents::AE_Death() {
    play("Death");
}
void VesperHeroAnimEvents::AE_SwordAttack() {
    play("SwordAttack");
}
void VesperHeroAnimEvents::AE_SheathSword() {
    play("SheathSword");
}

void VesperHeroAnimEvents::AE_Dodge() {
    play("Dodge");
    dust(m_DodgeDust, 0, kFootLevel);
}

void VesperHeroAnimEvents::AE_WallSlide() {
    // Sound::Play() starts from the beginning, so a repeated event must not play the loop again
    // while it runs. The player stops the sound when the slide ends; the puff below comes with
    // every event.
    if (m_audioManager && !m_audioManager->IsPlaying("WallSlide"))
        m_audioManager->PlaySound("WallSlide");
    dust(m_WallSlideDust, 0.25f, 0.25f);
}

void VesperHeroAnimEvents::AE_LedgeGrab() {
    play("LedgeGrab");
}
// Shares its sound with AE_runStop() but raises no dust.
void VesperHeroAnimEvents::AE_LedgeClimb() {
    play("RunStop");
}

}  // namespace vesper
