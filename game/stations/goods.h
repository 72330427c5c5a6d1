// Trading in goods: buying and selling at a star system's market, the best places to buy and sell a good, and the
// market statistics over the galaxy. The goods themselves (names, prices, kinds) are the table of
// game/base/goods_table.h.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "game/base/goods_table.h"

namespace game {

class smallShip;
class playerControlled;
class station;
class system;

// The player buys up to `amount` units of `good` from the market of the station's system: no more than the
// hold's free room, the system's stock and the player's money allow. Returns the cost paid.
int32_t buyGoods(playerControlled& ship, const station& seller, int32_t good, int32_t amount);
// The player sells `amount` units at the system's price (which does not change); returns the income. The
// caller passes at most what the hold carries.
int32_t sellGoods(playerControlled& ship, const station& buyer, int32_t good, int32_t amount);

// The best place to buy (lowest price above 0) and to sell (highest price) one good in the galaxy.
class GoodsCollection {
public:
    virtual ~GoodsCollection() = default;

    int32_t item = 0;
    int32_t buy_price = 0;
    std::shared_ptr<system> buy_station;  // null when no system sells the good
    int32_t sell_price = 0;
    std::shared_ptr<system> sell_station;  // null when no system prices the good above 0
    int32_t profit = 0;                    // sell_price - buy_price
};

// A GoodsCollection ordered so that an ascending sort puts the largest profit first.
class bestBuy : public GoodsCollection {
public:
    // 0 for equal profits, 1 when this profit is smaller, -1 when larger; 0 against anything not a bestBuy.
    int32_t compare(const GoodsCollection& other) const;
};

// Walks universe->systems: the first system with the highest price sells best, the first with the lowest price
// above 0 buys best. With no such system the side stays empty, at sell price 0 or buy price 9999999.
std::shared_ptr<bestBuy> findBestBuy(int32_t good);

// Market statistics of one good over universe->systems. The averages divide the sum over every system by the
// number of systems with an available, undestroyed station (1 when there is none). The minima are 999999999
// and the maxima 0 for an empty galaxy.
int32_t averagePrice(int32_t good);
int32_t maxPrice(int32_t good);
int32_t minPrice(int32_t good);
int32_t averageStock(int32_t good);
int32_t maxStock(int32_t good);
int32_t minStock(int32_t good);

// 1 when a trade route carries the good: the first such route gives its profit, the distance between its two
// systems (truncated) and the factor 1.0. 0, leaving the outputs alone, when no route does.
int32_t findTradeRouteForGood(int32_t good, int32_t& profit, int32_t& distance, float& factor);

// 1 - (price / a + stock / b) / 2, from the good's price and stock in the station's system.
float estimatePrice(const station& at, int32_t good, float a, float b);

// The sum of the ship's 32 cargo counts.
int32_t countCargoUnits(const smallShip& ship);

// True when the 32 prices of the system's market add up to less than 100 (an economy not generated yet).
bool isMarketEmpty(const system& market);

}  // namespace game
