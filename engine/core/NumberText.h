#pragma once
// Numbers as the player reads them and as saved values store them. Formatting and reading follow
// a number culture (decimal separator, group separator, negative sign): invariant by default, or
// the system locale's when the player's settings ask for it. Readers report failure as nullopt.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vesper {

struct NumberCulture {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::string negativeSign = "-";

    static NumberCulture invariant() { return {}; }
    /// The number culture of a locale name such as "de_DE.UTF-8", "fr_CA" or "pt_BR@euro", from a
    /// small table of languages (and the few countries that differ from their language); the
    /// invariant culture for "C", "POSIX", an empty name or a language not in the table. Needs no
    /// locale data on the machine.
    static NumberCulture forLocaleName(std::string_view name);
    /// The culture of the device's locale setting: the first of LC_ALL, LC_NUMERIC and LANG that
    /// is set and not empty, through forLocaleName.
    static NumberCulture fromSystemLocale();
    bool operator==(const NumberCulture&) const = default;
};

/// Integers as plain decimal: 250, -3.
std::string formatInt(int64_t value, const NumberCulture& c = NumberCulture::invariant());
/// General format with `significant` digits (7 for floats): fixed notation for decimal exponents
/// -5 < e < significant, otherwise mantissa, "E", sign and at least two exponent digits.
/// 0.5, 65.2374, 123.4568 (from 123.456789), 0.0001, 1E-05, 1.234568E+07.
std::string formatGeneral(double value, int significant = 7,
                          const NumberCulture& c = NumberCulture::invariant());
/// Fixed notation with exactly `decimals` decimals, rounded: formatFixed(59.996f, 2) is "60.00".
std::string formatFixed(double value, int decimals,
                        const NumberCulture& c = NumberCulture::invariant());

/// Writes into a caller's buffer without allocating (HUD texts every frame). Returns the length
/// written, truncated to `size - 1`; the buffer is always terminated.
int formatFixedTo(char* buffer, int size, double value, int decimals,
                  const NumberCulture& c = NumberCulture::invariant());
/// formatInt into a caller's buffer, on the same terms as formatFixedTo.
int formatIntTo(char* buffer, int size, int64_t value,
                const NumberCulture& c = NumberCulture::invariant());

/// Reads a 32-bit integer: surrounding white space and one leading sign only. "250.0", "2,500",
/// "abc" and "99999999999" fail.
std::optional<int32_t> parseInt(std::string_view text,
                                const NumberCulture& c = NumberCulture::invariant());
/// Reads a decimal: white space, one leading sign, group separators in the integer part, one
/// decimal separator and an exponent. Fails on anything else or on overflow to infinity.
std::optional<double> parseDouble(std::string_view text,
                                  const NumberCulture& c = NumberCulture::invariant());
std::optional<float> parseFloat(std::string_view text,
                                const NumberCulture& c = NumberCulture::invariant());

namespace detail {
enum class PlainRead { Ok, Invalid, OutOfRange };
/// Reads a number in C form ("-12.5e-3", no white space) with std::from_chars where the C++
/// library has it for doubles, else with readPlainDoubleFallback. Out of range: overflow, or an
/// underflow to zero.
PlainRead readPlainDouble(const std::string& plain, double& value);
/// The same through strtod, for C++ libraries without floating-point from_chars; the same results
/// (both round correctly), kept callable everywhere so its tests run on every library.
PlainRead readPlainDoubleFallback(const std::string& plain, double& value);
}  // namespace detail

}  // namespace vesper
