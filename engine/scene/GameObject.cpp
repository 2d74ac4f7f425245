/*
 * Implements an object's own state and its walks along the transform tree, which holds the parent
 * links. Changes that may call hooks, such as activation and attaching a component, go to the
 * world instead of being made here.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/Log.h"

namespace vesper {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), id_(world.nextObjectId()), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    // A layer number selects a bit in 32-bit masks. Masking wraps a bad number into range, so 33
    // becomes 1 and -1 becomes 31.
    if (layer < 0 || layer > 31) {
        log::warning("layer " + std::to_string(layer) + " of '" + name_ + "' is outside 0..31");
        layer &= 31;
    }
    layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
    if (template_) return false;
    // One inactive ancestor is enough: with HUD off, HUD/Timer is inactive even if its own flag is
    // on.
    for (const GameObject* o = this; o; o = o->parent())
        if (!o->active_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    world_->setObjectActive(*this, active);
}

GameObject* GameObject::parent() const {
    return transform_.parent() ? &transform_.parent()->gameObject() : nullptr;
}

GameObject* GameObject::findChild(std::string_view path) const {
    Transform* t = transform_.find(path);
    return t && t != &transform_ ? &t->gameObject() : nullptr;
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* o = parent(); o; o = o->parent()) p = o->name_ + "/" + p;
    return p;
}

Component* GameObject::addComponent(const TypeInfo& type) {
    if (!type.create) {
        log::error("component type '" + type.name + "' cannot be created");
        return nullptr;
    }
    return world_->attachComponent(*this, type.create(), type);
}

Component* GameObject::getComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (!c->destroyed_ && c->type().isA(type)) return c.get();
    return nullptr;
}

}  // namespace vesper
