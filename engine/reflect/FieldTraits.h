/*
 * Gives each supported field type a dump to JSON and a load from it, which makeField wraps into
 * the type-erased FieldInfo of components and records. A load returns false and fills err when the
 * JSON does not fit; lists and records call the traits of their parts and put the item number or
 * field name in front of the error. Single values leave the target untouched on failure, while
 * lists and records may be left partly loaded. Lists and records also pass remap down to the parts
 * that hold references.
 */
#pragma once
// Field conversions for plain values: bool, numbers, text, vectors, colours, enums, lists and
// records. Reference, layer-mask and asset fields are converted where those types live.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace vesper {

namespace detail {
std::string describe(const Json& v);  // short text of a JSON value for error messages
bool readFloats(const Json& v, float* out, int minCount, int maxCount);
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static Json dump(bool v) { return v; }
    static bool load(bool& out, const Json& v, LoadContext&, std::string& err) {
        if (v.is_boolean()) {
            out = v.get<bool>();
            return true;
        }
        if (v.is_number_integer() && (v.get<int64_t>() == 0 || v.get<int64_t>() == 1)) {
            out = v.get<int64_t>() == 1;  // Tiled writes some flags as 0/1
            return true;
        }
        err = "expected true or false, got " + detail::describe(v);
        return false;
    }
};

// is_integral also holds for bool, which is excluded here because it has its own rules above.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Json dump(T v) { return v; }
    static bool load(T& out, const Json& v, LoadContext&, std::string& err) {
        if (v.is_number_integer()) {
            out = static_cast<T>(v.get<int64_t>());
            return true;
        }
        // Accepts a number written with a decimal point if it survives the round trip through
        // int64_t: 3.0 loads as 3, while 3.5 becomes 3, differs from the original and is refused.
        if (v.is_number_float() &&
            v.get<double>() == static_cast<double>(static_cast<int64_t>(v.get<double>()))) {
            out = static_cast<T>(v.get<double>());
            return true;
        }
        err = "expected a whole number, got " + detail::describe(v);
        return false;
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static Json dump(T v) { return v; }
    static bool load(T& out, const Json& v, LoadContext&, std::string& err) {
        if (v.is_number()) {
            out = v.get<T>();
            return true;
        }
        err = "expected a number, got " + detail::describe(v);
        return false;
    }
};

// Enums are stored by their numeric value, not by name, so renumbering the enumerators changes
// what existing data means. Unlike the integer fields, a value written as 1.0 is refused.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static Json dump(T v) { return static_cast<int64_t>(v); }
    static bool load(T& out, const Json& v, LoadContext&, std::string& err) {
        if (v.is_number_integer()) {
            out = static_cast<T>(v.get<int64_t>());
            return true;
        }
        err = "expected a whole number, got " + detail::describe(v);
        return false;
    }
};

template <>
struct FieldTraits<std::string> {
    static Json dump(const std::string& v) { return v; }
    static bool load(std::string& out, const Json& v, LoadContext&, std::string& err) {
        if (v.is_string()) {
            out = v.get<std::string>();
            return true;
        }
        err = "expected a text, got " + detail::describe(v);
        return false;
    }
};

template <>
struct FieldTraits<Vec2> {
    static Json dump(Vec2 v) { return Json::array({v.x, v.y}); }
    static bool load(Vec2& out, const Json& v, LoadContext&, std::string& err) {
        float f[2];
        if (!detail::readFloats(v, f, 2, 2)) {
            err = "expected [x, y], got " + detail::describe(v);
            return false;
        }
        out = {f[0], f[1]};
        return true;
    }
};

template <>
struct FieldTraits<Vec3> {
    static Json dump(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
    static bool load(Vec3& out, const Json& v, LoadContext&, std::string& err) {
        // The zeros matter because two entries are enough: [4, 5] leaves f[2] alone and loads as
        // (4, 5, 0).
        float f[3] = {0, 0, 0};
        if (!detail::readFloats(v, f, 2, 3)) {
            err = "expected [x, y, z], got " + detail::describe(v);
            return false;
        }
        out = {f[0], f[1], f[2]};
        return true;
    }
};

/// Colours read as [r, g, b, a] (0..1) or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Color> {
    static Json dump(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
    static bool load(Color& out, const Json& v, LoadContext& ctx, std::string& err);
};

template <class T>
struct FieldTraits<std::vector<T>> {
    using Item = FieldTraits<T>;
    static Json dump(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& x : v) a.push_back(Item::dump(x));
        return a;
    }
    static bool load(std::vector<T>& out, const Json& v, LoadContext& ctx, std::string& err) {
        if (!v.is_array()) {
            err = "expected a list, got " + detail::describe(v);
            return false;
        }
        // The old items go first, so a loaded list replaces the previous one instead of merging
        // with it, and every item starts from its default value. If an item fails, those before it
        // stay loaded and those after it stay at their defaults.
        out.clear();
        out.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            if (!Item::load(out[i], v[i], ctx, err)) {
                // Prefixes build up from the inside out, so a bad number in a list of records
                // reads like "item 2: field 'x': expected a number, got ...".
                err = "item " + std::to_string(i) + ": " + err;
                return false;
            }
        }
        return true;
    }
    // Exists only when the item type has a remap of its own. makeField tests for this function, so
    // a list of plain values gets a null FieldInfo::remap and is skipped when references are
    // remapped.
    static void remap(std::vector<T>& v, const RefMap& m) requires
        requires(T& x, const RefMap& mm) {
        Item::remap(x, mm);
    }
    {
        for (auto& x : v) Item::remap(x, m);
    }
};

/// Records: plain structs with `static void reflect(RecordFields<T>&)`.
template <class T>
concept IsRecord = requires(RecordFields<T>& r) {
    T::reflect(r);
};

// Runs T::reflect once, on the first call, and keeps the result for the rest of the program. Dump,
// load and remap share this one table, and the returned reference stays valid.
template <class T>
const std::vector<FieldInfo>& recordFields() {
    static const std::vector<FieldInfo> fields = [] {
        RecordFields<T> r;
        T::reflect(r);
        return r.fields;
    }();
    return fields;
}

template <class T>
requires IsRecord<T>
struct FieldTraits<T> {
    static Json dump(const T& v) {
        Json o = Json::object();
        // Json is an ordered type, so the keys come out in the order in which reflect names the
        // fields.
        for (const auto& f : recordFields<T>()) o[f.name] = f.dump(&v);
        return o;
    }
    static bool load(T& out, const Json& v, LoadContext& ctx, std::string& err) {
        if (!v.is_object()) {
            err = "expected an object, got " + detail::describe(v);
            return false;
        }
        // Walks the keys of the JSON, not the fields of the record: a field that is not mentioned
        // keeps the value it had in out, so the defaults of the struct apply to a fresh record.
        for (auto it = v.begin(); it != v.end(); ++it) {
            const FieldInfo* f = nullptr;
            for (const auto& x : recordFields<T>())
                if (x.name == it.key()) f = &x;
            // A misspelt key stops the load instead of being silently ignored. Keys handled before
            // it have already changed out.
            if (!f) {
                err = "unknown field '" + it.key() + "'";
                return false;
            }
            if (!f->load(&out, it.value(), ctx, err)) {
                err = "field '" + it.key() + "': " + err;
                return false;
            }
        }
        return true;
    }
    // Present for every record, even one with plain fields only; the null test below then skips
    // each field that has nothing to remap.
    static void remap(T& v, const RefMap& m) {
        for (const auto& f : recordFields<T>())
            if (f.remap) f.remap(&v, m);
    }
};

}  // namespace vesper
