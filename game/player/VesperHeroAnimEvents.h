#pragma once
// Receives the hero's animation events on its animated object and turns each into a named sound,
// a dust puff beside the hero, or a call back into the hero.
#include "engine/scene/Component.h"

namespace vesper {

class AudioManager_VesperHero;
class Player;

class VesperHeroAnimEvents : public Component {
public:
    static void reflect(TypeBuilder<VesperHeroAnimEvents>& t);

    // Effects: templates copied beside the hero.
    GameObject* m_RunStopDust = nullptr;   ///< stopping a run, and after a dodge
    GameObject* m_JumpDust = nullptr;
    GameObject* m_LandingDust = nullptr;
    GameObject* m_DodgeDust = nullptr;
    GameObject* m_WallSlideDust = nullptr;
    GameObject* m_WallJumpDust = nullptr;
    GameObject* m_AirSlamDust = nullptr;
    GameObject* m_ParryEffect = nullptr;
    Player* m_player = nullptr;                        ///< the hero; the nearest Player above when unset
    AudioManager_VesperHero* m_audioManager = nullptr;  ///< the scene's sound table, taken at start

    void AE_resetDodge();
    void AE_setPositionToClimbPosition();
    void AE_runStop();
    void AE_footstep();
    void AE_Jump();
    void AE_Landing();
    void AE_Throw();
    void AE_Parry();
    void AE_ParryStance();
    void AE_AttackAirSlam();
    void AE_AttackAirLanding();
    void AE_Hurt();
    void AE_Death();
    void AE_SwordAttack();
    void AE_SheathSword();
    void AE_Dodge();
    void AE_WallSlide();
    void AE_LedgeGrab();
    void AE_LedgeClimb();

    void start() override;

private:
    void play(const char* sound);
    void dust(GameObject* effect, float x, float y);
};

}  // namespace vesper
