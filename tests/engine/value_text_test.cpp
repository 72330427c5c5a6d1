// Value texts: float and int texts (also with a non-C locale set in the process), the special float values, and
// the decoding of "~" escapes.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <limits>
#include <string>

#include "engine/runtime/value_text.h"

namespace {

using namespace kestrel;

struct FloatCase {
    float value;
    const char* text;
};

// Finite values keep at most six significant digits, and exponents are padded to three: 123456789
// becomes 1.23457e+008. Neighbouring cases mark where the form changes: 100000 and 0.0001 stay
// plain, 1000000 and 0.00001 do not.
const FloatCase kFloatCases[] = {
    {1.5f, "1.5"},
    {100000.0f, "100000"},
    {1000000.0f, "1e+006"},
    {0.0001f, "0.0001"},
    {0.00001f, "1e-005"},
    {-2.25f, "-2.25"},
    {0.0f, "0"},
    {1.0f / 3.0f, "0.333333"},
    {123456789.0f, "1.23457e+008"},
    {3.0e38f, "3e+038"},
    {1.0e-40f, "9.99995e-041"},  // a denormal, widened exactly
    {kFloatInfinity, "Infinity"},
    {kFloatNegativeInfinity, "-Infinity"},
    {kFloatNaN, "NaN"},
    {std::numeric_limits<float>::quiet_NaN(), "NaN"},  // whatever the sign bit
};

void expectNumberTexts() {
    for (const FloatCase& c : kFloatCases) {
        EXPECT_EQ(floatToNewString(c.value), c.text) << c.text;
        EXPECT_STREQ(floatToText(c.value), c.text);
    }
    EXPECT_EQ(intToNewString(0), "0");
    EXPECT_EQ(intToNewString(-42), "-42");
    EXPECT_EQ(intToNewString(1234567), "1234567");
    // The magnitude 2147483648 does not fit in an int32_t, so negating the value before printing
    // would overflow.
    EXPECT_EQ(intToNewString(INT32_MIN), "-2147483648");
}

TEST(ValueTextTest, NumberTexts) { expectNumberTexts(); }

TEST(ValueTextTest, NumberTextsIgnoreTheProcessLocale) {
    // Copied at once, because a later setlocale() call may overwrite the text it returned.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.utf8") && !std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        GTEST_SKIP() << "no German locale installed";
    }
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    expectNumberTexts();
    // The locale belongs to the whole process, so later tests would otherwise run under the German
    // one.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(ValueTextTest, SpecialFloatBits) {
    EXPECT_EQ(std::bit_cast<uint32_t>(kFloatInfinity), 0x7F800000u);
    // Compared by bits because a NaN is unequal even to itself; this one has its sign bit set.
    EXPECT_EQ(std::bit_cast<uint32_t>(kFloatNaN), 0xFFC00000u);
    EXPECT_EQ(std::bit_cast<uint32_t>(kFloatNegativeInfinity), 0xFF800000u);
}

TEST(ValueTextTest, Escapes) {
    struct Case {
        const char* text;
        // nullopt marks a refused text, with an unknown escape or a tilde at its end, while an
        // empty string is a valid result.
        std::optional<std::string> decoded;
    };
    const Case cases[] = {
        {"a~nb", std::string("a\nb")},
        {"~q~r~t", std::string("\"\r\t")},
        {"~~q", std::string("~q")},
        {"plain", std::string("plain")},
        {"", std::string()},
        {"~x", std::nullopt},
        {"ab~", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unescapeString(c.text, std::strlen(c.text)), c.decoded) << c.text;
    }
    EXPECT_EQ(unescapeString("ab~n", 2), std::string("ab"));  // only the given length is read
    EXPECT_EQ(unescapeString("a~", 1), std::string("a"));
}

TEST(ValueTextTest, LowerCasingTouchesOnlyAsciiLetters) {
    // The last byte is a capital letter in Latin-1, which a locale-aware conversion could change.
    std::string text = "Hello WORLD_09\xC4";
    toLowerInPlace(text);
    EXPECT_EQ(text, "hello world_09\xC4");
}

}  // namespace
