// Seeds from texts, ship seed texts and Roman numerals.
#include <gtest/gtest.h>

#include "game/shell/name_helpers.h"
#include "platform/random.h"

namespace game {
namespace {

TEST(NameHelpers, SeedFromString) {
    EXPECT_EQ(seedFromString("abc"), 686784);
    EXPECT_EQ(seedFromString(""), 0);
    EXPECT_EQ(seedFromString("Andinti"), seedFromString("Andinti"));
    EXPECT_NE(seedFromString("Andinti"), seedFromString("andinti"));
    // Characters above 127 count as their byte value, and long texts wrap in 32 bits instead of failing.
    EXPECT_EQ(seedFromString("\xE9"), 0xE9 * 2336);
    const std::string longText(100000, '\xFF');
    EXPECT_EQ(seedFromString(longText), seedFromString(longText));
}

TEST(NameHelpers, RandomSeedTextDrawsItsLengthThenEachDigit) {
    platform::seedRandom(4242);
    const std::string text = randomSeedText();
    const int32_t after = platform::randomState();

    platform::seedRandom(4242);
    const int32_t k = platform::Rand(1, 90);
    std::string expected = "random-";
    for (int32_t i = 0; i <= k; ++i) expected += static_cast<char>('0' + platform::Rand(0, 9));
    EXPECT_EQ(text, expected);
    EXPECT_EQ(platform::randomState(), after);
    EXPECT_EQ(text.size(), 7u + static_cast<std::size_t>(k) + 1);
}

TEST(NameHelpers, ToRoman) {
    const struct {
        int32_t n;
        const char* text;
    } cases[] = {{1, "I"},       {4, "IV"},        {9, "IX"},   {14, "XIV"}, {40, "XL"},   {90, "XC"},
                 {400, "CD"},    {1999, "MCMXCIX"}, {3000, "MMM"}, {3001, ""},   {0, ""},      {-5, ""}};
    for (const auto& c : cases) EXPECT_EQ(toRoman(c.n), c.text) << c.n;
}

}  // namespace
}  // namespace game
