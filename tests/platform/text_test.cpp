// Text helpers: 1-based positions clipped to the text, Latin-1 case, and number texts that ignore the C locale.
#include "platform/text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

namespace {

using namespace platform;

// Positions start at 1, and the asked range is laid over the text before it is cut.
// mid("voidrend", 0, 3) asks for positions 0, 1 and 2; position 0 does not exist, so "vo" remains.
// A start of -5 with 3 characters ends before the text begins and gives "". A start past the end,
// a zero count or a negative count gives "" as well.
TEST(TextTest, MidLeftRightClipToTheText) {
    struct Case { std::string got, expected; };
    const Case cases[] = {
        {mid("voidrend", 1, 4), "void"}, {mid("voidrend", 5), "rend"},  {mid("voidrend", 7, 10), "nd"},
        {mid("voidrend", 0, 3), "vo"},   {mid("voidrend", -5, 3), ""},  {mid("voidrend", 9, 1), ""},
        {mid("voidrend", 3, 0), ""},     {mid("", 1, 1), ""},
        {left("abc", 2), "ab"},          {left("abc", 9), "abc"},        {left("abc", -1), ""},
        {right("abc", 2), "bc"},         {right("abc", 9), "abc"},       {right("abc", 0), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

// The result is a 1-based position in the whole text, not relative to the start, and 0 means not
// found. A start below 1 searches from the beginning. An empty part gives 0, unlike
// std::string::find, which would report a match at once. In "aaa" the search for "aa" from 2 finds
// the overlapping match at 2.
TEST(TextTest, InstrFindsOneBasedPositions) {
    struct Case { const char* text; const char* part; int32_t start, expected; };
    const Case cases[] = {
        {"a,b,c", ",", 1, 2}, {"a,b,c", ",", 3, 4}, {"a,b,c", ",", 5, 0}, {"a,b,c", "x", 1, 0},
        {"a,b,c", "", 1, 0},  {"a,b,c", "a", -3, 1}, {"a,b,c", "c", 99, 0}, {"", "a", 1, 0},
        {"aaa", "aa", 2, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(instr(c.text, c.part, c.start), c.expected) << c.text << " " << c.part;
}

TEST(TextTest, ReplaceTrimAndCase) {
    EXPECT_EQ(replace("a.b.c", ".", ":"), "a:b:c");
    EXPECT_EQ(replace("aaaa", "aa", "a"), "aa");  // no overlap, no rescanning of what was put in
    // An empty search text leaves the input alone; it would otherwise match at every position.
    EXPECT_EQ(replace("abc", "", "x"), "abc");
    EXPECT_EQ(replace("x [BR] y", " [BR] ", "\n"), "x\ny");
    EXPECT_EQ(trim(" \t name \r\n"), "name");
    EXPECT_EQ(trim("   "), "");
    EXPECT_EQ(upper("abc xyz 123"), "ABC XYZ 123");
    // Latin-1: e-acute and a-ring map; the division sign, sharp s and y-diaeresis have no counterpart.
    EXPECT_EQ(upper("\xE9\xE5\xF7\xDF\xFF"), "\xC9\xC5\xF7\xDF\xFF");
    // The multiplication sign 0xD7 lies among the Latin-1 capitals, so adding 0x20 to that whole
    // range would turn it into the division sign 0xF7.
    EXPECT_EQ(lower("ABC \xC9\xC5\xD7"), "abc \xE9\xE5\xD7");
}

TEST(TextTest, NumbersPrintAsTheGamePrintsThem) {
    EXPECT_EQ(intToText(-1500), "-1500");
    // The smallest value has no positive counterpart in 64 bits, so negating it before printing
    // would overflow.
    EXPECT_EQ(intToText(INT64_MIN), "-9223372036854775808");
    struct Case { float in; const char* out; };
    const Case cases[] = {
        {0.5f, "0.500000000"},       {123.4f, "123.400002"},       {100.0f, "100.000000"},
        {0.0f, "0.00000000"},        {-1.5f, "-1.50000000"},       {123456789.0f, "123456792."},
        {1e10f, "1.00000000e+010"},  {1e-5f, "9.99999975e-006"},   {0.0001f, "9.99999975e-005"},
        {0.001f, "0.00100000005"},   {3.4e38f, "3.39999995e+038"},
    };
    for (const Case& c : cases) EXPECT_EQ(floatToText(c.in), c.out);
    EXPECT_EQ(doubleToText(0.1), "0.10000000000000001");
    EXPECT_EQ(doubleToText(1.0), "1.0000000000000000");
    EXPECT_EQ(doubleToText(1e300), "1.0000000000000001e+300");
}

// The float text is the C library's "%#.9g" apart from the exponent's minimum of three digits.
TEST(TextTest, FloatTextsMatchTheCLibrary) {
    // The fixed seed gives the same bit patterns on each run. Drawing bits instead of values
    // spreads the samples over the exponents, tiny and huge ones included.
    std::mt19937 bits(7);
    for (int i = 0; i < 20000; ++i) {
        const float v = std::bit_cast<float>(static_cast<uint32_t>(bits()));
        if (!std::isfinite(v)) continue;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%#.9g", static_cast<double>(v));
        std::string expected = buf;
        const size_t e = expected.find('e');
        // Four characters from the 'e' on mean a sign and two digits. The zero goes in behind the
        // sign, so "e+10" becomes "e+010"; a library that already prints three digits is left as
        // it is.
        if (e != std::string::npos && expected.size() - e == 4) expected.insert(e + 2, "0");
        // The bit pattern is printed on failure because it identifies the float exactly.
        ASSERT_EQ(floatToText(v), expected) << std::bit_cast<uint32_t>(v);
    }
}

TEST(TextTest, TextToNumberTakesTheLeadingDigits) {
    struct IntCase { const char* in; int32_t out; };
    const IntCase ints[] = {{"42", 42},         {"  -17abc", -17},      {"+5", 5},     {"abc", 0},
                            {"", 0},            {"12.9", 12},           {"- 5", 0},    {"\t\r\n 7", 7},
                            {"2147483647", INT32_MAX}, {"2147483648", INT32_MIN}, {"-2147483648", INT32_MIN},
                            {"$10", 0}};
    // Reading stops at the first character that does not fit, so "- 5" has a sign without digits
    // and gives 0. A value beyond 32 bits gives INT32_MIN even when it is positive, as
    // "2147483648" shows.
    for (const IntCase& c : ints) EXPECT_EQ(textToInt(c.in), c.out) << c.in;

    struct FloatCase { const char* in; double out; };
    const FloatCase floats[] = {{"1.5", 1.5},   {" -2.25e2x", -225}, {".5", 0.5},   {"5.", 5},  {".", 0},
                                {"e5", 0},      {"1e", 1},           {"1e+", 1},    {"inf", 0}, {"nan", 0},
                                {"0x10", 0},    {"1,5", 1},          {"1e-400", 0}, {"-", 0},   {"3E2", 300},
                                {"0.000000000000000000000000000000000000000000000000000000000000000000000000000000"
                                 "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
                                 "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
                                 "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
                                 "0000000000000000000000000000000000000000000000000000000000000001", 0}};
    // An exponent without digits is dropped, so "1e+" reads as 1. The words inf and nan and the
    // hexadecimal form, which strtod accepts, count as ordinary text here.
    for (const FloatCase& c : floats) EXPECT_EQ(textToFloat(c.in), c.out) << c.in;
    EXPECT_EQ(textToFloat("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(textToFloat("-1e400"), -std::numeric_limits<double>::infinity());
}

TEST(TextTest, NumberTextsIgnoreTheLocale) {
    // The returned pointer refers to storage that a later setlocale call may overwrite, so the
    // name is copied before the locale changes.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    const std::string localePrint = probe;
    // The results are collected first and checked after the locale is restored. A failing ASSERT
    // leaves the function at once and would otherwise pass the German locale on to later tests.
    const std::string text = floatToText(1.5f);
    const double parsed = textToFloat("2.75");
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_EQ(localePrint, "1,5");  // the locale is really in force
    EXPECT_EQ(text, "1.50000000");
    EXPECT_EQ(parsed, 2.75);
}

TEST(TextTest, TextListsCompareByValue) {
    TextList list = {"SMUGGLING", "MURDER", "SMUGGLING"};
    const std::string probe = std::string("MUR") + "DER";  // a different object with the same text
    EXPECT_TRUE(contains(list, probe));
    EXPECT_FALSE(contains(list, "murder"));
    // Only the first match goes, and the remaining entries keep their order.
    EXPECT_TRUE(removeFirst(list, "SMUGGLING"));
    EXPECT_EQ(list, (TextList{"MURDER", "SMUGGLING"}));
    EXPECT_FALSE(removeFirst(list, "THEFT"));
}

}  // namespace
