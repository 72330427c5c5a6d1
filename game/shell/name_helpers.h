// Name helpers that feed or follow the global random generator: deterministic seeds from texts, the random seed
// text every new ship gets, and Roman numerals for generated body names.
#pragma once

#include <cstdint>
#include <string>

namespace game {

// Sum of character code x ((position + 2337) AND 0x1FFFFFF8) over the 1-based positions, wrapping in 32 bits.
int32_t seedFromString(const std::string& text);

// "random-" followed by k + 1 random digits, k = Rand(1, 90) drawn first.
std::string randomSeedText();

// Roman numerals for 1..3000; anything else gives the empty text.
std::string toRoman(int32_t n);

}  // namespace game
