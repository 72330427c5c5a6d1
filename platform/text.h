// Text helpers as the game uses them. Game texts are byte strings (one byte per character, Latin-1) and
// positions are 1-based. Number conversions never depend on the C locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// `count` characters from 1-based position `pos` (all the rest when count < 0). The window is clipped to the
// text, so positions before 1 or past the end give fewer characters, never a fault.
std::string mid(std::string_view text, int32_t pos, int32_t count = -1);
std::string left(std::string_view text, int32_t count);
std::string right(std::string_view text, int32_t count);

// 1-based position of the first `part` at or after `start`, or 0 when it is absent or `part` is empty.
int32_t instr(std::string_view text, std::string_view part, int32_t start = 1);

// Every occurrence of `from`, scanning left to right without overlap; an empty `from` changes nothing.
std::string replace(std::string_view text, std::string_view from, std::string_view to);

// Drops characters with codes up to 32 (blanks, tabs, line breaks, control characters) from both ends.
std::string trim(std::string_view text);

// Case mapping of Latin-1 letters (a-z and the accented letters that have a Latin-1 counterpart).
std::string upper(std::string_view text);
std::string lower(std::string_view text);
// One Latin-1 letter's case: a-z/A-Z, and 0xE0-0xFE/0xC0-0xDE apart from the division and multiplication signs.
inline char upperChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) return static_cast<char>(u - 32);
    return c;
}
inline char lowerChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) return static_cast<char>(u + 32);
    return c;
}

// Number to text: whole numbers in decimal; floats with nine significant digits and doubles with seventeen,
// trailing zeros and the decimal point kept ("%#.9g": 0.5 is "0.500000000", 100 is "100.000000"), exponents
// with at least three digits ("1.00000000e+010").
std::string intToText(int64_t value);
std::string floatToText(float value);
std::string doubleToText(double value);

// Text to number: leading blanks, an optional sign, then the leading digits; whatever follows is ignored and a
// text without leading digits gives 0. Whole numbers wrap to 32 bits as the game's integers do.
int32_t textToInt(std::string_view text);
// Also takes a fraction and an exponent ("-1.5e3x" is -1500); too large a value gives an infinity.
double textToFloat(std::string_view text);
// True when the whole text, blanks around it aside, is one number as those read it: an optional sign and
// digits, and unless `whole` a fraction and an exponent ("12", "-3" and, not whole, "0.5", "1e3").
bool isNumberText(std::string_view text, bool whole);

// Lists of texts compare texts by value.
using TextList = std::vector<std::string>;
bool contains(const TextList& list, std::string_view text);
// Removes the first entry equal to `text`; true when there was one.
bool removeFirst(TextList& list, std::string_view text);

}  // namespace platform
