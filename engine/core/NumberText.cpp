/*
 * Converts numbers to text and back under a number culture, without asking the C library's locale
 * for separators. The writers let snprintf produce C-form digits and then swap in the culture's
 * decimal separator and negative sign; they insert no group separators. The readers run the other
 * way: they trim, take off the sign, and check or rebuild the rest as C-form text before computing
 * a value, so a failure at any step gives nullopt. A culture comes from matching a locale name
 * against built-in tables. Nothing here keeps state between calls.
 */
#include "engine/core/NumberText.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace vesper {
namespace {

// A fixed ASCII set, so the result does not shift with the process locale as std::isspace can. A
// no-break space is not in it and therefore is not trimmed.
bool isSpace(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Removes the token from the front of s when it is there, and otherwise leaves s untouched. An
// empty token never matches; if it did, a culture with an empty negative sign would make readSign
// call all numbers negative.
bool eat(std::string_view& s, std::string_view token) {
    if (token.empty() || s.substr(0, token.size()) != token) return false;
    s.remove_prefix(token.size());
    return true;
}

// Reads an optional leading sign; true when negative.
bool readSign(std::string_view& s, const NumberCulture& c) {
    if (eat(s, c.negativeSign)) return true;
    // A plain '-' is accepted even when the culture writes another sign, since that is what
    // keyboards and C-form data supply.
    if (c.negativeSign != "-" && eat(s, "-")) return true;
    // A plus is consumed and has no other effect. At most one sign is taken, so in "--5" the
    // second '-' stays in s and the caller rejects it.
    eat(s, "+");
    return false;
}

// Replaces '.' and '-' of a C-formatted number with the culture's separator and sign.
std::string localise(const char* text, const NumberCulture& c) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '.')
            out += c.decimalSeparator;
        else if (*p == '-')
            out += c.negativeSign;
        else
            out += *p;
    }
    return out;
}

}  // namespace

// Cuts the name down to language and country, sets separators by language, then lets the country
// override them. "de_DE.UTF-8" becomes "de" and "DE" and gives "," with "." for groups; "C"
// matches no table and keeps the defaults. The negative sign is left at its default throughout.
NumberCulture NumberCulture::forLocaleName(std::string_view name) {
    // "ll_CC.codeset@modifier": the language and the country are all that matter here.
    name = name.substr(0, std::min(name.find('.'), name.find('@')));
    const size_t bar = name.find('_');
    const std::string_view language = name.substr(0, bar);
    const std::string_view country = bar == std::string_view::npos ? "" : name.substr(bar + 1);

    // Takes two bytes in UTF-8, which is one reason separators are strings and not single
    // characters.
    constexpr const char* kNoBreakSpace = "\u00a0";
    NumberCulture c;
    const auto comma = [&](const char* group) {
        c.decimalSeparator = ",";
        c.groupSeparator = group;
    };
    // Languages that write a decimal comma, by the separator they group thousands with.
    static constexpr std::string_view kCommaPoint[] = {"de", "es", "it", "nl", "pt", "da", "id",
                                                       "tr", "el", "ro", "hr", "sl", "sr", "ca",
                                                       "gl", "eu", "is", "vi", "az", "mk"};
    static constexpr std::string_view kCommaSpace[] = {
        "fr", "ru", "pl", "cs", "sk", "sv", "fi", "nb", "nn", "no", "uk", "hu",
        "bg", "lt", "lv", "et", "be", "kk", "ka", "hy", "uz", "af", "sq"};
    for (std::string_view l : kCommaPoint)
        if (language == l) comma(".");
    for (std::string_view l : kCommaSpace)
        if (language == l) comma(kNoBreakSpace);
    // Countries whose numbers differ from their language's.
    if ((language == "de" || language == "it") && (country == "CH" || country == "LI")) {
        c.decimalSeparator = ".";
        c.groupSeparator = "'";
    } else if (language == "fr" && country == "CH") {
        c.decimalSeparator = ".";
        c.groupSeparator = kNoBreakSpace;
    } else if (language == "es" && (country == "MX" || country == "US" || country == "GT" ||
                                    country == "HN" || country == "NI" || country == "PA" ||
                                    country == "SV" || country == "DO" || country == "PR")) {
        // Undoes the comma the language table has just set, going back to "." for decimals and ","
        // for groups.
        c = NumberCulture{};
    } else if (language == "pt" && country == "PT") {
        comma(kNoBreakSpace);
    }
    return c;
}

