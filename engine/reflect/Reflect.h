#pragma once
// One registry of component types: for each, its name, its editor fields (name -> member), its
// bindable operations (name -> member function taking nothing, an int, a float, a bool or a text)
// and its named routines. The scene loader, UI bindings, animation events and the state dump all use it.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace vesper {

class Component;
class GameObject;
class World;
class Routine;
using Json = nlohmann::ordered_json;

/// Where a field value comes from while a file is read (engine/scene/LoadContext.h).
struct LoadContext;

/// Old object -> new object, used when copying templates (references inside the copy move to the
/// copy) and when destroying (references to destroyed objects become null).
struct RefMap {
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;
    bool empty() const { return objects.empty() && components.empty(); }
    GameObject* map(GameObject* o) const {
        auto it = objects.find(o);
        return it == objects.end() ? o : it->second;
    }
    Component* map(Component* c) const {
        auto it = components.find(c);
        return it == components.end() ? c : it->second;
    }
};

/// Type-erased access to one field of a component or record. `object` points at the owner.
struct FieldInfo {
    std::string name;
    std::function<Json(const void* object)> dump;
    std::function<bool(void* object, const Json& value, LoadContext& ctx, std::string& error)> load;
    std::function<void(const void* src, void* dst)> copy;
    std::function<void(void* object, const RefMap& map)> remap;  ///< null for plain values
};

enum class ArgKind { None, Int, Float, Bool, Text };

struct OpArg {
    ArgKind kind = ArgKind::None;
    int i = 0;
    float f = 0;
    bool b = false;
    std::string_view text;  ///< Text arguments (link texts of buttons); the caller owns the chars
    static OpArg none() { return {}; }
    static OpArg ofInt(int v) { return {ArgKind::Int, v, static_cast<float>(v), v != 0}; }
    static OpArg ofFloat(float v) { return {ArgKind::Float, static_cast<int>(v), v, v != 0}; }
    static OpArg ofBool(bool v) { return {ArgKind::Bool, v ? 1 : 0, v ? 1.0f : 0.0f, v}; }
    static OpArg ofText(std::string_view v) { return {ArgKind::Text, 0, 0, !v.empty(), v}; }
};

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> call;
};

struct RoutineInfo {
    std::string name;
    std::function<Routine(Component&)> make;
};

struct TypeInfo {
    std::string name;
    std::type_index cppType = typeid(void);
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<RoutineInfo> routines;

    /// Look-ups walk up to the base types.
    const FieldInfo* field(std::string_view n) const;
    const OperationInfo* operation(std::string_view n) const;
    const RoutineInfo* routine(std::string_view n) const;
    bool isA(const TypeInfo& other) const;
    /// Every field, base types' first.
    void forEachField(const std::function<void(const FieldInfo&)>& fn) const;
};

/// Conversion of one field type to and from scene data. Specialised for each supported type.
template <class T, class Enable = void>
struct FieldTraits;

template <class T>
concept Reflectable = requires {
    FieldTraits<T>::dump;
};

/// Records (plain structs) reflect their fields with `static void reflect(RecordFields<T>&)`.
template <class T>
class RecordFields {
public:
    template <class F, class C>
    RecordFields& field(const char* name, F C::*member);
    std::vector<FieldInfo> fields;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F, class C>
    TypeBuilder& field(const char* name, F C::*member);
    template <class C>
    TypeBuilder& op(const char* name, void (C::*fn)());
    template <class C>
    TypeBuilder& op(const char* name, void (C::*fn)(int));
    template <class C>
    TypeBuilder& op(const char* name, void (C::*fn)(float));
    template <class C>
    TypeBuilder& op(const char* name, void (C::*fn)(bool));
    template <class C>
    TypeBuilder& op(const char* name, void (C::*fn)(std::string_view));
    template <class C>
    TypeBuilder& routine(const char* name, Routine (C::*fn)());

private:
    TypeInfo& info_;
};

template <class T>
concept HasReflect = requires(TypeBuilder<T>& b) {
    T::reflect(b);
};

