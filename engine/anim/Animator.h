#pragma once
// Runs an animator controller on its object: parameters and triggers set by name, one current
// state per layer, transitions, sprite frames shown on the object's SpriteRenderer (or, on an
// object without one, its UI Image), and animation events that call a bindable operation on the
// object's components. The AnimationSystem steps every active animator after the routines of each
// frame.
//
// Layers: every layer advances; the sprite comes from the highest layer whose weight is at least
// 0.5 and whose state has a clip (the base layer otherwise). Events fire on the base layer and on
// layers of weight above 0. An event fires each time playback passes its frame, also when one long
// frame passes it (or passes it several times in a looping clip); after a transition or play()
// the old clip fires nothing more. Enabling the animator again starts it from its defaults.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/data/Assets.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace vesper {

class AnimationSystem;
class SpriteRenderer;

class Animator : public Component {
public:
    static void reflect(TypeBuilder<Animator>& t);

    AssetRef<AnimatorController> controller;
    float speed = 1;  ///< multiplies every state's speed

    void setInteger(std::string_view name, int value);
    void setFloat(std::string_view name, float value);
    void setBool(std::string_view name, bool value);
    /// Sets a trigger; it stays set until a transition uses it or resetTrigger clears it.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    int getInteger(std::string_view name) const;
    float getFloat(std::string_view name) const;
    bool getBool(std::string_view name) const;  ///< bools and triggers

    /// Switches to `state` at its start: on `layer`, or on the first layer that has it (-1).
    void play(std::string_view state, int layer = -1);
    /// Every layer back to its default state, every parameter to its default.
    void rebind();
    void setLayerWeight(int layer, float weight);
    float layerWeight(int layer) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }

    /// Name of the current state of `layer` ("" without a controller).
    std::string_view currentState(int layer = 0) const;
    bool isInState(std::string_view state, int layer = 0) const {
        return currentState(layer) == state;
    }
    /// Time in the current state as a share of its clip: 0 at the start, 1 after one play, 2.5 in
    /// the middle of the third loop.
    float normalizedTime(int layer = 0) const;
    /// Replaces the controller (and starts from its defaults).
    void setController(std::shared_ptr<AnimatorController> c);

    /// Advances by `dt` seconds: transitions, time, events, sprite.
    void advance(float dt);

    void awake() override;
    void onEnable() override;
    void onCopied(const Component& source) override;
    void onDestroy() override;

private:
    struct Value {
        int i = 0;
        float f = 0;
        bool b = false;
    };
    struct LayerRun {
        int state = 0;
        double time = 0;    ///< seconds into the state, after speed
        bool fresh = true;  ///< time 0 not yet played: events at 0 are still due
        float weight = 1;
        uint32_t changes = 0;
    };
    void build();
    int param(std::string_view name, ParamType want) const;
    void enter(int layer, int state);
    bool conditionsHold(const AnimTransition& t) const;
    void consumeTriggers(const AnimTransition& t);
    void transitions(int layer);
    void fireEvents(int layer, double t0, double t1, bool inclusive);
    void sendEvent(const AnimEvent& e, const AnimState& s);
    void showSprite();

    AnimationSystem* system_ = nullptr;
    const AnimatorController* built_ = nullptr;
    std::vector<Value> values_;
    std::vector<LayerRun> layers_;
    mutable std::vector<std::string> warned_;  // names reported once
};

class AnimationSystem : public System {
public:
    /// Room for a stage's animators and its pooled copies', so that waking one in play (a pooled
    /// copy taken mid-run) allocates nothing.
    AnimationSystem() { animators_.reserve(1024); }
    void animate(float dt) override;
    bool simulates() const override { return true; }

private:
    friend class Animator;
    void add(Animator* a) { animators_.push_back(a); }
    void remove(Animator* a);
    std::vector<Animator*> animators_;
    bool stepping_ = false;
};

}  // namespace vesper
