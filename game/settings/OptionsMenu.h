#pragma once
// The options menu as play sees it: whether it is open (then the keys and the stick drive the
// menu, not the hero) and the effects volume slider the hero's sounds follow. OptionManager
// implements it and registers itself in `instance` beside its own; with no menu in the game
// nothing is open and the sounds keep their own volume.
#include "engine/scene/Component.h"

namespace vesper {

class Slider;

class OptionsMenu {
public:
    static inline InstanceSlot<OptionsMenu> instance;

    /// The menu panel is open.
    virtual bool menuOpen() const = 0;
    /// The hero takes no input now: the menu is open outside a stage, or a lobby screen is up.
    virtual bool holdsHero() const = 0;
    /// The effects volume slider (dB), or null.
    virtual Slider* effectsVolumeSlider() const = 0;

protected:
    ~OptionsMenu() = default;
};

}  // namespace vesper
