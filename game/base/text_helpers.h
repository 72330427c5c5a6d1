// Text helpers shared by the game: comparison without regard to case, money and thousands formatting, fields of
// separated texts, character counts and the height of a wrapped text block.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace game {

// lower(a) == lower(b), without making either.
inline bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return platform::lowerChar(x) == platform::lowerChar(y); });
}

// "$", a "-" for negative values, then the digits with "," before every group of three: -1500 gives "$-1,500".
std::string formatMoney(int64_t value);

// The digits with "," before every group of three (12345 gives "12,345"); a sign stays in front of the digits.
std::string formatThousands(int64_t value);

// Field n (from 0) of `text` split at the one-character `separator`; empty fields count; "" when there is none.
std::string getStringField(std::string_view text, std::string_view separator, int32_t n);

// How many characters of `text` equal the one-character text `ch`.
int32_t countChar(std::string_view text, std::string_view ch);

// Height of `text` wrapped at `width` pixels in the current font: (text width / width + 1) lines of lineHeight.
int32_t textBlockHeight(std::string_view text, int32_t width, int32_t lineHeight);

}  // namespace game
