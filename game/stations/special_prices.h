// Special prices: a few star systems are known for one good, whose price and stock there are set afresh around
// fixed values every time the player docks in the system, whatever the economy and trading left.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

class specialPrice {
public:
    // A new override appended to specialPrices.
    static std::shared_ptr<specialPrice> addSpecialPrice(const std::string& item, const std::string& system,
                                                         int32_t cost, int32_t v1, int32_t stock, int32_t v2);
    // Replaces specialPrices by the game's table. Called when the story director starts.
    static void setupSpecialPrices();
    // Applies every override of the player's current system (names compared ignoring case): the good's price
    // becomes cost +- v1, then its stock stock +- v2, neither below 0. Called when the player docks.
    static void initialiseSpecialPrices();

    std::string item;    // the good's name
    int32_t cost = 0;    // centre price
    int32_t v1 = 0;      // price spread
    int32_t stock = 0;   // centre stock
    int32_t v2 = 0;      // stock spread
    std::string system;  // the star system's name
};

// The overrides, in the order they were added.
inline std::vector<std::shared_ptr<specialPrice>> specialPrices;

}  // namespace game
