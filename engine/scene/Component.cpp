/*
 * Routes a component's requests through its owning object to the world, whose scheduler holds
 * routines and delayed calls together with their owner. Named operations and routines are looked
 * up in the component's type info; when that is null, nothing is found. The rest turns object and
 * component references into "@path" text and back. Reading has two stages: a load only queues the
 * look-up, and LoadContext runs it later.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace vesper {

Transform& Component::transform() const {
    return gameObject_->transform();
}
World& Component::world() const {
    return gameObject_->world();
}
const Time& Component::time() const {
    return gameObject_->world().time();
}

void Component::setEnabled(bool enabled) {
    // Without an object there is no world to tell, so only the flag is stored.
    if (!gameObject_) {
        enabled_ = enabled;
        return;
    }
    world().setComponentEnabled(*this, enabled);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}

RoutineId Component::startRoutine(std::string_view name) {
    const RoutineInfo* r = type_ ? type_->routine(name) : nullptr;
    if (!r) {
        log::warning("no routine '" + std::string(name) + "' on " +
                     (type_ ? type_->name : std::string("component")) + " of '" +
                     gameObject_->path() + "'");
        return 0;
    }
    return startRoutine(r->make(*this));
}

RoutineId Component::startRoutine(Routine routine) {
    // Named starts come through here too, so they share this check. 0 is also what the scheduler
    // returns for a routine that finished in its first step.
    if (!gameObject_->activeInHierarchy()) {
        log::warning("routine not started: '" + gameObject_->path() + "' is inactive");
        return 0;
    }
    return world().routines().start(std::move(routine), this, &gameObject());
}

void Component::stopRoutine(RoutineId id) {
    world().routines().stop(id);
}
void Component::stopAllRoutines() {
    world().routines().stopAll(this);
}

void Component::invoke(std::string_view name, float delay) {
    const OperationInfo* op = type_ ? type_->operation(name) : nullptr;
    // A delayed call carries no argument, so an operation that takes one is refused here, with the
    // same warning as an unknown name.
    if (!op || op->arg != ArgKind::None) {
        log::warning("no operation '" + std::string(name) + "' to call on '" + gameObject_->path() +
                     "'");
        return;
    }
    world().routines().invoke(this, &gameObject(), op, delay);
}

void Component::cancelInvoke(std::string_view name) {
    world().routines().cancelInvoke(this, std::string(name));
}

bool Component::isInvoking(std::string_view name) const {
    return world().routines().isInvoking(this, std::string(name));
}

bool Component::call(std::string_view name, const OpArg& arg) {
    const OperationInfo* op = type_ ? type_->operation(name) : nullptr;
    if (!op) return false;
    op->call(*this, arg);
    return true;
}

namespace detail {

std::string objectRefPath(const GameObject* o) {
    return "@" + o->path();
}

std::string componentRefPath(const Component* c) {
    return "@" + c->gameObject().path() + ":" + c->type().name;
}

bool splitRef(std::string_view ref, std::string& path, std::string& typeName) {
    if (ref.empty() || ref.front() != '@') return false;
    ref.remove_prefix(1);
    // The last colon splits, so "@A:B/C:Text" gives path "A:B/C" and type "Text"; with no colon
    // the type comes back empty.
    const size_t colon = ref.rfind(':');
    if (colon == std::string_view::npos) {
        path = std::string(ref);
        typeName.clear();
    } else {
        path = std::string(ref.substr(0, colon));
        typeName = std::string(ref.substr(colon + 1));
    }
    return true;
}

Component* findComponentMatching(GameObject& o, bool (*match)(const Component*)) {
    for (const auto& c : o.components())
        if (!c->isDestroyed() && match(c.get())) return c.get();
    return nullptr;
}

// Walks up the base types, so a base type's name also finds a component derived from it.
Component* findComponentByTypeName(GameObject& o, std::string_view typeName) {
    for (const auto& c : o.components())
        for (const TypeInfo* t = &c->type(); t; t = t->base)
            if (t->name == typeName) return c.get();
    return nullptr;
}

}  // namespace detail

bool FieldTraits<GameObject*>::load(GameObject*& out, const Json& v, LoadContext& ctx,
                                    std::string& err) {
    if (v.is_null()) {
        out = nullptr;
        return true;
    }
    std::string path, typeName;
    if (!v.is_string() || !detail::splitRef(v.get<std::string>(), path, typeName) ||
        !typeName.empty()) {
        err = "expected an object reference \"@Object/Path\", got " + detail::describe(v);
        return false;
    }
    // The target may not be built yet, so the look-up waits in the queue. It keeps the addresses
    // of the field and the context, and both must stay in place until resolvePending runs; until
    // then the field holds its old value.
    GameObject** slot = &out;
    LoadContext* c = &ctx;
    ctx.pending.push_back([slot, c, path](std::string& e) {
        GameObject* o = c->resolveObject(path);
        if (!o) {
            e = "no object '" + path + "' for a reference";
            return false;
        }
        *slot = o;
        return true;
    });
    return true;
}

}  // namespace vesper