class TypeRegistry {
public:
    /// Registers component type T under `name`; its fields come from T::reflect, and those of
    /// `Base` (registered before) are inherited.
    template <class T, class Base = void>
    TypeInfo& add(std::string name);

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    template <class T>
    const TypeInfo* find() const {
        return find(std::type_index(typeid(T)));
    }
    const std::vector<std::unique_ptr<TypeInfo>>& all() const { return types_; }

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

namespace detail {
template <class Owner, class F, class C>
FieldInfo makeField(const char* name, F C::*member) {
    static_assert(std::is_base_of_v<C, Owner>, "field of another type");
    using Traits = FieldTraits<F>;
    FieldInfo f;
    f.name = name;
    f.dump = [member](const void* o) {
        return Traits::dump(static_cast<const Owner*>(o)->*member);
    };
    f.load = [member](void* o, const Json& v, LoadContext& ctx, std::string& err) {
        return Traits::load(static_cast<Owner*>(o)->*member, v, ctx, err);
    };
    f.copy = [member](const void* s, void* d) {
        static_cast<Owner*>(d)->*member = static_cast<const Owner*>(s)->*member;
    };
    if constexpr (requires(F & x, const RefMap& m) { Traits::remap(x, m); }) {
        f.remap = [member](void* o, const RefMap& m) {
            Traits::remap(static_cast<Owner*>(o)->*member, m);
        };
    }
    return f;
}
}  // namespace detail

template <class T>
template <class F, class C>
RecordFields<T>& RecordFields<T>::field(const char* name, F C::*member) {
    fields.push_back(detail::makeField<T>(name, member));
    return *this;
}

template <class T>
template <class F, class C>
TypeBuilder<T>& TypeBuilder<T>::field(const char* name, F C::*member) {
    info_.fields.push_back(detail::makeField<T>(name, member));
    return *this;
}

template <class T>
template <class C>
TypeBuilder<T>& TypeBuilder<T>::op(const char* name, void (C::*fn)()) {
    info_.operations.push_back(
        {name, ArgKind::None, [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
}
template <class T>
template <class C>
TypeBuilder<T>& TypeBuilder<T>::op(const char* name, void (C::*fn)(int)) {
    info_.operations.push_back({name, ArgKind::Int, [fn](Component& c, const OpArg& a) {
                                    (static_cast<T&>(c).*fn)(a.i);
                                }});
    return *this;
}
template <class T>
template <class C>
TypeBuilder<T>& TypeBuilder<T>::op(const char* name, void (C::*fn)(float)) {
    info_.operations.push_back({name, ArgKind::Float, [fn](Component& c, const OpArg& a) {
                                    (static_cast<T&>(c).*fn)(a.f);
                                }});
    return *this;
}
template <class T>
template <class C>
TypeBuilder<T>& TypeBuilder<T>::op(const char* name, void (C::*fn)(bool)) {
    info_.operations.push_back({name, ArgKind::Bool, [fn](Component& c, const OpArg& a) {
                                    (static_cast<T&>(c).*fn)(a.b);
                                }});
    return *this;
}
template <class T>
template <class C>
TypeBuilder<T>& TypeBuilder<T>::op(const char* name, void (C::*fn)(std::string_view)) {
    info_.operations.push_back({name, ArgKind::Text, [fn](Component& c, const OpArg& a) {
                                    (static_cast<T&>(c).*fn)(a.text);
                                }});
    return *this;
}
template <class T>
template <class C>
TypeBuilder<T>& TypeBuilder<T>::routine(const char* name, Routine (C::*fn)()) {
    info_.routines.push_back({name, [fn](Component& c) { return (static_cast<T&>(c).*fn)(); }});
    return *this;
}

template <class T, class Base>
TypeInfo& TypeRegistry::add(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cppType = std::type_index(typeid(T));
    if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, T>);
        info->base = find<Base>();
    }
    if constexpr (!std::is_abstract_v<T>)
        info->create = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (HasReflect<T>) {
        TypeBuilder<T> b(*info);
        T::reflect(b);
    }
    TypeInfo& ref = *info;
    byName_[name] = &ref;
    byType_[ref.cppType] = &ref;
    types_.push_back(std::move(info));
    return ref;
}

}  // namespace vesper
