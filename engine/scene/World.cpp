/*
 * Runs a scene's objects through their whole life: creating, copying, waking, stepping frame by
 * frame, destroying and swapping scenes. The world owns objects in flat lists, while parent and
 * child links and the root list are plain pointers into them. New objects start dormant and get
 * their hooks once wake() or attachComponent() lets them: prepare, awake, onEnable, then start on
 * a later runStarts() pass. Destruction is mostly queued and carried out at the end of step(),
 * before a requested scene load. A per-thread pointer says which world runs, and work that calls
 * hooks sets it first.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <cassert>

#include <filesystem>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneManager.h"

namespace vesper {

namespace {
// Not the world itself, only which one runs: the static `instance` fields read through it.
thread_local World* tRunning = nullptr;
constexpr size_t kInstanceSlots = 64;        // more than the game's slots, so no write allocates
constexpr size_t kReservedFreeSlots = 1024;  // a scene's worth of destroys without allocating
// Without a folder given: the source tree's assets (a build run in place), or on Android the
// APK's assets, which SDL_RWops reads by relative paths (an empty root).
std::string defaultAssetsRoot() {
#if defined(__ANDROID__)
    return {};
#else
    return std::string(VESPER_SOURCE_DIR) + "/assets";
#endif
}
}  // namespace

namespace detail {
World* runningWorld() {
    return tRunning;
}
World* worldOfComponent(const Component* c) {
    return c ? &c->world() : nullptr;
}
// Gives the caller's slot a process-wide index the first time, and the same one after that; a
// negative value means unclaimed. The lock covers both the test and the increment, so two threads
// claiming one slot cannot take two numbers. Each world keeps its own pointer under that index,
// which is why one counter serves them all.
int claimInstanceIndex(std::atomic<int>& slot) {
    static std::mutex mutex;
    static int next = 0;
    std::lock_guard<std::mutex> lock(mutex);
    int i = slot.load(std::memory_order_acquire);
    if (i < 0) {
        i = next++;
        slot.store(i, std::memory_order_release);
    }
    return i;
}
void* instanceIn(World* w, int index) {
    return w ? w->instanceAt(index) : nullptr;
}
void setInstanceIn(World* w, int index, void* p) {
    if (w) w->setInstanceAt(index, p);
}
Component* componentInSlot(World* world, uint32_t slot, uint32_t generation) {
    return world ? world->componentInSlot(slot, generation) : nullptr;
}
}  // namespace detail

World* World::running() {
    return tRunning;
}

void World::makeRunning() {
    tRunning = this;
}

// A negative index is an unclaimed slot and is ignored. An index past the end grows the table with
// nulls, so index 70 in a 64-entry table makes it 71 long.
void World::setInstanceAt(int index, void* p) {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= instances_.size())
        instances_.resize(static_cast<size_t>(index) + 1, nullptr);
    instances_[static_cast<size_t>(index)] = p;
}

World::World(WorldConfig config)
    : config_(std::move(config)),
      assetsRoot_(config_.assetsDir.empty() ? defaultAssetsRoot() : config_.assetsDir),
      routines_(time_),
      input_(std::make_unique<Input>()),
      scenes_(std::make_unique<SceneManager>(*this)) {
    time_.fixedDeltaTime = config_.fixedDeltaTime;
    random_.reseed(config_.seed);
    instances_.assign(kInstanceSlots, nullptr);
    freeSlots_.reserve(kReservedFreeSlots);
    // The newest world becomes the running one on its thread as soon as it is built, before any
    // object can be created in it.
    makeRunning();
    // Room for a stage's starts (its objects and the copies its starts wake), so the frames
    // after a load queue them without allocating.
    startQueue_.reserve(4096);
    startLater_.reserve(4096);
}

World::~World() {
    // The objects' last hooks run as this world's; then the world that ran before (if another)
    // runs again.
    World* before = tRunning;
    makeRunning();
    // Objects go first, while the systems they talk to in onDestroy still exist; then templates.
    routines_.stopEverything();
    std::vector<GameObject*> all;
    for (auto& o : objects_) all.push_back(o.get());
    std::vector<Component*> none;
    // All objects are marked before the first hook, so a hook that calls destroy() on one returns
    // at once instead of queueing it for a frame that will not come. Then every onDisable runs
    // before the first onDestroy, as in destroyNow().
    for (GameObject* o : all) o->destroyed_ = true;
    for (GameObject* o : all)
        for (auto& c : o->components_)
            if (c->enableNotified_) {
                c->enableNotified_ = false;
                c->onDisable();
            }
    for (GameObject* o : all)
        for (auto& c : o->components_)
            if (c->awoken_) c->onDestroy();
    roots_.clear();
    order_.clear();
    objects_.clear();
    for (ComponentSlot& slot : componentSlots_) slot.component = nullptr;  // handles read null
    assets_.reset();  // the cached assets go before the templates they were copied from
    templates_.clear();
    systems_.clear();
    // If this world was itself the running one there is nothing to go back to, and leaving the
    // pointer would name a dead world.
    tRunning = before == this ? nullptr : before;
}

// Creation -------------------------------------------------------------------------------------

GameObject& World::createObject(std::string name, Transform* parent) {
    // The object has no components yet, so there is nothing to wake. Allowing awake here only
    // means that components attached from now on wake at once, unless the parent is a template,
    // whose flag the child takes over.
    GameObject& o = createDormant(std::move(name), parent ? &parent->gameObject() : nullptr, false);
    o.awakeAllowed_ = true;
    return o;
}

// Builds an object whose components stay silent until wake() is called on it or an ancestor, so a
// file or a copy can be completed before any hook sees it. A child of a template is a template
// whatever `isTemplate` says. Template roots are kept out of `roots_`, so look-ups, walks and
// scene unloads never meet them. The parent links are set directly, with no position to preserve.
GameObject& World::createDormant(std::string name, GameObject* parent, bool isTemplate) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& o = *owned;
    o.template_ = isTemplate || (parent && parent->template_);
    o.awakeAllowed_ = false;
    if (o.template_)
        templates_.push_back(std::move(owned));
    else
        objects_.push_back(std::move(owned));
    if (parent) {
        o.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&o.transform_);
    } else if (!o.template_) {
        roots_.push_back(&o);
    }
    return o;
}

Component* World::attachComponent(GameObject& o, std::unique_ptr<Component> c,
                                  const TypeInfo& type) {
    c->gameObject_ = &o;
    c->type_ = &type;
    Component* raw = c.get();
    // A place in the handle table: a freed one (its generation moved on) or a new one.
    uint32_t slot = 0;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        // Entry 0 is a filler: an empty Handle holds slot 0 and retireSlot() reads 0 as "no slot".
        // The first component of a world therefore gets slot 1.
        if (componentSlots_.empty()) componentSlots_.emplace_back();
        slot = static_cast<uint32_t>(componentSlots_.size());
        componentSlots_.emplace_back();
    }
    componentSlots_[slot].component = raw;
    raw->slot_ = slot;
    raw->generation_ = componentSlots_[slot].generation;
    // The object takes ownership before any hook runs, so prepare() and awake() can already find
    // the component through getComponent(). Template components stay out of `order_`, which is
    // what keeps them from being updated.
    o.components_.push_back(std::move(c));
    if (!o.template_) order_.push_back(raw);
    // A dormant object skips this and gets both steps from wake() later. On an object that is
    // allowed to wake but inactive, prepare() still runs now, and awake() waits for activation.
    if (o.awakeAllowed_ && !o.template_) {
        raw->prepared_ = true;
        raw->prepare();
        if (o.activeInHierarchy()) wakeComponent(*raw);
    }
    return raw;
}

// Brings a component as far as its state allows, and may be called again at any time: awake() runs
// once in its life, onEnable() once per enabling, and start() is only queued. Each flag is set
// before its hook, so a hook that leads back here does not run twice.
void World::wakeComponent(Component& c) {
    if (c.destroyed_) return;
    makeRunning();
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
    }
    // Everything is tested again because awake() may have disabled or destroyed the component or
    // switched its object off.
    if (c.enabled_ && !c.enableNotified_ && c.gameObject_->activeInHierarchy() && !c.destroyed_) {
        c.enableNotified_ = true;
        c.onEnable();
    }
    // `pendingStart_` keeps a component that is switched off and on before its first start from
    // being queued twice. A disabled one is not queued; setComponentEnabled() comes back here when
    // it is enabled.
    if (!c.started_ && !c.pendingStart_ && c.enabled_) {
        c.pendingStart_ = true;
        startQueue_.push_back(&c);
    }
}

void World::wake(GameObject& root) {
    makeRunning();
    std::vector<GameObject*> tree;
    collectTree(root, tree);
    // The whole tree is unlocked and prepared before the first awake(), so an awake() may rely on
    // any component of the tree having had its prepare(). Inactive objects are prepared too; they
    // wake when something activates them.
    for (GameObject* o : tree) {
        o->awakeAllowed_ = true;
        if (o->template_) continue;
        for (auto& c : o->components_)
            if (!c->prepared_) {
                c->prepared_ = true;
                c->prepare();
            }
    }
    if (!root.template_ && root.activeInHierarchy()) activateTree(root);
}

void World::collectTree(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (Transform* c : o.transform_.children_) collectTree(c->gameObject(), out);
}

// Wakes parents before children and a component before those added after it. Loops go by index and
// re-read the size, since a hook may add components or children and so move the vectors' storage.
void World::activateTree(GameObject& o) {
    if (o.template_ || !o.awakeAllowed_ || o.destroyed_) return;
    for (size_t i = 0; i < o.components_.size(); ++i) {
        if (!o.activeInHierarchy()) return;  // a hook deactivated it
        wakeComponent(*o.components_[i]);
    }
    // Children by index: a hook may add children.
    for (size_t i = 0; i < o.transform_.children_.size(); ++i) {
        GameObject& ch = o.transform_.children_[i]->gameObject();
        if (ch.active_ && o.activeInHierarchy()) activateTree(ch);
    }
}

// Only components that were told onEnable() hear onDisable(), so the two stay paired. Children
// that are off themselves are skipped, because they were already inactive in the hierarchy and had
// their hooks then.
void World::deactivateTree(GameObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.enableNotified_) {
            c.enableNotified_ = false;
            c.onDisable();
        }
    }
    routines_.stopAll(&o);
    for (size_t i = 0; i < o.transform_.children_.size(); ++i) {
        GameObject& ch = o.transform_.children_[i]->gameObject();
        if (ch.active_) deactivateTree(ch);
    }
}

void World::setObjectActive(GameObject& o, bool active) {
    if (o.active_ == active) return;
    makeRunning();
    // Hooks follow the effective state, not the flag. Switching a child on under an inactive
    // parent gives was = false and now = false, so only the flag changes, and the child wakes when
    // activateTree() reaches it from the parent. Templates and dormant objects just record the
    // flag.
    const bool was = o.activeInHierarchy();
    o.active_ = active;
    if (o.template_ || !o.awakeAllowed_) return;
    const bool now = o.activeInHierarchy();
    if (!was && now)
        activateTree(o);
    else if (was && !now)
        deactivateTree(o);
}

void World::setComponentEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    GameObject& o = *c.gameObject_;
    // On an inactive, dormant or template object only the flag is stored; wakeComponent() reads it
    // when the object wakes.
    if (o.template_ || !o.awakeAllowed_ || !o.activeInHierarchy()) return;
    makeRunning();
    if (enabled) {
        wakeComponent(c);
    } else if (c.enableNotified_) {
        c.enableNotified_ = false;
        c.onDisable();
    }
}

// Keeps `roots_` equal to the objects without a parent. The search first makes repeated calls
// harmless: an object already listed is not added again, and a new root goes to the end.
void World::onParentChanged(GameObject& o) {
    if (o.template_) return;
    auto it = std::find(roots_.begin(), roots_.end(), &o);
    if (o.transform_.parent_ == nullptr) {
        if (it == roots_.end()) roots_.push_back(&o);
    } else if (it != roots_.end()) {
        roots_.erase(it);
    }
}

void World::reportUnregistered(const char* cppName) {
    log::error(std::string("component type not registered: ") + cppName);
}

// Copies --------------------------------------------------------------------------------------

namespace {
// First pass of a copy: clones objects, fields and components depth first and notes which copy
// stands for which original. References cannot be redirected here, since one may point to an
// object further down that has no copy yet. The new objects are dormant, so setting flags and
// attaching components runs no wake hooks.
void copyTree(World& w, const GameObject& src, GameObject* parent, bool asTemplate, RefMap& map,
              std::vector<std::pair<const Component*, Component*>>& pairs) {
    GameObject& dst = w.createDormant(src.name(), parent, asTemplate);
    dst.setTag(src.tag());
    dst.setLayer(src.layer());
    dst.setActive(src.activeSelf());
    Transform& t = dst.transform();
    t.setLocalPosition(src.transform().localPosition());
    t.setLocalEulerAngles(src.transform().localEulerAngles());
    t.setLocalScale(src.transform().localScale());
    map.objects[&src] = &dst;
    for (const auto& c : src.components()) {
        const TypeInfo& type = c->type();
        // A type without a factory cannot be copied; its component is left out of both the map and
        // the pairs.
        if (!type.create) continue;
        std::unique_ptr<Component> copy = type.create();
        type.forEachField([&](const FieldInfo& f) { f.copy(c.get(), copy.get()); });
        copy->setEnabled(c->enabled());
        Component* raw = w.attachComponent(dst, std::move(copy), type);
        map.components[c.get()] = raw;
        pairs.emplace_back(c.get(), raw);
    }
    for (const Transform* ch : src.transform().children())
        copyTree(w, ch->gameObject(), &dst, asTemplate, map, pairs);
}
}  // namespace

GameObject* World::copyDormant(const GameObject& original, Transform* parent, bool asTemplate) {
    RefMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    copyTree(*this, original, parent ? &parent->gameObject() : nullptr, asTemplate, map, pairs);
    // Second pass, with the map complete: each copy's reference fields are redirected, then its
    // onCopied() runs. Both happen pair by pair, so onCopied() sees its own fields remapped, but
    // components later in the tree have not had theirs done yet.
    for (auto& pair : pairs) {
        Component* dst = pair.second;  // named, not bound: clang 14 cannot capture a binding
        dst->type().forEachField([&](const FieldInfo& f) {
            if (f.remap) f.remap(dst, map);
        });
        dst->onCopied(*pair.first);
    }
    return map.objects[&original];
}

GameObject* World::instantiate(const GameObject& original, Transform* parent) {
    GameObject* copy = copyDormant(original, parent, false);
    wake(*copy);
    return copy;
}

GameObject* World::instantiate(const GameObject& original, Vec3 position, Transform* parent) {
    GameObject* copy = copyDormant(original, parent, false);
    // Placed before waking, so awake() and onEnable() already see the final position.
    copy->transform().setPosition(position);
    wake(*copy);
    return copy;
}

// Destruction ---------------------------------------------------------------------------------

void World::retireSlot(Component& c) {
    if (c.slot_ == 0 || c.slot_ >= componentSlots_.size()) return;
    ComponentSlot& s = componentSlots_[c.slot_];
    if (s.component != &c) return;
    s.component = nullptr;
    ++s.generation;  // every handle to it reads null from now on
    freeSlots_.push_back(c.slot_);
    c.slot_ = 0;
}

// Marks and queues only; memory and hooks are left to processDestroys(), so pointers to the object
// stay usable for the rest of the frame. Children are not marked until destroyNow() collects them.
// The early return keeps an object from being queued twice.
void World::destroy(GameObject& o) {
    if (o.template_) {
        log::warning("destroy of a template object '" + o.name() + "' ignored");
        return;
    }
    if (o.destroyed_) return;
    o.destroyed_ = true;
    destroyQueue_.push_back(&o);
}

void World::destroy(Component& c) {
    if (c.destroyed_) return;
    c.destroyed_ = true;
    componentDestroyQueue_.push_back(&c);
}

// Frees a tree at once and without hooks, which suits objects that never woke: templates, and the
// dormant roots of a scene file that failed to load. The tree is sorted because systems search the
// list they get in objectsGone(), as the object pool does with a binary search.
void World::destroyTemplate(GameObject& root) {
    std::vector<GameObject*> tree;
    collectTree(root, tree);
    std::sort(tree.begin(), tree.end());
    for (auto& s : systems_) s->objectsGone(tree);
    if (root.transform_.parent_) {
        auto& sib = root.transform_.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &root.transform_), sib.end());
    }
    auto gone = [&](const std::unique_ptr<GameObject>& p) {
        return std::find(tree.begin(), tree.end(), p.get()) != tree.end();
    };
    for (GameObject* o : tree)
        for (auto& c : o->components_) retireSlot(*c);
    if (!root.template_) {
        // Entries are nulled rather than erased, so the index loops in step() keep their place if
        // this happens during one. The next destroyNow() drops the nulls.
        for (GameObject* o : tree)
            for (auto& c : o->components_)
                std::replace(order_.begin(), order_.end(), c.get(),
                             static_cast<Component*>(nullptr));
        roots_.erase(std::remove(roots_.begin(), roots_.end(), &root), roots_.end());
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(), gone), objects_.end());
    } else {
        templates_.erase(std::remove_if(templates_.begin(), templates_.end(), gone),
                         templates_.end());
    }
}

void World::keepAcrossLoads(GameObject& o) {
    // The flag goes on the root because unloadScene() and steps() look at roots only; the whole
    // tree under it is kept as well.
    GameObject* root = &o;
    while (root->parent()) root = root->parent();
    if (root != &o)
        log::warning("kept across loads: '" + o.name() + "' is not a root; keeping its root");
    root->keep_ = true;
}

void World::destroyNow(std::vector<GameObject*>& objects, std::vector<Component*>& components) {
    std::vector<GameObject*> all;
    // An object may be queued along with its own ancestor and so be collected twice. Sorting and
    // removing duplicates gives it one set of hooks, and the sorted list is also what
    // objectsGone() expects.
    for (GameObject* o : objects) collectTree(*o, all);
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    for (GameObject* o : all) o->destroyed_ = true;
    for (GameObject* o : all) {
        for (auto& c : o->components_) {
            c->destroyed_ = true;
            components.push_back(c.get());
        }
        routines_.stopAll(o);
        routines_.cancelInvokes(o);
    }
    std::sort(components.begin(), components.end());
    components.erase(std::unique(components.begin(), components.end()), components.end());
    // Hooks in creation order so that managers see their dependants go in a stable order.
    std::vector<Component*> ordered;
    for (Component* c : order_)
        if (c && std::binary_search(components.begin(), components.end(), c)) ordered.push_back(c);
    // All onDisable() calls come before any onDestroy(), so a component being disabled can still
    // use others of the same batch that have not been torn down. onDestroy() goes only to
    // components that had awake().
    for (Component* c : ordered)
        if (c->enableNotified_) {
            c->enableNotified_ = false;
            c->onDisable();
        }
    for (Component* c : ordered) {
        routines_.stopAll(c);
        routines_.cancelInvoke(c, {});
        if (c->awoken_) c->onDestroy();
    }
    // Slots are retired after the hooks, so handles still resolve inside onDestroy(), and before
    // the systems are told, so theirs read null from there on.
    for (Component* c : components) retireSlot(*c);

    for (auto& s : systems_) s->objectsGone(all);

    // References held by the survivors become null, as the editor's fields do.
    RefMap gone;
    // Mapping each departing object and component to null lets the remap used for copying clear
    // references as well. It runs while the targets are still allocated.
    for (GameObject* o : all) gone.objects[o] = nullptr;
    for (Component* c : components) gone.components[c] = nullptr;
    for (Component* c : order_) {
        if (!c || c->destroyed_) continue;
        c->type().forEachField([&](const FieldInfo& f) {
            if (f.remap) f.remap(c, gone);
        });
    }

    for (Component*& c : order_)
        if (c && c->destroyed_) c = nullptr;
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(),
                                     [](Component* c) { return c->destroyed_; }),
                      startQueue_.end());
    order_.erase(std::remove(order_.begin(), order_.end(), nullptr), order_.end());

    // Lone components first (their objects stay).
    for (Component* c : components) {
        GameObject& o = *c->gameObject_;
        if (o.destroyed_) continue;
        auto& v = o.components_;
        v.erase(std::remove_if(v.begin(), v.end(),
                               [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                v.end());
    }
    for (GameObject* o : all) {
        if (Transform* p = o->transform_.parent_) {
            if (!p->gameObject().destroyed_) {
                auto& sib = p->children_;
                sib.erase(std::remove(sib.begin(), sib.end(), &o->transform_), sib.end());
            }
        }
    }
    roots_.erase(
        std::remove_if(roots_.begin(), roots_.end(), [](GameObject* o) { return o->destroyed_; }),
        roots_.end());
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(),
                       [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; }),
        objects_.end());
}

void World::processDestroys() {
    // Hooks may destroy more; repeat until nothing is left.
    for (int guard = 0; guard < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty());
         ++guard) {
        std::vector<GameObject*> objs;
        std::vector<Component*> comps;
        objs.swap(destroyQueue_);
        comps.swap(componentDestroyQueue_);
        destroyNow(objs, comps);
    }
}

// Look-ups ------------------------------------------------------------------------------------

GameObject* World::findObject(std::string_view path) const {
    // "@HUD/Timer" and "/HUD/Timer" both become "HUD/Timer": "HUD" is matched against the roots
    // and "Timer" is looked up below. If one root named "HUD" has no such child, the next root of
    // that name is tried. Inactive objects are found too, unlike in the tag searches.
    if (!path.empty() && path.front() == '@') path.remove_prefix(1);
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : roots_) {
        if (r->destroyed_ || r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        if (GameObject* o = r->findChild(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

// Returns the first match in creation order, among objects active in the hierarchy.
GameObject* World::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->tag() == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

void World::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
}

// Visits parents before children, inactive objects included, templates not. `fn` must not add or
// remove roots, or children of an object whose children are being walked, since both loops iterate
// over the live vectors.
void World::forEachObject(const std::function<void(GameObject&)>& fn) const {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        fn(o);
        for (Transform* c : o.transform().children()) walk(c->gameObject());
    };
    for (GameObject* r : roots_) walk(*r);
}

// Frame ---------------------------------------------------------------------------------------

void World::runStarts() {
    // The count is fixed here, so a component queued by a start() of this pass waits for the next
    // frame.
    const size_t n = startQueue_.size();
    // Reused: components that wait inactive (templates in a hidden container) stay queued
    // for many frames, and must not cost an allocation every one of them.
    std::vector<Component*>& later = startLater_;
    later.clear();
    for (size_t i = 0; i < n; ++i) {
        Component* c = startQueue_[i];
        if (c->destroyed_ || c->started_) continue;
        // An object destroyed before its first frame (a duplicate that removed itself when it
        // woke) goes without ever starting.
        bool doomed = false;
        for (const GameObject* o = &c->gameObject(); o && !doomed; o = o->parent())
            doomed = o->isDestroyed();
        if (doomed) continue;
        if (c->isActiveAndEnabled()) {
            c->started_ = true;
            c->pendingStart_ = false;
            c->start();
        } else {
            later.push_back(c);
        }
    }
    // Keep components that are not active yet, and those queued by the start() calls.
    startQueue_.erase(
        startQueue_.begin(),
        startQueue_.begin() + static_cast<std::ptrdiff_t>(std::min(n, startQueue_.size())));
    // Those that waited go in front and keep their order. With A, B, C queued, B inactive and A's
    // start() queueing D, the queue ends as B, D. `pendingStart_` stays set on B, so waking it
    // does not queue it again.
    startQueue_.insert(startQueue_.begin(), later.begin(), later.end());
}

// During a pause only components under a root kept across loads go on running.
bool World::steps(const Component& c) const {
    if (!time_.paused) return true;
    const GameObject* root = c.gameObject_;
    while (root->parent()) root = root->parent();
    return root->keptAcrossLoads();
}

void World::applicationQuit() {
    // A copy: a hook may create or destroy components.
    const std::vector<Component*> live = order_;
    for (Component* c : live)
        if (c && !c->destroyed_ && c->awoken_) c->onApplicationQuit();
}

void World::step(float dt) {
    // Every hook of this frame reads this world's instances; nothing in it may switch worlds.
    makeRunning();
    // A pause starts and ends between frames, never inside one.
    time_.paused = pauseRequested_;
    const bool paused = time_.paused;
    // The first frame leaves the clocks and the frame count at their starting values, though its
    // dt still counts as the frame's delta and feeds the fixed steps.
    if (!firstFrame_) {
        ++time_.frameCount;
        time_.realTime += dt;
        if (!paused) {
            time_.time += dt;
            time_.timeSinceLevelLoad += dt;
        }
    }
    firstFrame_ = false;
    time_.deltaTime = dt;
    time_.frameDeltaTime = dt;

    // 1. Input.
    if (onPollInput) onPollInput();
    input_->beginFrame(time_.frameCount);
    for (auto& s : systems_)
        if (steps(*s)) s->beginFrame();

    // 2. Start.
    runStarts();

    // 3. Fixed steps (none while paused: the leftover time waits for the next frame that runs).
    const double fixed = time_.fixedDeltaTime;
    if (!paused) {
        fixedAccumulator_ += dt;
        // With a step of 0.02 and a dt of 0.05 two steps run and 0.01 is left, giving a
        // stepFraction of 0.5. The small tolerance lets a step run when rounding leaves the sum a
        // hair short; the remainder can then dip below zero, which the clamp after the loop
        // undoes.
        while (fixedAccumulator_ + 1e-7 >= fixed) {
            fixedAccumulator_ -= fixed;
            // Code in fixedUpdate() reads the fixed step as deltaTime; the frame's own dt stays in
            // frameDeltaTime and is put back after the loop.
            time_.deltaTime = time_.fixedDeltaTime;
            // Components added during the pass join from the next one. Indexing survives `order_`
            // growing, and the null test covers entries cleared by destroyTemplate().
            const size_t n = order_.size();
            for (size_t i = 0; i < n; ++i) {
                Component* c = order_[i];
                if (c && c->started_ && !c->destroyed_ && c->isActiveAndEnabled()) c->fixedUpdate();
            }
            for (auto& s : systems_) s->fixedStep(time_.fixedDeltaTime);
        }
        if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
        time_.stepFraction =
            static_cast<float>(std::min(1.0, fixed > 0 ? fixedAccumulator_ / fixed : 0.0));
        time_.deltaTime = dt;
    }

    // 4. Service callbacks.
    for (auto& s : systems_)
        if (steps(*s)) s->deliverCallbacks();

    // 5. Update.
    {
        const size_t n = order_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = order_[i];
            if (c && c->started_ && !c->destroyed_ && c->isActiveAndEnabled() && steps(*c))
                c->update();
        }
    }

    // 6. Routines and delayed calls (they wait in game time, which a pause stops).
    if (!paused) routines_.tick();

    // 7. Animation.
    for (auto& s : systems_)
        if (steps(*s)) s->animate(dt);

    // 8. Late update, cameras.
    {
        const size_t n = order_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = order_[i];
            if (c && c->started_ && !c->destroyed_ && c->isActiveAndEnabled() && steps(*c))
                c->lateUpdate();
        }
    }
    for (auto& s : systems_)
        if (steps(*s)) s->lateUpdate();

    // 9. Render.
    for (auto& s : systems_) s->render();

    // 10. End of frame: destroys, then a requested scene load.
    processDestroys();
    // Runs after the destroys, so the old scene's queued objects have had their hooks before the
    // rest is unloaded, and before endFrame(), which therefore sees the new scene.
    scenes_->processRequest();
    for (auto& s : systems_) s->endFrame();
    assert(tRunning == this && "a hook of this frame ran another world");
}

// `spare` names the roots of the incoming scene: they are built before the old one goes and
// already stand in `roots_`, so without it they would be destroyed too. Roots kept across loads
// stay as well.
void World::unloadScene(const std::vector<GameObject*>& spare) {
    for (auto& s : systems_) s->sceneUnloading();
    std::vector<GameObject*> doomed;
    for (GameObject* r : roots_)
        if (!r->keep_ && !r->destroyed_ && std::find(spare.begin(), spare.end(), r) == spare.end())
            doomed.push_back(r);
    for (GameObject* o : doomed) o->destroyed_ = true;
    std::vector<Component*> none;
    destroyNow(doomed, none);
    processDestroys();
}

bool World::loadSceneNow(const std::string& name, int buildIndex) {
    // Read the whole file and build it dormant before anything of the current scene goes, so a
    // bad file leaves the running scene as it was.
    makeRunning();
    std::string error;
    std::vector<GameObject*> built;
    if (!sceneReader_) error = "scene '" + name + "': this world reads no scene files";
    if (!sceneReader_ || !sceneReader_(*this, name, built, error)) {
        // A reader that fails midway may leave finished roots behind; they are dormant, so they
        // are removed without hooks.
        for (GameObject* o : built) destroyTemplate(*o);
        log::error(error);
        return false;
    }
    unloadScene(built);
    time_.timeSinceLevelLoad = 0;
    // A scene's run must not depend on the moment it was entered: its physics steps start afresh.
    fixedAccumulator_ = 0;
    scenes_->setActive(name, buildIndex);
    // The new objects wake only after the old scene is gone and the active scene name is set, so
    // their awake() finds neither the old objects nor the old name. Systems hear sceneLoaded()
    // after that; start() waits for a runStarts() pass.
    for (GameObject* o : built) wake(*o);
    for (auto& s : systems_) s->sceneLoaded();
    return true;
}

}  // namespace vesper
