// Name helpers that feed or follow the global random generator: deterministic seeds from texts, the random seed
// text every new ship gets, Roman numerals for generated body names and person names from the name lists. The
// number and order of their draws is part of what they promise.
#pragma once

#include <cstdint>
#include <string>

#include "platform/text.h"

namespace game {

// Sum of character code x ((position + 2337) AND 0x1FFFFFF8) over the 1-based positions, wrapping in 32 bits.
int32_t seedFromString(const std::string& text);

// "random-" followed by k + 1 random digits, k = Rand(1, 90) drawn first.
std::string randomSeedText();

// Roman numerals for 1..3000; anything else gives the empty text.
std::string toRoman(int32_t n);

// First names: the male list followed by the female list; the first kMaleNameCount entries are male.
inline constexpr int32_t kMaleNameCount = 948;
extern platform::TextList firstNames;
extern platform::TextList surnames;

// The lists of registrations of ships generated in the current star system (lower case), destroyed or not.
extern platform::TextList destroyedShipNames;

// Fills firstNames and surnames from the three name files, one entry per line, replacing what they held.
void loadPersonNameLists();

// A full name, upper case and trimmed; about once in 1000 calls a line of the special-name file instead.
std::string randomPersonName(int32_t male);

}  // namespace game
