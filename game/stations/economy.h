// The economy: every star system with stations gets a stock and a price for each good, each good is made cheap
// in one system and dear in another (its trade route), and each system is marked with the good it imports and
// the good it exports. The operations are methods of the story director (story_director.h); this header holds
// the record of the last generation, which the goods dump reads.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace game {

class system;

// Per good, what the last generateEconomy set: the cheap system's price and stock, the dear system's price and
// stock, and the difference of the two prices.
struct EconomyRecord {
    std::array<int32_t, 32> goodStartPrice{};
    std::array<int32_t, 32> goodEndPrice{};
    std::array<int32_t, 32> goodRouteProfit{};
    std::array<int32_t, 32> goodStartAvail{};
    std::array<int32_t, 32> goodEndAvail{};
};
inline EconomyRecord economyRecord;

// True when the system has at least one available station that is not destroyed.
bool systemHasStations(const system& s);

}  // namespace game
