/*
 * Checks how numbers turn into text and are read back, with the default separators and with those
 * of other cultures. In the tables for the readers an empty optional stands for text that has to
 * be refused. Two tests change state the whole process shares, the locale variables and the C
 * library's LC_NUMERIC, and set it again at their end so that later tests do not inherit it.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/NumberText.h"

namespace vesper {
namespace {

struct GeneralCase {
    double value;
    const char* text;
};

TEST(NumberText, GeneralFormatHasSevenSignificantDigits) {
    // Plain digits are kept down to 0.0001 and up to seven whole digits; past that the text takes
    // a signed exponent of at least two digits. 12345678 has eight digits, so it is rounded to
    // 1.234568E+07.
    const GeneralCase cases[] = {
        {0, "0"},
        {0.5, "0.5"},
        {65.2374f, "65.2374"},
        {123.456789f, "123.4568"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {12345678, "1.234568E+07"},
        {1234567, "1234567"},
        {-2.5, "-2.5"},
        {250, "250"},
        {1e21, "1E+21"},
        {3.0e-7, "3E-07"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatGeneral(c.value), c.text) << c.value;
}

TEST(NumberText, FixedTextsRoundAtTheLastDecimal) {
    EXPECT_EQ(formatFixed(59.996f, 2), "60.00");
    EXPECT_EQ(formatFixed(5.237, 2), "5.24");
    EXPECT_EQ(formatFixed(0, 2), "0.00");
    EXPECT_EQ(formatFixed(2.25, 1), "2.2");  // the binary value is exactly 2.25: ties go to even
    EXPECT_EQ(formatFixed(-1.5, 1), "-1.5");
    char buf[8];
    // The full text, 123456.79, has nine characters. Eight bytes hold seven of them and the
    // closing zero, and the result counts what was written, not the full length as snprintf would.
    EXPECT_EQ(formatFixedTo(buf, sizeof buf, 123456.789, 2), 7);  // truncated to the buffer
    EXPECT_STREQ(buf, "123456.");
}

TEST(NumberText, CultureChangesSeparatorsAndSign) {
    NumberCulture comma{",", ".", "-"};
    EXPECT_EQ(formatGeneral(65.2374f, 7, comma), "65,2374");
    EXPECT_EQ(formatFixed(-3.5, 2, comma), "-3,50");
    EXPECT_EQ(parseDouble("65,2374", comma).value(), 65.2374);
    EXPECT_EQ(parseDouble("1.234,5", comma).value(), 1234.5);
    EXPECT_FALSE(parseDouble("65.2374", NumberCulture{",", "", "-"}).has_value());
}

TEST(NumberText, ALocaleNameGivesItsLanguagesNumberCulture) {
    const std::string nbsp = "\u00a0";
    // What follows a dot or an @ does not change the result. The region can: de_CH differs from
    // de_DE, and es_MX from es_ES. A language that is not known, such as xx_YY, gets point and
    // comma.
    const struct {
        const char* locale;
        std::string decimal, group;
    } cases[] = {
        {"de_DE.UTF-8", ",", "."},   {"de_AT", ",", "."},      {"fr_FR.UTF-8", ",", nbsp},
        {"ru_RU.KOI8-R", ",", nbsp}, {"pt_BR@euro", ",", "."}, {"de_CH.UTF-8", ".", "'"},
        {"es_MX.UTF-8", ".", ","},   {"es_ES", ",", "."},      {"en_US.UTF-8", ".", ","},
        {"ja_JP.UTF-8", ".", ","},   {"C", ".", ","},          {"C.UTF-8", ".", ","},
        {"POSIX", ".", ","},         {"", ".", ","},           {"xx_YY", ".", ","},
    };
    for (const auto& c : cases) {
        const NumberCulture culture = NumberCulture::forLocaleName(c.locale);
        EXPECT_EQ(culture.decimalSeparator, c.decimal) << c.locale;
        EXPECT_EQ(culture.groupSeparator, c.group) << c.locale;
        EXPECT_EQ(culture.negativeSign, "-") << c.locale;
    }
    const NumberCulture fr = NumberCulture::forLocaleName("fr_FR");
    EXPECT_EQ(parseDouble("1" + nbsp + "234,5", fr).value(), 1234.5);
}

TEST(NumberText, TheSystemCultureComesFromTheFirstLocaleVariableSet) {
    const char* names[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    // Copies are kept because setenv may invalidate what getenv returned; had tells a variable
    // that was not set from one that was.
    std::string saved[3];
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        if (v) saved[i] = v;
    }
    const struct {
        const char* all;
        const char* numeric;
        const char* lang;
        const char* decimal;
    } cases[] = {{nullptr, nullptr, "de_DE.UTF-8", ","},
                 {nullptr, "en_GB.UTF-8", "de_DE.UTF-8", "."},
                 {"fr_FR", "en_GB.UTF-8", "en_US", ","},
                 {"", "", "it_IT", ","},
                 {nullptr, nullptr, nullptr, "."}};
    for (const auto& c : cases) {
        // Same order as names, so one index picks a variable and its value. In the third row fr_FR
        // in LC_ALL gives the comma although LC_NUMERIC asks for a point.
        const char* values[] = {c.all, c.numeric, c.lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i])
                setenv(names[i], values[i], 1);
            else
                unsetenv(names[i]);
        }
        // EXPECT and not ASSERT: leaving the test here would skip the loop below that restores the
        // variables.
        EXPECT_EQ(NumberCulture::fromSystemLocale().decimalSeparator, c.decimal)
            << (c.lang ? c.lang : "-");
    }
    for (int i = 0; i < 3; ++i) {
        if (had[i])
            setenv(names[i], saved[i].c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

struct IntCase {
    const char* text;
    std::optional<int32_t> value;
};

TEST(NumberText, IntegerReaderAcceptsWhiteSpaceAndOneSignOnly) {
    // Both ends of the 32-bit range are read, and one past the top is refused, not wrapped.
    // Reading the lowest value as a positive int32_t and then negating it would overflow.
    const IntCase cases[] = {
        {"250", 250},
        {" 250 ", 250},
        {"\t-17\n", -17},
        {"+3", 3},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"250.0", std::nullopt},
        {"2,500", std::nullopt},
        {"abc", std::nullopt},
        {"99999999999", std::nullopt},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"--1", std::nullopt},
        {"1 2", std::nullopt},
        {"-", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseInt(c.text), c.value) << "'" << c.text << "'";
}

struct DecCase {
    const char* text;
    std::optional<double> value;
};

TEST(NumberText, DecimalReaderAcceptsSeparatorsGroupsAndExponents) {
    // A number too large for a double is refused, while one too small reads as zero. The comma
    // groups digits here, so 2,500 is 2500, a text parseInt refuses, but it needs a digit before
    // it.
    const DecCase cases[] = {
        {"65.2374", 65.2374},
        {" -0.5 ", -0.5},
        {"2,500", 2500},
        {"1E-05", 1e-05},
        {"1.234568E+07", 12345680},
        {".5", 0.5},
        {"5.", 5},
        {"+7", 7},
        {"abc", std::nullopt},
        {"1e", std::nullopt},
        {"1.2.3", std::nullopt},
        {"", std::nullopt},
        {",5", std::nullopt},
        {"1e999", std::nullopt},
        {"1e-999", 0.0},
    };
    for (const auto& c : cases) EXPECT_EQ(parseDouble(c.text), c.value) << "'" << c.text << "'";
    EXPECT_FALSE(parseFloat("1e39").has_value());  // beyond float range
}

// Libraries without floating-point from_chars (libc++) read through strtod: every case reads to
// the same bits and the same verdict, here where both exist. A host's setlocale with a decimal
// comma changes nothing.
TEST(NumberText, TheStrtodFallbackReadsWhatFromCharsReads) {
#if !defined(__cpp_lib_to_chars) || __cpp_lib_to_chars < 201611L
    GTEST_SKIP() << "this C++ library has no floating-point from_chars to compare with";
#else
    using detail::PlainRead;
    // Texts on which the two readers could part: 2e-324 is less than half the smallest double
    // above zero, 9007199254740993 is 2^53 + 1 and lies midway between two doubles, and strtod by
    // itself would skip the space before 1 and read 0x10 as sixteen.
    const char* cases[] = {"0.1",
                           "65.2374",
                           "-0.5",
                           "5.",
                           ".5",
                           "1e-05",
                           "12345680",
                           "0.30000000000000004",
                           "2.2250738585072011e-308",
                           "4.9e-324",
                           "1e-310",
                           "2e-324",
                           "1e-999",
                           "1.7976931348623157e308",
                           "1.8e308",
                           "1e999",
                           "9007199254740993",
                           "123456789012345678901234567890",
                           "1.",
                           "e5",
                           "1e",
                           "-",
                           "1.2.3",
                           "1 ",
                           " 1",
                           "0x10",
                           "1e+5",
                           "1e-5",
                           "-1e-5"};
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        // de_DE may not be installed: then the C locale runs twice.
        const bool set = std::setlocale(LC_NUMERIC, locale) != nullptr;
        for (const char* text : cases) {
            SCOPED_TRACE(std::string("'") + text + "' in " + (set ? locale : "C"));
            double expected = -1, got = -1;
            const auto [ptr, ec] = std::from_chars(text, text + std::strlen(text), expected);
            // Out of range is asked first, since it is an error code too and would otherwise count
            // as invalid. A stop before the closing zero means text was left over: from_chars
            // takes the 0 of 0x10 and halts at the x.
            const PlainRead want = ec == std::errc::result_out_of_range ? PlainRead::OutOfRange
                                   : ec != std::errc() || *ptr != 0     ? PlainRead::Invalid
                                                                        : PlainRead::Ok;
            EXPECT_EQ(detail::readPlainDoubleFallback(text, got), want);
            if (want == PlainRead::Ok) {
                // Bits are compared because == would take -0.0 for 0.0.
                EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0);
            }
        }
    }
    std::setlocale(LC_NUMERIC, "C");
#endif
}

TEST(NumberText, GeneralTextsReadBackToTheSameFloat) {
    for (float v : {65.2374f, 123.456789f, 0.1f, 1e-5f, 3.4e38f, 7.0f}) {
        auto back = parseFloat(formatGeneral(v));
        ASSERT_TRUE(back.has_value()) << v;
        // Seven digits do not pin down every float, so a millionth of the value is allowed;
        // rounding to seven digits shifts it by at most half of that.
        EXPECT_NEAR(*back, v, std::fabs(v) * 1e-6f) << v;
    }
}

}  // namespace
}  // namespace vesper
