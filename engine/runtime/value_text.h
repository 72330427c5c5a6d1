// Texts of values shared by the whole engine (interpreter conversions, constant folding, serialiser, debugging
// queries, scanner, module reader), formatted independently of the C locale so that every part writes the same.
#pragma once

#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace kestrel {

struct ObjectHeader;

// The special float values module files store.
inline constexpr float kFloatInfinity = std::bit_cast<float>(uint32_t{0x7F800000});
inline constexpr float kFloatNaN = std::bit_cast<float>(uint32_t{0xFFC00000});
inline constexpr float kFloatNegativeInfinity = std::bit_cast<float>(uint32_t{0xFF800000});

// "NaN", "Infinity", "-Infinity", or the value with six significant digits in the shorter of fixed and exponent
// form, without trailing zeros and with an exponent of at least three digits: 1.5, 100000, 1e+006, 1e-005.
std::string floatToNewString(float value);

// The same text in an engine-held buffer that the next call overwrites.
const char* floatToText(float value);

// Decimal text of an int: a minus sign for negative values, no padding.
std::string intToNewString(int32_t value);

// Room for the decimal text of any int: a sign and ten digits.
inline constexpr std::size_t kIntDigits = 11;
// Writes the decimal text of an int (as intToNewString, without a NUL) to the kIntDigits bytes at `out`; returns
// its end.
inline char* writeIntDigits(char* out, int32_t value) { return std::to_chars(out, out + kIntDigits, value).ptr; }

// The leading number of a text as the C functions atof and atoi read it (leading blanks, a sign; for floats also
// hexadecimal, infinities and NaN), in the "C" locale whatever the process's locale is; 0 when none starts the
// text. An int beyond the int range gives the nearest int.
float textToFloat(const char* text);
int32_t textToInt(const char* text);

// A float as an int, rounded half away from zero (v >= 0 gives trunc(v + 0.5), anything else trunc(v - 0.5)); NaN
// and values beyond the int range give the smallest int. The one conversion of running code and constant folding.
int32_t floatToInt(float value);

// Decodes the "~" escapes of the first length characters: ~n newline, ~q double quote, ~r carriage return, ~t tab,
// ~~ a single "~". Nothing for any other escape or a "~" as the last character.
std::optional<std::string> unescapeString(const char* text, std::size_t length);

// The text of an object: "[" its fields in field order separated by "," "]", each a string in double quotes, a
// float with six decimals, an int, a host handle as "#" and the int, an array as "<?}", an object as its own text
// one level deeper. Below the depth "<...>", a null or deleted object "<Null>", the first object met again
// "<Root>". With names the class name and ":" come first and each field is preceded by its name and "=". With a
// limit the text is cut to its first `limit` bytes, and no more of it is made than that needs.
std::string objectText(const ObjectHeader* object, int depth, bool withNames,
                       std::size_t limit = std::string::npos);

// Lower-cases A to Z in place, leaving every other byte as it is.
void toLowerInPlace(std::string& text);

// Lets the calling thread sleep.
void sleepMilliseconds(int milliseconds);

}  // namespace kestrel
