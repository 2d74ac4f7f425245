/*
 * Turns JSON text into a Json document and picks typed values out of it, reporting a failure as
 * one line in `error` and a false return. parseJson measures the nesting on the raw text before
 * the parser sees it, and turns a byte offset into line and column. The field readers look a key
 * up through find, check type and range, and leave `out` alone when a check fails. A missing key
 * is fine for them, with the exception of name, and a Json that is no object counts as having no
 * keys.
 */
#include "engine/data/Json.h"

#include <cmath>
#include <cstdio>

namespace vesper {

namespace {

// Walks the text up to `byte`, counting lines and columns from 1; an offset past the end stops at
// the end of the text. Columns count bytes. For "{\n  x" and byte 4 the walk passes the brace, the
// line break and two spaces, giving 2:3.
std::string place(const std::string& label, const std::string& text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return label + ":" + std::to_string(line) + ":" + std::to_string(col);
}

// Where the text nests deeper than kMaxJsonDepth (outside strings), or npos.
size_t tooDeep(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and later brackets are not miscounted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With the limit at 256, the 256th open bracket passes and the 257th returns its own
            // index.
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

// A key as an error line shows it: control characters escaped (a key may hold a line break) and
// a long key cut short, so the message stays one short line.
std::string shownKey(std::string_view key) {
    // Counts bytes of the key, not of the result: a line break comes out as two characters and
    // another control byte as four.
    constexpr size_t kLongest = 40;
    std::string s;
    for (size_t i = 0; i < key.size() && i < kLongest; ++i) {
        // Unsigned, because a UTF-8 byte above 0x7f could be negative as a plain char and then
        // pass for a control character.
        const auto c = static_cast<unsigned char>(key[i]);
        if (c < 0x20 || c == 0x7f) {
            static const char kHex[] = "0123456789abcdef";
            s += c == '\n' ? std::string("\\n") : std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
        } else {
            s += static_cast<char>(c);
        }
    }
    if (key.size() > kLongest) s += "...";
    return s;
}

// An empty `where` leaves out the leading separator, for callers that put the place in front
// themselves.
std::string keyPlace(const std::string& where, std::string_view key) {
    std::string s = where;
    if (!s.empty()) s += ": ";
    s += "'";
    s += shownKey(key);
    s += "': ";
    return s;
}

}  // namespace

bool parseJson(const std::string& text, const std::string& label, Json& out, std::string& error) {
    // Everything that walks a document (scene building, reflection, dumps) recurses: a document
    // nested without end would run the stack out.
    if (const size_t deep = tooDeep(text); deep != std::string::npos) {
        error = place(label, text, deep) + ": bad JSON (nested deeper than " +
                std::to_string(kMaxJsonDepth) + " levels)";
        return false;
    }
    // parse_error derives from exception, so it has to be caught first. `out` is assigned only
    // once the parse has returned, so a failure keeps its old value.
    try {
        out = Json::parse(text);
        return true;
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        const size_t p = what.find("parse error");
        error = place(label, text, e.byte) + ": bad JSON (" +
                (p == std::string::npos ? what : what.substr(p)) + ")";
        return false;
    } catch (const Json::exception& e) {
        // A number outside double range ("number overflow parsing '1e309'"): find the number.
        std::string what = e.what();
        // Stays npos when the message quotes nothing or the quoted text is not found; the error
        // then names `label` without a position.
        size_t at = std::string::npos;
        const size_t q = what.find('\'');
        if (q != std::string::npos) {
            const size_t q2 = what.find('\'', q + 1);
            if (q2 != std::string::npos && q2 > q + 1)
                at = text.find(what.substr(q + 1, q2 - q - 1));
        }
        const size_t p = what.find("] ");
        if (p != std::string::npos) what = what.substr(p + 2);
        error = (at == std::string::npos ? label : place(label, text, at)) + ": bad JSON (" + what +
                ")";
        return false;
    }
}

namespace json {

bool checkKeys(const Json& j, std::initializer_list<std::string_view> keys,
               const std::string& where, std::string& error, std::string_view hint) {
    if (!j.is_object()) {
        error = where + ": expected an object";
        if (!hint.empty()) error += " (" + std::string(hint) + ")";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (std::string_view k : keys) known = known || k == it.key();
        if (!known) {
            error = where + ": unknown key '" + shownKey(it.key()) + "'";
            if (!hint.empty()) error += " (" + std::string(hint) + ")";
            return false;
        }
    }
    return true;
}

// The pointer refers into `j` and lasts only as long as that value does. A key holding null is
// found, not absent, so the readers below refuse null instead of keeping `out`.
const Json* find(const Json& j, std::string_view key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

std::string numberText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

bool number(const Json& j, std::string_view key, double lo, double hi, double& out,
            const std::string& where, std::string& error) {
    const Json* v = find(j, key);
    if (!v) return true;
    // The comparisons are negated so that NaN, which fails both of them, is refused too.
    if (!v->is_number() || !(v->get<double>() >= lo) || !(v->get<double>() <= hi)) {
        error = keyPlace(where, key) + "expected a number " +
                (hi == kNoMax ? "of at least " + numberText(lo)
                              : "from " + numberText(lo) + " to " + numberText(hi)) +
                ", got " + detail::describe(*v);
        return false;
    }
    out = v->get<double>();
    return true;
}

bool number(const Json& j, std::string_view key, double lo, double hi, float& out,
            const std::string& where, std::string& error) {
    // Starts from `out`, so an absent key hands the same value back; the range is checked as a
    // double, before narrowing.
    double d = out;
    if (!number(j, key, lo, hi, d, where, error)) return false;
    out = static_cast<float>(d);
    return true;
}

bool wholeNumber(const Json& j, std::string_view key, long long lo, long long hi, int& out,
                 const std::string& where, std::string& error) {
    const Json* v = find(j, key);
    if (!v) return true;
    // 3 and 3.0 both count as whole; 3.5 does not, as its floor is 3.
    const bool whole = v->is_number_integer() ||
                       (v->is_number_float() && v->get<double>() == std::floor(v->get<double>()));
    if (!whole || !(v->get<double>() >= static_cast<double>(lo)) ||
        !(v->get<double>() <= static_cast<double>(hi))) {
        error = keyPlace(where, key) + "expected a whole number from " + std::to_string(lo) +
                " to " + std::to_string(hi) + ", got " + detail::describe(*v);
        return false;
    }
    // Callers must keep lo and hi within int, since the range check is what makes this cast fit.
    out = static_cast<int>(v->get<double>());
    return true;
}

bool flag(const Json& j, std::string_view key, bool& out, const std::string& where,
          std::string& error) {
    const Json* v = find(j, key);
    if (!v) return true;
    if (!v->is_boolean()) {
        error = keyPlace(where, key) + "expected true or false, got " + detail::describe(*v);
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool name(const Json& j, std::string_view key, std::string& out, const std::string& where,
          std::string& error) {
    const Json* v = find(j, key);
    if (!v || !v->is_string() || v->get_ref<const std::string&>().empty()) {
        error = keyPlace(where, key) + "expected a name";
        if (v) error += ", got " + detail::describe(*v);
        return false;
    }
    out = v->get<std::string>();
    return true;
}

bool text(const Json& j, std::string_view key, std::string& out, const std::string& where,
          std::string& error) {
    const Json* v = find(j, key);
    if (!v) return true;
    if (!v->is_string()) {
        error = keyPlace(where, key) + "expected a text, got " + detail::describe(*v);
        return false;
    }
    out = v->get<std::string>();
    return true;
}

}  // namespace json

}  // namespace vesper
