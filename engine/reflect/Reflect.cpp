/*
 * Looks up registered types and their members, and holds the JSON helpers and the colour
 * conversion that the field traits rely on. Member look-ups follow the base pointers from the most
 * derived type upwards and give null when nothing matches.
 */
#include "engine/reflect/Reflect.h"

#include <cstdio>

#include "engine/reflect/FieldTraits.h"

namespace vesper {

// The derived type is searched first, so its field hides one of the same name in a base.
const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& o : t->operations)
            if (o.name == n) return &o;
    return nullptr;
}

const RoutineInfo* TypeInfo::routine(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& r : t->routines)
            if (r.name == n) return &r;
    return nullptr;
}

// Compares addresses, not names, so both sides must come from the same registry entries. A type
// counts as being itself.
bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// Recursion reaches the root type before any field is passed to fn. A name used in both base and
// derived type is visited twice, unlike in field().
void TypeInfo::forEachField(const std::function<void(const FieldInfo&)>& fn) const {
    if (base) base->forEachField(fn);
    for (const auto& f : fields) fn(f);
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

namespace detail {

std::string describe(const Json& v) {
    std::string s = v.dump();
    // Text over 40 characters is cut to 37 plus three dots, so it ends up exactly 40 long.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

// Entries of out beyond the array's size are not written, so callers accepting fewer values fill
// in defaults beforehand. A failure midway leaves earlier entries written, which is why callers
// pass a local buffer.
bool readFloats(const Json& v, float* out, int minCount, int maxCount) {
    if (!v.is_array() || static_cast<int>(v.size()) < minCount ||
        static_cast<int>(v.size()) > maxCount)
        return false;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

}  // namespace detail

bool FieldTraits<Color>::load(Color& out, const Json& v, LoadContext&, std::string& err) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        // The length check separates the two forms: "#ff8000" gives 255, 128, 0, and nine
        // characters add an alpha pair. Any other text falls through to readFloats, which refuses
        // it as no array, so both kinds of mistake share one error.
        if (s.size() == 7 && s[0] == '#' &&
            std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3) {
            out = Color::rgba8(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
            return true;
        }
        if (s.size() == 9 && s[0] == '#' &&
            std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4) {
            out = Color::rgba8(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b),
                               static_cast<int>(a));
            return true;
        }
    }
    // Three numbers are enough; alpha then stays 1, fully opaque.
    float f[4] = {1, 1, 1, 1};
    if (!detail::readFloats(v, f, 3, 4)) {
        err = "expected a colour [r, g, b, a] or \"#rrggbb\", got " + detail::describe(v);
        return false;
    }
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

}  // namespace vesper
