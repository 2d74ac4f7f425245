#pragma once
// Behaviour attached to a GameObject. The world calls the hooks in the order of the frame:
// awake and onEnable when the object wakes, start before the first update, then fixedUpdate
// each physics step, update and lateUpdate each frame, trigger messages after physics steps,
// onDisable when it stops being active and enabled, onDestroy at the end of the frame it was
// destroyed in.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/reflect/FieldTraits.h"
#include "engine/reflect/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Layers.h"
#include "engine/scene/LoadContext.h"

namespace vesper {

class GameObject;
class Transform;
class World;
class Collider2D;
struct Time;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;
    const Time& time() const;
    const TypeInfo& type() const { return *type_; }
    /// This component's place in its world's table and that place's generation (Handle).
    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }

    bool enabled() const { return enabled_; }
    /// Destroy was requested; the component goes at the end of the frame.
    bool isDestroyed() const { return destroyed_; }
    void setEnabled(bool enabled);
    /// The object is active in the hierarchy and this component is enabled.
    bool isActiveAndEnabled() const;

    // Hooks.
    /// Once, when the object joins the world, active or not (before awake): reserve what the
    /// component needs, so that its first activation in play allocates nothing.
    virtual void prepare() {}
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onTriggerEnter(Collider2D& other) {}
    virtual void onTriggerExit(Collider2D& other) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    /// The game is ending (the player quit, the window closed, a run's last frame is done),
    /// before anything is torn down: the last moment to save what the player changed.
    virtual void onApplicationQuit() {}
    /// After this component was copied from a template; runtime state stays fresh.
    virtual void onCopied(const Component& source) {}

    // Routines and delayed calls (see engine/routine).
    /// Starts the routine registered under `name`; 0 (and a warning) if there is none or the
    /// object is inactive.
    RoutineId startRoutine(std::string_view name);
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();
    /// Calls the operation registered under `name` after `delay` seconds.
    void invoke(std::string_view name, float delay);
    void cancelInvoke(std::string_view name = {});
    bool isInvoking(std::string_view name = {}) const;
    /// Calls a bound operation by name now; false if there is none.
    bool call(std::string_view name, const OpArg& arg = OpArg::none());

    // Look-ups on this object.
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;

private:
    friend class World;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint32_t slot_ = 0;  // 0: none yet
    uint32_t generation_ = 0;
    bool enabled_ = true;
    bool prepared_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  ///< onEnable was called and onDisable not yet
    bool destroyed_ = false;
    bool pendingStart_ = false;
};

namespace detail {
/// The world whose game code runs on this thread now (see World::running); null between worlds.
World* runningWorld();
/// The world a component belongs to, or null for an object that is not a component.
World* worldOfComponent(const Component* c);
/// The index into every world's table of instances of the slot whose index is `slot` (-1
/// until claimed): claims a fresh one once, whichever thread asks first.
int claimInstanceIndex(std::atomic<int>& slot);
void* instanceIn(World* w, int index);
void setInstanceIn(World* w, int index, void* p);
}  // namespace detail

/// A component's static `instance`: set while it lives, cleared when that component is destroyed.
/// The slot is one per world: each world keeps its own value, a write goes to the world of the
/// component written, and a read gives the running world's (World::running: the world that is
/// stepping, loading or waking objects, or else the one that last did). Two live worlds (a test,
/// a replay checked beside a game) so never see each other's hero or data store.
template <class T>
struct InstanceSlot {
    T* get() const { return static_cast<T*>(detail::instanceIn(detail::runningWorld(), index())); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }  // NOLINT: reads like the plain pointer it stands for
    InstanceSlot& operator=(T* p) {
        detail::setInstanceIn(p ? worldOf(p) : detail::runningWorld(), index(), p);
        return *this;
    }
    void clearIf(const T* p) {
        if (!p) return;
        World* w = worldOf(p);
        if (detail::instanceIn(w, index()) == static_cast<const void*>(p))
            detail::setInstanceIn(w, index(), nullptr);
    }

private:
    static World* worldOf(const T* p) {
        if constexpr (std::is_base_of_v<Component, T>)
            return detail::worldOfComponent(p);
        else  // an interface a component implements (StageRun)
            return detail::worldOfComponent(dynamic_cast<const Component*>(p));
    }
    int index() const {
        const int i = index_.load(std::memory_order_acquire);
        return i >= 0 ? i : detail::claimInstanceIndex(index_);
    }
    // Claimed on first use; replays on several threads may be first at once.
    mutable std::atomic<int> index_{-1};
};

// Reference fields ------------------------------------------------------------------------------

namespace detail {
std::string objectRefPath(const GameObject* o);
std::string componentRefPath(const Component* c);
bool objectIsLive(const GameObject* o);
/// Parses "@A/B" or "@A/B:Type"; false if the text is not a reference.
bool splitRef(std::string_view ref, std::string& path, std::string& typeName);
Component* findComponentByTypeName(GameObject& o, std::string_view typeName);
/// First live component of `o` for which `match` holds.
Component* findComponentMatching(GameObject& o, bool (*match)(const Component*));
template <class T>
Component* findComponentOfType(GameObject& o) {
    return findComponentMatching(
        o, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
}
}  // namespace detail

template <>
struct FieldTraits<GameObject*> {
    static Json dump(GameObject* o) { return o ? Json(detail::objectRefPath(o)) : Json(); }
    static bool load(GameObject*& out, const Json& v, LoadContext& ctx, std::string& err);
    static void remap(GameObject*& o, const RefMap& m) { o = m.map(o); }
};

template <class T>
struct FieldTraits<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static Json dump(T* c) { return c ? Json(detail::componentRefPath(c)) : Json(); }
    static bool load(T*& out, const Json& v, LoadContext& ctx, std::string& err) {
        if (v.is_null()) {
            out = nullptr;
            return true;
        }
        std::string path, typeName;
        if (!v.is_string() || !detail::splitRef(v.get<std::string>(), path, typeName)) {
            err = "expected a reference \"@Object/Path:Type\", got " + detail::describe(v);
            return false;
        }
        T** slot = &out;
        LoadContext* c = &ctx;
        ctx.pending.push_back([slot, c, path, typeName](std::string& e) {
            GameObject* o = c->resolveObject(path);
            if (!o) {
                e = "no object '" + path + "' for a reference";
                return false;
            }
            Component* found = nullptr;
            if (!typeName.empty()) {
                found = detail::findComponentByTypeName(*o, typeName);
                if (found && !dynamic_cast<T*>(found)) found = nullptr;
            } else {
                found = detail::findComponentOfType<T>(*o);
            }
            if (!found) {
                e = "object '" + path + "' has no component " +
                    (typeName.empty() ? std::string("of the field's type") : "'" + typeName + "'");
                return false;
            }
            *slot = static_cast<T*>(found);
            return true;
        });
        return true;
    }
    static void remap(T*& c, const RefMap& m) {
        c = static_cast<T*>(m.map(static_cast<Component*>(c)));
    }
};

}  // namespace vesper