NumberCulture NumberCulture::fromSystemLocale() {
    // The first variable with a value decides alone, even when its language is not in the tables:
    // LC_ALL=C with LANG=de_DE gives the invariant culture.
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return forLocaleName(value);
    return invariant();
}

std::string formatInt(int64_t value, const NumberCulture& c) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value));
    return localise(buf, c);
}

// Rounds once, in exponent form, then lays out the resulting digits by hand. The exponent is read
// after rounding, so 9999999.6 at 7 digits becomes 1.000000e+07 and prints as "1E+07", not as
// eight plain digits.
std::string formatGeneral(double value, int significant, const NumberCulture& c) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : c.negativeSign + "Infinity";
    // Catches negative zero too, which would otherwise need a decision about its sign.
    if (value == 0) return "0";
    if (significant < 1) significant = 1;
    // 17 significant digits are enough to tell any two doubles apart, and the cap also keeps the
    // text well inside buf.
    if (significant > 17) significant = 17;

    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(value));
    // buf: d.ddddde+XX
    std::string digits;
    const char* p = buf;
    // Collects digits and skips whatever stands between them, so the decimal point's character
    // does not matter here. The loop stops on 'e', and the exponent is read from just after it.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    const int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = value < 0 ? c.negativeSign : "";
    if (exponent > -5 && exponent < significant) {
        if (exponent >= 0) {
            // Digits before the separator. 123.456789 gives "1234568" with exponent 2, so three go
            // in front: "123.4568". 250 gives "25" after the trailing zeros are dropped, and one
            // zero is padded back.
            const size_t intLen = static_cast<size_t>(exponent) + 1;
            if (digits.size() <= intLen) {
                out += digits + std::string(intLen - digits.size(), '0');
            } else {
                out += digits.substr(0, intLen) + c.decimalSeparator + digits.substr(intLen);
            }
        } else {
            // Exponent -4 puts three zeros after the separator, so 0.0001 has digits "1" and
            // prints as "0.0001".
            out += "0" + c.decimalSeparator + std::string(static_cast<size_t>(-exponent - 1), '0') +
                   digits;
        }
    } else {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += c.decimalSeparator + digits.substr(1);
        char e[16];
        // The exponent keeps a plain '+' or '-' in every culture, and parseDouble accepts both.
        std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += e;
    }
    return out;
}

std::string formatFixed(double value, int decimals, const NumberCulture& c) {
    char buf[64];
    formatFixedTo(buf, sizeof buf, value, decimals, c);
    return buf;
}

int formatFixedTo(char* buffer, int size, double value, int decimals, const NumberCulture& c) {
    if (size <= 0) return 0;
    char raw[64];
    std::snprintf(raw, sizeof raw, "%.*f", decimals < 0 ? 0 : decimals, value);
    int n = 0;
    // Stops one byte short of size, which leaves room for the terminator. With size 4, "60.00" is
    // cut to "60." and the function returns 3.
    auto put = [&](const char* s, size_t len) {
        for (size_t i = 0; i < len && n < size - 1; ++i) buffer[n++] = s[i];
    };
    for (const char* q = raw; *q; ++q) {
        if (*q == '.')
            put(c.decimalSeparator.data(), c.decimalSeparator.size());
        else if (*q == '-')
            put(c.negativeSign.data(), c.negativeSign.size());
        else
            put(q, 1);
    }
    buffer[n] = 0;
    return n;
}

// No grouping is applied, and the culture matters just for the negative sign. A size of zero or
// less writes nothing at all, not even a terminator.
int formatIntTo(char* buffer, int size, int64_t value, const NumberCulture& c) {
    if (size <= 0) return 0;
    char raw[32];
    std::snprintf(raw, sizeof raw, "%lld", static_cast<long long>(value));
    int n = 0;
    auto put = [&](const char* s, size_t len) {
        for (size_t i = 0; i < len && n < size - 1; ++i) buffer[n++] = s[i];
    };
    for (const char* q = raw; *q; ++q) {
        if (*q == '-')
            put(c.negativeSign.data(), c.negativeSign.size());
        else
            put(q, 1);
    }
    buffer[n] = 0;
    return n;
}

