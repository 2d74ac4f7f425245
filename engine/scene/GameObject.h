#pragma once
// A scene object: name, tag, layer, active flag, transform and components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace vesper {

class World;

class GameObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return *world_; }
    uint32_t id() const { return id_; }

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    /// Activating wakes components that never woke (awake, onEnable) and re-enables the rest;
    /// deactivating calls onDisable and stops the object's routines.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const;
    /// Child by name or "A/B" path.
    GameObject* findChild(std::string_view path) const;
    /// Path from the scene root: "HUD/Timer".
    std::string path() const;

    /// Adds a component; on an active object it wakes at once.
    template <class T>
    T* addComponent();
    Component* addComponent(const TypeInfo& type);
    template <class T>
    T* getComponent() const;
    Component* getComponent(const TypeInfo& type) const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    template <class T>
    void getComponents(std::vector<T*>& out) const;
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool isDestroyed() const { return destroyed_; }
    /// Templates (prefab contents) never wake and are not part of any scene.
    bool isTemplate() const { return template_; }
    bool keptAcrossLoads() const { return keep_; }

private:
    friend class World;
    friend class Component;
    World* world_;
    uint32_t id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool destroyed_ = false;  ///< destroy requested; removed at the end of the frame
    bool template_ = false;
    bool keep_ = false;         ///< survives scene loads
    bool awakeAllowed_ = true;  ///< false while a file is still being built
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Templates --------------------------------------------------------------------------------------

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (!c->destroyed_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy() && !template_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const Transform* ch : transform_.children())
        if (T* t = ch->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent())
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
void GameObject::getComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (!c->destroyed_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T>
void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy() && !template_) return;
    getComponents(out);
    for (const Transform* ch : transform_.children())
        ch->gameObject().getComponentsInChildren(out, includeInactive);
}

template <class T>
T* Component::getComponent() const {
    return gameObject_->getComponent<T>();
}

template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return gameObject_->getComponentInChildren<T>(includeInactive);
}


}  // namespace vesper

#include "engine/scene/World.h"

template <class T>
T* vesper::GameObject::addComponent() {
    const TypeInfo* type = world_->types().template find<T>();
    if (!type) {
        world_->reportUnregistered(typeid(T).name());
        return nullptr;
    }
    return static_cast<T*>(addComponent(*type));
}
