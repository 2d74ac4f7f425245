#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/NumberText.h"

namespace vesper {
namespace {

struct GeneralCase {
    double value;
    const char* text;
};

TEST(NumberText, GeneralFormatHasSevenSignificantDigits) {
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

struct IntCase {
    const char* text;
    std::optional<int32_t> value;
};

TEST(NumberText, IntegerReaderAcceptsWhiteSpaceAndOneSignOnly) {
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

TEST(NumberText, GeneralTextsReadBackToTheSameFloat) {
    for (float v : {65.2374f, 123.456789f, 0.1f, 1e-5f, 3.4e38f, 7.0f}) {
        auto back = parseFloat(formatGeneral(v));
        ASSERT_TRUE(back.has_value()) << v;
        EXPECT_NEAR(*back, v, std::fabs(v) * 1e-6f) << v;
    }
}

}  // namespace
}  // namespace vesper
