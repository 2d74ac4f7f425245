#pragma once
// The one JSON reader of the data files. Every loader (scenes, prefabs, animator controllers,
// sounds, scores, physics materials, sheets, fonts, maps, layer and service configs) parses with
// parseJson and reads fields with the helpers below, so a broken file always says which file,
// where in it and what was expected:
//
//   "animators/Hero.json: layers[0]: states[2]: unknown key 'sped'"
//   "sounds/jump.json: layers[1]: 'freq': expected a number from 1 to 20000, got \"high\""
//
// `where` is the file and the place of the object being read ("sounds/jump.json: layers[1]");
// the helpers add the key and what went wrong.
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include "engine/reflect/FieldTraits.h"

namespace vesper {

/// Parses JSON text; on failure the error names `label`, line and column.
bool parseJson(const std::string& text, const std::string& label, Json& out, std::string& error);
/// Deepest nesting of arrays and objects parseJson accepts.
constexpr int kMaxJsonDepth = 256;

namespace json {

/// The top of a range that has none: json::number(j, "speed", 0, json::kNoMax, ...).
inline constexpr double kNoMax = std::numeric_limits<double>::infinity();

/// Fails unless `j` is an object whose keys are all among `keys`: "<where>: expected an object"
/// or "<where>: unknown key 'K'", followed by " (hint)" when a hint is given.
bool checkKeys(const Json& j, std::initializer_list<std::string_view> keys,
               const std::string& where, std::string& error, std::string_view hint = {});

/// The value at `key` of the object `j`, or null when it has none (or `j` is no object).
const Json* find(const Json& j, std::string_view key);

/// An optional number from `lo` to `hi`: absent leaves `out` as it is. The error says
/// "<where>: 'key': expected a number from LO to HI, got V" (or "of at least LO" without a top).
bool number(const Json& j, std::string_view key, double lo, double hi, float& out,
            const std::string& where, std::string& error);
bool number(const Json& j, std::string_view key, double lo, double hi, double& out,
            const std::string& where, std::string& error);
/// An optional whole number from `lo` to `hi`: absent leaves `out` as it is.
bool wholeNumber(const Json& j, std::string_view key, long long lo, long long hi, int& out,
                 const std::string& where, std::string& error);
/// An optional true or false: absent leaves `out` as it is.
bool flag(const Json& j, std::string_view key, bool& out, const std::string& where,
          std::string& error);
/// A required, non-empty text: "<where>: 'key': expected a name".
bool name(const Json& j, std::string_view key, std::string& out, const std::string& where,
          std::string& error);
/// An optional text (may be empty): absent leaves `out` as it is.
bool text(const Json& j, std::string_view key, std::string& out, const std::string& where,
          std::string& error);

/// A number as a short text for messages: 1, 0.5, 20000.
std::string numberText(double v);

}  // namespace json

}  // namespace vesper