std::optional<int32_t> parseInt(std::string_view text, const NumberCulture& c) {
    std::string_view s = trim(text);
    const bool negative = readSign(s, c);
    if (s.empty()) return std::nullopt;
    int64_t v = 0;
    for (char ch : s) {
        if (ch < '0' || ch > '9') return std::nullopt;
        v = v * 10 + (ch - '0');
        // Checked after each digit, so v is at most 2147483648 before the next multiplication and
        // a long run of digits cannot overflow the 64-bit value. The extra one lets -2147483648
        // through; the check after the sign is applied turns away +2147483648.
        if (v > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) return std::nullopt;
    }
    if (negative) v = -v;
    if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min())
        return std::nullopt;
    return static_cast<int32_t>(v);
}

// Rewrites the text as an unsigned C-form number and applies the sign at the end. With a German
// culture "-1.234,5" becomes "1234.5" and then -1234.5. Words such as "NaN" and "Infinity" have no
// digits where one is needed and fail.
std::optional<double> parseDouble(std::string_view text, const NumberCulture& c) {
    std::string_view s = trim(text);
    const bool negative = readSign(s, c);
    std::string plain;  // the number rewritten in C form for from_chars
    int digits = 0;
    // Integer part, group separators allowed between digits.
    while (!s.empty()) {
        if (s.front() >= '0' && s.front() <= '9') {
            plain += s.front();
            s.remove_prefix(1);
            // Counts integer and fraction digits together, so "5." and ".5" both pass while a lone
            // separator fails. A group separator counts only after a digit, and how many digits
            // lie between separators is not checked.
            ++digits;
        } else if (!c.groupSeparator.empty() && c.groupSeparator != c.decimalSeparator &&
                   digits > 0 && eat(s, c.groupSeparator)) {
            // separators carry no value
        } else {
            break;
        }
    }
    if (eat(s, c.decimalSeparator)) {
        plain += '.';
        while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
            plain += s.front();
            s.remove_prefix(1);
            ++digits;
        }
    }
    if (digits == 0) return std::nullopt;
    if (!s.empty() && (s.front() == 'e' || s.front() == 'E')) {
        s.remove_prefix(1);
        plain += 'e';
        if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
            plain += s.front();
            s.remove_prefix(1);
        } else if (eat(s, c.negativeSign)) {
            // from_chars knows only '-', so the culture's own sign is translated here.
            plain += '-';
        }
        int expDigits = 0;
        while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
            plain += s.front();
            s.remove_prefix(1);
            ++expDigits;
        }
        if (expDigits == 0) return std::nullopt;
    }
    // The whole text must be used up: "1.5x" fails here instead of reading as 1.5.
    if (!s.empty()) return std::nullopt;
    double v = 0;
#ifdef __EMSCRIPTEN__
    // The browser build's C++ library has no from_chars for doubles. Its strtod (musl's) rounds
    // correctly too and reads this C form the same, a page's C library having only the C locale.
    errno = 0;
    char* end = nullptr;
    v = std::strtod(plain.c_str(), &end);
    const char* ptr = end;
    const std::errc ec = errno == ERANGE        ? std::errc::result_out_of_range
                         : end == plain.c_str() ? std::errc::invalid_argument
                                                : std::errc();
#else
    auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), v);
#endif
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is no number.
        bool tiny = plain.find("e-") != std::string::npos;
        if (!tiny) return std::nullopt;
        v = 0;
    } else if (ec != std::errc() || ptr != plain.data() + plain.size()) {
        return std::nullopt;
    }
    return negative ? -v : v;
}

std::optional<float> parseFloat(std::string_view text, const NumberCulture& c) {
    auto d = parseDouble(text, c);
    if (!d) return std::nullopt;
    // Tested while still a double, because converting a value outside float's range is undefined.
    // "3.5e38" is a fine double but fails here.
    if (std::fabs(*d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*d);
}

}  // namespace vesper
