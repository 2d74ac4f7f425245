#pragma once
// Enum fields that scene files write by name ("filled", "radial360") and the state dump shows by
// name. A type opts in by deriving its field traits from NamedEnumTraits:
//   template <> struct FieldTraits<Image::Type> : NamedEnumTraits<Image::Type> {};
// and a `names(Image::Type)` function found by argument-dependent look-up, returning the names
// (a std::span over a static array) in the order of the enum's values 0, 1, 2 ...
#include <span>
#include <string>

#include "engine/reflect/FieldTraits.h"

namespace vesper {

template <class E>
struct NamedEnumTraits {
    static Json dump(E v) {
        const auto list = names(E{});
        const auto i = static_cast<size_t>(v);
        return i < list.size() ? Json(list[i]) : Json(static_cast<int64_t>(v));
    }
    static bool load(E& out, const Json& v, LoadContext&, std::string& err) {
        const auto list = names(E{});
        if (v.is_string()) {
            int i = 0;
            for (const char* n : list) {
                if (v.get<std::string>() == n) {
                    out = static_cast<E>(i);
                    return true;
                }
                ++i;
            }
        } else if (v.is_number_integer() && v.get<int64_t>() >= 0 &&
                   v.get<int64_t>() < static_cast<int64_t>(list.size())) {
            out = static_cast<E>(v.get<int64_t>());
            return true;
        }
        err = "expected one of";
        for (const char* n : list) err += std::string(" \"") + n + "\"";
        err += ", got " + detail::describe(v);
        return false;
    }
};

}  // namespace vesper
