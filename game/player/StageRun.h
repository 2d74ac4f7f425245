#pragma once
// The stage run as the rest of the game reaches it: the hero ends it (the goal portal wins, the
// wave loses), hazards end it and follow its difficulty, clocks and hourglass, the ability
// buttons start the hourglass and the options menu asks for the lobby or a replay. GameManager
// implements it and registers itself in `instance` while its stage runs; outside a stage (the
// lobby, labs, test rooms) nobody does, and every caller checks for that.
#include "engine/scene/Component.h"

namespace vesper {

/// What ended a lost run, for the fail board.
enum class LossCause { Unknown, Bullet, Wave, Surge, Fall, Time };

/// A hazard on the wave's layer that ends a run its own way (the core's surge): the hero asks
/// it, so that the hero's code need not know every hazard.
class LossSource {
public:
    virtual LossCause lossCause() const = 0;

protected:
    ~LossSource() = default;
};

class StageRun {
public:
    static inline InstanceSlot<StageRun> instance;

    // Ending the run.
    virtual void GameWin() = 0;
    virtual void GameLose() = 0;
    /// GameLose, saying what hit the hero (the fail board shows it).
    virtual void loseBy(LossCause cause) {
        (void)cause;
        GameLose();
    }

    // What the run is: its stage (1..6), difficulty (1..3) and the seconds run so far.
    virtual int stage() const = 0;
    virtual int difficulty() const = 0;
    virtual float lapTime() const = 0;

    /// The hourglass: clocks and hazards stand still while it runs.
    virtual bool hourglassActive() const = 0;
    virtual void startHourglass() = 0;

    /// The options menu's back-to-lobby button.
    virtual void LobbyfromSetting() = 0;
    /// The options menu's replay button, after the menu has closed.
    virtual void Replay() = 0;

protected:
    ~StageRun() = default;
};

}  // namespace vesper
