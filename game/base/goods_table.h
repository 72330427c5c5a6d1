// The goods table: the 32 goods the galaxy trades, each with its name, base price, base availability and kind,
// and the name-to-index lookup every part of the game uses. A good's index (0..31, in table order) is its
// identity everywhere: in cargo holds, in the systems' stock and price arrays, in trade routes and in save games.
// The table is data, read by ships, belts and markets alike; trading at a market lives with the stations.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace game {

inline constexpr int32_t kGoodCount = 32;

// True for a good index, 0..31. Goods come from script and save data too: an index outside the table trades
// nothing.
inline bool isGood(int32_t good) { return good >= 0 && good < kGoodCount; }

// The goods table, filled once at start-up by initGoods and never changed afterwards.
extern std::array<std::string, kGoodCount> goodName;
extern std::array<int32_t, kGoodCount> goodBasePrice;
extern std::array<int32_t, kGoodCount> goodBaseAvail;  // base availability, a stock size in units
extern std::array<std::string, kGoodCount> goodCategory;  // "mineral", "gas", "base" or "food"

// Fills the goods table from the built-in table (readGoodsTable). Called by the first start-up loader.
void initGoods();
void readGoodsTable();

// The index of the first good whose name equals `name` ignoring case; 0 ("Titanium") when none does.
int32_t getGoodIndex(std::string_view name);

// The names of the goods whose base price is strictly above `price`, in table order.
platform::TextList listGoodsPricedAbove(float price);

}  // namespace game
