/*
 * Plays shared controller assets: setters write into values_, and advance() takes each layer
 * through transitions, a time step and events before one sprite is picked for the object. The
 * controller is only read here; what changes while playing sits in values_ and layers_, which run
 * parallel to its parameters and layers. build() sizes both arrays and must run before a new
 * controller is played, and built_ marks the controller they fit. The system half keeps raw
 * Animator pointers, added in awake() and taken out in onDestroy(), and animate() steps those that
 * are active.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace vesper {

namespace {
constexpr int kMaxLoopsPerFrame = 64;  // a frame longer than this many loops fires no more passes
}

void Animator::reflect(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .op("Rebind", &Animator::rebind);
}

void Animator::awake() {
    system_ = world().system<AnimationSystem>();
    if (system_) system_->add(this);
    build();
}

void Animator::onCopied(const Component&) {
    // A copy may wake long after it was made (a pooled one, switched on mid-run): room for its
    // state now, so waking it costs no allocation.
    if (const AnimatorController* c = controller.get()) {
        // reserve() leaves the sizes alone; the assign() calls in build() then fit into this room.
        values_.reserve(c->parameters.size());
        layers_.reserve(c->layers.size());
    }
}

void Animator::onEnable() {
    // The controller field can change without setController(), so a pointer that differs from
    // built_ calls for new arrays; rebind() alone would go on with the old controller.
    if (built_ != controller.get()) build();
    rebind();
}

void Animator::onDestroy() {
    // Leaving the list keeps animate() from stepping a dead pointer. The null system_ also tells a
    // running advance() that an event receiver destroyed this animator.
    if (system_) system_->remove(this);
    system_ = nullptr;
}

void Animator::setController(std::shared_ptr<AnimatorController> c) {
    controller.asset = std::move(c);
    controller.ref.clear();
    build();
}

// A null controller leaves both arrays empty, so layerCount() is 0 and rebind() returns at once.
void Animator::build() {
    built_ = controller.get();
    values_.assign(built_ ? built_->parameters.size() : 0, Value{});
    layers_.assign(built_ ? built_->layers.size() : 0, LayerRun{});
    rebind();
}

// Triggers are reset along with the other parameters. Since enter() runs for each layer, a
// receiver that calls this also ends the rest of the current clip's events.
void Animator::rebind() {
    if (!built_) return;
    for (size_t i = 0; i < values_.size(); ++i) {
        const AnimParameter& p = built_->parameters[i];
        values_[i] = {p.defaultInt, p.defaultFloat, p.defaultBool};
    }
    for (size_t l = 0; l < layers_.size(); ++l) {
        layers_[l].weight = built_->layers[l].weight;
        enter(static_cast<int>(l), built_->layers[l].defaultState);
    }
    showSprite();
}

// Restarts the state even when the layer is already in it. The change counter lets fireEvents()
// notice such a restart, which comparing state indexes would miss.
void Animator::enter(int layer, int state) {
    LayerRun& r = layers_[static_cast<size_t>(layer)];
    r.state = state;
    r.time = 0;
    r.fresh = true;
    ++r.changes;
}

// Parameters ------------------------------------------------------------------------------------

int Animator::param(std::string_view name, ParamType want) const {
    if (!built_) return -1;
    const int i = built_->parameterIndex(name);
    // Triggers live in the same bool slot as bools, so a request for Bool accepts both. The
    // reverse fails: setTrigger() on a plain bool finds nothing.
    const bool ok =
        i >= 0 && (built_->parameters[static_cast<size_t>(i)].type == want ||
                   (want == ParamType::Bool &&
                    built_->parameters[static_cast<size_t>(i)].type == ParamType::Trigger));
    if (ok) return i;
    // Warnings are keyed by name alone, so a name reported once stays quiet on this animator, also
    // when asked for as another type.
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.emplace_back(name);
        // Indexed by ParamType, so the order of the words has to follow that enum.
        static const char* kinds[] = {"int", "float", "bool", "trigger"};
        log::warning("Animator on '" + gameObject().path() + "': controller '" + built_->name +
                     "' has no " + kinds[static_cast<int>(want)] + " parameter '" +
                     std::string(name) + "'");
    }
    return -1;
}

// The setters and getters share one pattern: param() yields a slot or -1, so a wrong name or type
// writes nothing and reads as 0 or false.
void Animator::setInteger(std::string_view name, int value) {
    if (int i = param(name, ParamType::Int); i >= 0) values_[static_cast<size_t>(i)].i = value;
}
void Animator::setFloat(std::string_view name, float value) {
    if (int i = param(name, ParamType::Float); i >= 0) values_[static_cast<size_t>(i)].f = value;
}
void Animator::setBool(std::string_view name, bool value) {
    if (int i = param(name, ParamType::Bool); i >= 0) values_[static_cast<size_t>(i)].b = value;
}
void Animator::setTrigger(std::string_view name) {
    if (int i = param(name, ParamType::Trigger); i >= 0) values_[static_cast<size_t>(i)].b = true;
}
void Animator::resetTrigger(std::string_view name) {
    if (int i = param(name, ParamType::Trigger); i >= 0) values_[static_cast<size_t>(i)].b = false;
}
int Animator::getInteger(std::string_view name) const {
    const int i = param(name, ParamType::Int);
    return i >= 0 ? values_[static_cast<size_t>(i)].i : 0;
}
float Animator::getFloat(std::string_view name) const {
    const int i = param(name, ParamType::Float);
    return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.0f;
}
bool Animator::getBool(std::string_view name) const {
    const int i = param(name, ParamType::Bool);
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}

// States and layers -------------------------------------------------------------------------------

void Animator::play(std::string_view state, int layer) {
    if (!built_) return;
    for (size_t l = 0; l < layers_.size(); ++l) {
        // A layer number past the end skips every layer and ends in the warning below.
        if (layer >= 0 && static_cast<size_t>(layer) != l) continue;
        const auto& states = built_->layers[l].states;
        for (size_t s = 0; s < states.size(); ++s)
            if (states[s].name == state) {
                enter(static_cast<int>(l), static_cast<int>(s));
                // Shows the new state's first frame now rather than at the next advance().
                showSprite();
                return;
            }
    }
    log::warning("Animator on '" + gameObject().path() + "': controller '" + built_->name +
                 "' has no state '" + std::string(state) + "'" +
                 (layer >= 0 ? " on layer " + std::to_string(layer) : ""));
}

void Animator::setLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount()) {
        log::warning("Animator on '" + gameObject().path() + "': no layer " +
                     std::to_string(layer));
        return;
    }
    // The base layer's weight is fixed, so a call for layer 0 is ignored. clamp() would let NaN
    // through, hence the finite test first; infinity becomes 0 as well, not 1.
    if (layer > 0)
        layers_[static_cast<size_t>(layer)].weight =
            std::clamp(std::isfinite(weight) ? weight : 0.0f, 0.0f, 1.0f);
}

float Animator::layerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[static_cast<size_t>(layer)].weight : 0.0f;
}

// The returned view points into the controller's own string, so it must not outlive that
// controller.
std::string_view Animator::currentState(int layer) const {
    if (!built_ || layer < 0 || layer >= layerCount()) return {};
    return built_->layers[static_cast<size_t>(layer)]
        .states[static_cast<size_t>(layers_[static_cast<size_t>(layer)].state)]
        .name;
}

// Time is not capped at the end of a state, so one that doesn't loop also counts past 1: 0.6 s
// into a 0.4 s state reads 1.5.
float Animator::normalizedTime(int layer) const {
    if (!built_ || layer < 0 || layer >= layerCount()) return 0;
    const LayerRun& r = layers_[static_cast<size_t>(layer)];
    const AnimState& s =
        built_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(r.state)];
    return s.length > 0 ? static_cast<float>(r.time / s.length) : 0.0f;
}

// Stepping ----------------------------------------------------------------------------------------

bool Animator::conditionsHold(const AnimTransition& t) const {
    // All conditions must hold. An empty list passes, which lets a transition run on its exit time
    // alone.
    for (const AnimCondition& c : t.conditions) {
        const Value& v = values_[static_cast<size_t>(c.param)];
        const bool isInt = built_->parameters[static_cast<size_t>(c.param)].type == ParamType::Int;
        const float x = isInt ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.op) {
            case CondOp::If:
                ok = v.b;
                break;
            case CondOp::IfNot:
                ok = !v.b;
                break;
            // Tests the same as If; the separate operator is what tells consumeTriggers() which
            // bools to clear.
            case CondOp::Trigger:
                ok = v.b;
                break;
            case CondOp::Equals:
                // The threshold is stored as a float and turned back into an int here, so equality
                // is tested between whole numbers.
                ok = v.i == static_cast<int>(c.threshold);
                break;
            case CondOp::NotEqual:
                ok = v.i != static_cast<int>(c.threshold);
                break;
            case CondOp::Greater:
                ok = x > c.threshold;
                break;
            case CondOp::Less:
                ok = x < c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Runs only once the whole transition has passed, so a trigger in a failed one stays set. Layers
// step from 0 up, so a trigger used by layer 0 is already clear when layer 1 looks.
void Animator::consumeTriggers(const AnimTransition& t) {
    for (const AnimCondition& c : t.conditions)
        if (c.op == CondOp::Trigger) values_[static_cast<size_t>(c.param)].b = false;
}

// Takes at most one transition per call, the first that passes in list order, so a chain of states
// needs one step for each link.
void Animator::transitions(int layer) {
    const AnimLayer& l = built_->layers[static_cast<size_t>(layer)];
    LayerRun& r = layers_[static_cast<size_t>(layer)];
    const float norm = normalizedTime(layer);
    // Transitions from any state first, then the current state's own.
    for (int pass = 0; pass < 2; ++pass)
        for (const AnimTransition& t : l.transitions) {
            if (pass == 0 ? t.from != -1 : t.from != r.state) continue;
            // Without this, a condition that stays true would restart its target state on every
            // step.
            if (t.from == -1 && t.to == r.state && !t.toSelf) continue;
            // A negative exit time means none. norm keeps counting over loops, so 0.9 holds from
            // 90% of the first play onwards, not once per loop.
            if (t.exitTime >= 0 && norm < t.exitTime) continue;
            if (!conditionsHold(t)) continue;
            consumeTriggers(t);
            enter(layer, t.to);
            return;
        }
}

void Animator::advance(float dt) {
    if (!built_) return;
    for (size_t li = 0; li < layers_.size(); ++li) {
        const int layer = static_cast<int>(li);
        transitions(layer);
        LayerRun& r = layers_[li];
        // Looked up after transitions(), which may have changed r.state; the new state then plays
        // this whole dt.
        const AnimState& s = built_->layers[li].states[static_cast<size_t>(r.state)];
        const double t0 = r.time;
        // A negative product counts as 0, so time never runs backwards. With dt 0.1, speed 2 and a
        // state speed of 0.5, time grows by 0.1.
        const double t1 = t0 + static_cast<double>(std::max(0.0f, dt * speed * s.speed));
        const bool inclusive = r.fresh;
        // Time and fresh are stored before the events go out. A receiver may call play() or swap
        // the controller, and writing afterwards would undo that or use a stale reference.
        r.time = t1;
        r.fresh = false;
        if ((li == 0 || r.weight > 0) && !s.events.empty()) {
            const AnimatorController* ctl = built_;
            fireEvents(layer, t0, t1, inclusive);
            // A receiver may have replaced the controller or switched the object off.
            if (built_ != ctl || !system_ || !gameObject().activeInHierarchy()) return;
        }
    }
    showSprite();
}

// Fires events in the span after t0 up to and including t1, plus t0 itself when inclusive, so
// steps that meet at an event fire it once. In a looping 1 s clip with an event at 0.25, going
// from 0.9 to 2.3 tries passes 0 to 2 and fires at 1.25 and 2.25.
void Animator::fireEvents(int layer, double t0, double t1, bool inclusive) {
    const AnimatorController* ctl = built_;
    const LayerRun& r = layers_[static_cast<size_t>(layer)];
    const uint32_t changes = r.changes;
    const int stateIndex = r.state;
    const AnimState& s =
        built_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(stateIndex)];
    const double len = s.length;
    // Without looping, only pass 0 exists and the span stops at the clip's length. Once t0 has
    // reached the length, first is at least 1 and the loop below doesn't run.
    const double end = s.loop ? t1 : std::min(t1, len);
    const auto first = static_cast<int64_t>(std::floor(t0 / len));
    const int64_t last = s.loop ? static_cast<int64_t>(std::floor(t1 / len)) : 0;
    for (int64_t k = std::max<int64_t>(0, first); k <= last && k < first + kMaxLoopsPerFrame; ++k) {
        for (const AnimEvent& e : s.events) {
            const double at = static_cast<double>(k) * len + e.time;
            if (at > end || at < t0 || (at == t0 && !inclusive)) continue;
            sendEvent(e, s);
            // A receiver that changed this layer's state ends this clip's events.
            if (built_ != ctl || layers_[static_cast<size_t>(layer)].changes != changes) return;
        }
    }
}

// Every component that has the operation gets the call, not just the first. The size is read again
// on each turn, so components added by a receiver are asked too.
void Animator::sendEvent(const AnimEvent& e, const AnimState& s) {
    GameObject& o = gameObject();
    bool received = false;
    // By index: a receiver may add components.
    for (size_t i = 0; i < o.components().size(); ++i) {
        Component* c = o.components()[i].get();
        const OperationInfo* op = c->type().operation(e.call);
        if (!op) continue;
        received = true;
        op->call(*c, e.arg);
    }
    if (!received && std::find(warned_.begin(), warned_.end(), e.call) == warned_.end()) {
        warned_.push_back(e.call);
        log::warning("Animator on '" + o.path() + "': no component receives the animation event '" +
                     e.call + "' of state '" + s.name + "'");
    }
}

void Animator::showSprite() {
    if (!built_) return;
    const AnimState* shown = nullptr;
    const LayerRun* run = nullptr;
    // Counts down from the top layer; the test comes before the decrement, so the unsigned index
    // stops correctly after layer 0.
    for (size_t l = layers_.size(); l-- > 0;) {
        const AnimState& s = built_->layers[l].states[static_cast<size_t>(layers_[l].state)];
        if (s.frames.empty() || (l > 0 && layers_[l].weight < 0.5f)) continue;
        shown = &s;
        run = &layers_[l];
        break;
    }
    // No layer has a clip to show, so the object keeps the sprite it has.
    if (!shown) return;
    SpriteRenderer* sr = getComponent<SpriteRenderer>();
    Image* image = sr ? nullptr : getComponent<Image>();
    if (!sr && !image) return;
    double t = run->time;
    // Only looping time is wrapped; otherwise it runs on past the end and the search below stays
    // on the last frame.
    if (shown->loop) t = std::fmod(t, static_cast<double>(shown->length));
    size_t f = 0;
    // Finds the last frame that has started: with starts 0, 0.1 and 0.2, a time of 0.15 gives
    // frame 1.
    while (f + 1 < shown->frames.size() && static_cast<double>(shown->frames[f + 1].start) <= t)
        ++f;
    const std::shared_ptr<Sprite>& frame = shown->frames[f].sprite;
    if (sr) {
        if (sr->currentSprite() != frame.get()) sr->setSprite(frame);
    } else if (image->sprite.get() != frame.get()) {
        image->sprite.asset = frame;
    }
}

// System
// --------------------------------------------------------------------------------------------

void AnimationSystem::remove(Animator* a) {
    auto it = std::find(animators_.begin(), animators_.end(), a);
    if (it == animators_.end()) return;
    // Erasing during animate() would shift later entries under its index, skipping one animator
    // and reading past the end, so the slot is only blanked.
    if (stepping_)
        *it = nullptr;  // compacted after the step
    else
        animators_.erase(it);
}

void AnimationSystem::animate(float dt) {
    stepping_ = true;
    // Animators created by events during this step start next frame.
    const size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        // A null slot belongs to an animator destroyed earlier in this same step.
        if (a && a->isActiveAndEnabled()) a->advance(dt);
    }
    stepping_ = false;
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
}

}  // namespace vesper
