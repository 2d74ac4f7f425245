#pragma once
// The running game: objects, components, clocks, input, assets, routines and the engine systems
// (physics, animation, audio, rendering ...). There is no global engine: everything reaches its
// world through its objects, and tests may run several worlds one after another.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/NumberText.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Layers.h"

namespace vesper {

class GameObject;
class Component;
class Transform;
class Input;
class Assets;
class SceneManager;

/// An engine service stepped at fixed points of the frame. Systems are called in the order they
/// were added.
class System {
public:
    virtual ~System() = default;
    World& world() const { return *world_; }

    virtual void beginFrame() {}         ///< after input, before start()
    virtual void fixedStep(float dt) {}  ///< after every component's fixedUpdate()
    virtual void deliverCallbacks() {}   ///< service callbacks for the main thread
    virtual void animate(float dt) {}    ///< after routines
    virtual void lateUpdate() {}         ///< after every component's lateUpdate()
    virtual void render() {}
    virtual void endFrame() {}        ///< after destroys and scene loads
    virtual void sceneUnloading() {}  ///< before the old scene's objects go
    virtual void sceneLoaded() {}     ///< after the new scene's objects woke
    /// These objects (sorted by address) are being freed now, however they were destroyed (by
    /// their own code, with a parent, a scene unload, or as a template): drop every pointer to
    /// them. Called after their onDestroy hooks.
    virtual void objectsGone(const std::vector<GameObject*>& sorted) {}
    /// A system of the simulation (physics, animation, cameras, the run's recording) stands
    /// still while the world is paused: none of its hooks but the scene ones run then.
    virtual bool simulates() const { return false; }

private:
    friend class World;
    World* world_ = nullptr;
};

struct WorldConfig {
    std::string assetsDir;  ///< empty: the source tree's assets/
    bool headless = true;
    uint64_t seed = 1;
    float fixedDeltaTime = 0.02f;
};

class World {
public:
    explicit World(WorldConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const WorldConfig& config() const { return config_; }
    /// The assets folder: WorldConfig::assetsDir, or the source tree's assets/.
    const std::string& assetsRoot() const { return assetsRoot_; }
    TypeRegistry& types() { return types_; }
    const TypeRegistry& types() const { return types_; }
    Layers& layers() { return layers_; }
    const Time& time() const { return time_; }
    Time& mutableTime() { return time_; }
    Random& random() { return random_; }
    Input& input() { return *input_; }
    /// The world's assets; set by the data module (installAssets, engine/data/Assets.h), which
    /// installEngine installs first. A bare world has none.
    Assets& assets() { return *assets_; }
    bool hasAssets() const { return static_cast<bool>(assets_); }
    void setAssets(std::shared_ptr<Assets> assets) { assets_ = std::move(assets); }
    SceneManager& scenes() { return *scenes_; }
    RoutineScheduler& routines() { return routines_; }
    /// The culture numbers are shown in (the saved values always use the invariant one).
    NumberCulture& culture() { return culture_; }
    /// The logical canvas in pixels (270 high; 480 x 270 until the window says otherwise): what
    /// cameras, the UI and the screen overlays measure in. The renderer sets it.
    Vec2 canvasSize() const { return canvasSize_; }
    void setCanvasSize(Vec2 size) { canvasSize_ = size; }

    // Systems ------------------------------------------------------------------------------------
    template <class S, class... Args>
    S& addSystem(Args&&... args) {
        auto s = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *s;
        s->world_ = this;
        systemByType_[std::type_index(typeid(S))] = s.get();
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class S>
    S* system() const {
        auto it = systemByType_.find(std::type_index(typeid(S)));
        return it == systemByType_.end() ? nullptr : static_cast<S*>(it->second);
    }

    // Values kept by the world -------------------------------------------------------------------
    /// Keeps `value` for the world's whole life, one value of each type (a second call replaces
    /// it): what an install step hands the components that wake later, such as the game's setup
    /// from the command line. Nothing here is called by the frame; a module with work to do in
    /// the frame is a System.
    template <class T>
    T& keep(T value) {
        auto kept = std::make_shared<T>(std::move(value));
        T& ref = *kept;
        kept_[std::type_index(typeid(T))] = std::move(kept);
        return ref;
    }
    /// The value of type T the world keeps, or null when none was kept (a bare world).
    template <class T>
    const T* kept() const {
        auto it = kept_.find(std::type_index(typeid(T)));
        return it == kept_.end() ? nullptr : static_cast<const T*>(it->second.get());
    }

    // Objects ------------------------------------------------------------------------------------
    /// Creates an empty active object (woken at once) under `parent`, or at the root.
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    /// Creates an object that does not wake until wake() is called on its root (file loading).
    /// Templates never wake and belong to no scene.
    GameObject& createDormant(std::string name, GameObject* parent, bool isTemplate);
    /// Wakes a dormant tree built by createDormant.
    void wake(GameObject& root);
    /// Deep copy of `original` and its children (fields, references inside the copy moved to the
    /// copy), woken if active.
    GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* instantiate(const GameObject& original, Vec3 position, Transform* parent = nullptr);
    /// Copies a tree without waking it (the caller finishes it and calls wake()).
    GameObject* copyDormant(const GameObject& original, Transform* parent, bool asTemplate);
    /// Destroys at the end of the frame.
    void destroy(GameObject& object);
    void destroy(Component& component);
    /// Removes a template (or dormant tree) at once; for asset caches.
    void destroyTemplate(GameObject& root);
    /// Keeps a root object (and its children) across scene loads.
    void keepAcrossLoads(GameObject& object);

    /// Object by path from the scene roots ("HUD/Timer"), active or not.
    GameObject* findObject(std::string_view path) const;
    /// First active object with the tag.
    GameObject* findWithTag(std::string_view tag) const;
    void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    void findObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<GameObject*>& roots() const { return roots_; }
    /// Every scene object in hierarchy order.
    void forEachObject(const std::function<void(GameObject&)>& fn) const;
    size_t objectCount() const { return objects_.size(); }

    // The running world ------------------------------------------------------------------------
    /// The world whose game code runs on this thread: the one stepping, loading a scene or
    /// waking objects now, or else the one that last did (or was made last). Components'
    /// static `instance` fields read theirs from it (InstanceSlot). Null once it is destroyed.
    static World* running();
    /// Makes this world the running one; step, scene loads and object wakes do it themselves
    /// (a test that reads two live worlds' instances in turn calls it between them).
    void makeRunning();
    /// The table InstanceSlot keeps its values in; grows on a first write of a new slot.
    void* instanceAt(int index) const {
        return index < static_cast<int>(instances_.size()) ? instances_[static_cast<size_t>(index)]
                                                           : nullptr;
    }
    void setInstanceAt(int index, void* p);
    /// The live component in `slot` while the slot is in `generation` (Handle), else null.
    Component* componentInSlot(uint32_t slot, uint32_t generation) const {
        if (slot == 0 || slot >= componentSlots_.size()) return nullptr;
        const ComponentSlot& s = componentSlots_[slot];
        return s.generation == generation ? s.component : nullptr;
    }

    // Frame --------------------------------------------------------------------------------------
    /// Runs one frame of `dt` seconds, in the order of the architecture: input, start, fixed
    /// steps, callbacks, update, routines, animation, late update, render, end of frame.
    void step(float dt);
    /// Hook run at the start of each frame before input is read (the app polls the platform).
    std::function<void()> onPollInput;
    /// Pauses the simulation from the next frame on (false: lets it go on from the next frame).
    /// A paused frame still reads input, runs the systems that are not the simulation's (UI,
    /// audio, services, drawing) and updates the components of objects kept across loads (the
    /// options menu, the music, the data store); the scene's objects, fixed steps and physics,
    /// routines and delayed calls, animation, cameras and the game clock stand still. A run
    /// that was paused goes on as if the paused frames had never been.
    void setPaused(bool paused) { pauseRequested_ = paused; }
    /// This frame is paused.
    bool paused() const { return time_.paused; }
    void requestQuit() { quit_ = true; }
    /// The game ends now, however it ends: every woken component that is not destroyed gets
    /// onApplicationQuit, in creation order. The app calls it once after its last frame.
    void applicationQuit();
    bool quitRequested() const { return quit_; }

    // Scene loads (see SceneManager) ------------------------------------------------------------
    /// Reads the scene `name` and builds its objects dormant into `built` (also on failure).
    using SceneReader = std::function<bool(World& world, const std::string& name,
                                           std::vector<GameObject*>& built, std::string& error)>;
    /// How scenes are read (the data module's scene files; installAssets sets it).
    void setSceneReader(SceneReader reader) { sceneReader_ = std::move(reader); }
    /// Unloads every object not kept across loads and builds the scene `name` at once. On a bad
    /// or missing file, logs one error line, keeps the current scene and returns false.
    bool loadSceneNow(const std::string& name, int buildIndex);

    // Internal notifications --------------------------------------------------------------------
    void onParentChanged(GameObject& object);
    void reportUnregistered(const char* cppName);
    void setComponentEnabled(Component& c, bool enabled);
    void setObjectActive(GameObject& o, bool active);
    uint32_t nextObjectId() { return nextId_++; }
    Component* attachComponent(GameObject& o, std::unique_ptr<Component> c, const TypeInfo& type);

private:
    void activateTree(GameObject& o);
    void deactivateTree(GameObject& o);
    void wakeComponent(Component& c);
    void runStarts();
    void processDestroys();
    void destroyNow(std::vector<GameObject*>& objects, std::vector<Component*>& components);
    void collectTree(GameObject& o, std::vector<GameObject*>& out);
    void unloadScene(const std::vector<GameObject*>& spare);
    void retireSlot(Component& c);
    /// Whether `c` takes part in this frame (false for the scene's components while paused).
    bool steps(const Component& c) const;
    bool steps(const System& s) const { return !time_.paused || !s.simulates(); }

    WorldConfig config_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> kept_;  // outlives the objects
    std::string assetsRoot_;
    TypeRegistry types_;
    Layers layers_;
    Time time_;
    Random random_;
    NumberCulture culture_;
    Vec2 canvasSize_{480, 270};
    RoutineScheduler routines_;
    std::unique_ptr<Input> input_;
    std::shared_ptr<Assets> assets_;
    SceneReader sceneReader_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, System*> systemByType_;

    std::vector<void*> instances_;  // InstanceSlot values; before the objects that clear them
    struct ComponentSlot {
        Component* component = nullptr;
        uint32_t generation = 0;
    };
    std::vector<ComponentSlot> componentSlots_;  // slot 0 stays empty
    std::vector<uint32_t> freeSlots_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // scene objects, creation order
    std::vector<std::unique_ptr<GameObject>> templates_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> order_;  // creation order for updates; null once destroyed
    std::vector<Component*> startQueue_;
    std::vector<Component*> startLater_;  // runStarts' scratch list
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    double fixedAccumulator_ = 0;
    bool pauseRequested_ = false;
    bool quit_ = false;
    bool firstFrame_ = true;
    uint32_t nextId_ = 1;
};

}  // namespace vesper

#include "engine/scene/GameObject.h"

namespace vesper {
/// A component enlists with its world's system S while it is enabled on an active object: call
/// joinSystem from onEnable (S::add) and leaveSystem from onDisable (S::remove). A world
/// without S (a bare test world) leaves it out.
template <class S, class C>
void joinSystem(C* c) {
    if (S* s = c->world().template system<S>()) s->add(c);
}
template <class S, class C>
void leaveSystem(C* c) {
    if (S* s = c->world().template system<S>()) s->remove(c);
}
}  // namespace vesper

template <class T>
T* vesper::World::findObjectOfType(bool includeInactive) const {
    for (const auto& o : objects_) {
        if (o->isDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
        if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
void vesper::World::findObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    for (const auto& o : objects_) {
        if (o->isDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
        o->getComponents(out);
    }
}
