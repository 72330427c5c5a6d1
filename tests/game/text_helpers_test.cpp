// Money and thousands formatting, separated fields and character counts.
#include <gtest/gtest.h>

#include "game/base/text_helpers.h"
#include "platform/font.h"
#include "tests/game/drawing_fixture.h"

namespace game {
namespace {

// Checks the text helpers by calling each one with literal inputs and comparing the whole result,
// mostly from tables of cases walked in a loop. Only the last test depends on shared state: it
// installs a monospaced font before it measures and takes it away again at its end.
TEST(TextHelpers, FormatMoney) {
    const struct {
        int64_t value;
        const char* text;
    } cases[] = {{1234567, "$1,234,567"}, {-1500, "$-1,500"}, {0, "$0"},         {999, "$999"},
                 {1000, "$1,000"},        {-1, "$-1"},        {100000, "$100,000"}, {-999, "$-999"},
                 {INT32_MIN, "$-2,147,483,648"}};
    for (const auto& c : cases) EXPECT_EQ(formatMoney(c.value), c.text) << c.value;
}

TEST(TextHelpers, FormatThousandsKeepsTheSignBeforeTheDigits) {
    EXPECT_EQ(formatThousands(12345), "12,345");
    EXPECT_EQ(formatThousands(123), "123");
    EXPECT_EQ(formatThousands(123456), "123,456");
    EXPECT_EQ(formatThousands(-123456), "-123,456");
}

TEST(TextHelpers, GetStringField) {
    // Fields count from 0. Two adjacent separators enclose an empty field, and an index below 0 or
    // past the last field gives an empty string as well. An empty separator splits nothing, so
    // field 0 is the whole text. The separator ";x" still splits "a;b" at the ';', so it is not
    // matched as a whole.
    const struct {
        const char* text;
        const char* separator;
        int32_t n;
        const char* field;
    } cases[] = {{"a,,c", ",", 0, "a"},  {"a,,c", ",", 1, ""},   {"a,,c", ",", 2, "c"}, {"a,,c", ",", 5, ""},
                 {"a,,c", ",", -1, ""},  {"", ",", 0, ""},       {",", ",", 1, ""},     {"x|y", "|", 1, "y"},
                 {"abc", ",", 0, "abc"}, {"abc", "", 0, "abc"},  {"abc", "", 1, ""},    {"a;b", ";x", 1, "b"}};
    for (const auto& c : cases) EXPECT_EQ(getStringField(c.text, c.separator, c.n), c.field) << c.text << " " << c.n;
}

TEST(TextHelpers, CountChar) {
    EXPECT_EQ(countChar("a,b,,c", ","), 3);
    EXPECT_EQ(countChar("abc", "x"), 0);
    EXPECT_EQ(countChar("abc", ""), 0);
    EXPECT_EQ(countChar("", ","), 0);
}

TEST(TextHelpers, TextBlockHeightCountsWrappedLines) {
    platform::setFont(testing::monospacedFont());  // 10 pixels a character
    EXPECT_EQ(textBlockHeight("ABCDEFGHIJ", 30, 12), 48);  // 100 / 30 + 1 = 4 lines
    EXPECT_EQ(textBlockHeight("ABC", 30, 12), 24);         // exactly the width: 2 lines
    EXPECT_EQ(textBlockHeight("", 30, 12), 12);
    EXPECT_EQ(textBlockHeight("AB", 0, 12), 252);  // a width of 0 counts as 1 pixel instead of failing
    // The current font is global, so it is unset to keep later tests from measuring with it.
    platform::setFont(nullptr);
}

}  // namespace
}  // namespace game
