// Trading at a system's market, best buys and market statistics.
#include "game/stations/goods.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "game/base/geometry.h"
#include "game/ships/player_ship.h"
#include "game/ships/station.h"
#include "game/ships/system_stations.h"
#include "game/stations/trade_routes.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"

namespace game {

namespace {

// Start values of the statistics over an empty galaxy, and of the best-buy search.
constexpr int32_t kNoMinimum = 999999999;
// Still in buy_price when no system has a price above 0. The sell price then stays 0 too, so the
// profit is -9999999 and the good sorts behind those that have a real price.
constexpr int32_t kNoBuyPrice = 9999999;

// Amount times price, wrapping to 32 bits as the game's integers do.
int32_t times(int32_t amount, int32_t price) {
    // The product is formed in 64 bits because overflow of a signed 32-bit product is undefined;
    // the cast then keeps the low 32 bits, so 65536 times 65536 gives 0.
    return static_cast<int32_t>(static_cast<int64_t>(amount) * price);
}

// The system a station trades in; null for a station outside every system.
std::shared_ptr<system> marketOf(const station& s) { return s.sys.lock(); }

// The divisor of the averages: systems with at least one available, undestroyed station, at least 1.
int32_t systemsWithStations() {
    // Reads universe without a check, so the caller must have made sure that it is set, as
    // averageOf does.
    const auto count = std::count_if(universe->systems.begin(), universe->systems.end(),
                                     [](const auto& s) { return !compileStationsHere(*s, 1).empty(); });
    return std::max<int32_t>(1, static_cast<int32_t>(count));
}

using MarketColumn = std::array<int32_t, kGoodCount> system::*;

// The member pointer selects the price or the stock column, so one body serves both. Systems
// without a usable station still add to the sum but not to the divisor: prices 10, 20 and 30 with
// one such system give 60 / 2 = 30.
int32_t averageOf(MarketColumn column, int32_t good) {
    if (!universe || !isGood(good)) return 0;
    // Summed in 64 bits so that large stocks cannot overflow before the division, which truncates.
    int64_t sum = 0;
    for (const auto& s : universe->systems) sum += ((*s).*column)[good];
    return static_cast<int32_t>(sum / systemsWithStations());
}

int32_t maxOf(MarketColumn column, int32_t good) {
    int32_t best = 0;
    if (!universe || !isGood(good)) return best;
    for (const auto& s : universe->systems) best = std::max(best, ((*s).*column)[good]);
    return best;
}

// A price or stock of 0 counts here, so one system at 0 makes the minimum 0; findBestBuy skips
// such prices instead.
int32_t minOf(MarketColumn column, int32_t good) {
    int32_t best = kNoMinimum;
    if (!universe || !isGood(good)) return best;
    for (const auto& s : universe->systems) best = std::min(best, ((*s).*column)[good]);
    return best;
}

}  // namespace

int32_t buyGoods(playerControlled& ship, const station& seller, int32_t good, int32_t amount) {
    const auto market = marketOf(seller);
    if (!market || !isGood(good)) return 0;
    const int32_t price = market->stock_BaseCost[good];
    // Room and stock limit the amount before money does. Asking for 10 with room for 6 and a stock
    // of 8 leaves 6.
    amount = std::min({amount, ship.getCargoFree(), market->stock_BaseAvail[good]});
    int32_t cost = times(amount, price);
    // Six units at 30 cost 180; with 100 in hand the amount drops to 100 / 30 = 3 and the cost to
    // 90. The test for a price above 0 also guards the division.
    if (ship.money < cost && price > 0) {
        amount = ship.money / price;
        cost = times(amount, price);
    }
    // Stock, money and hold all change by the reduced amount, so this must come after both limits.
    market->stock_BaseAvail[good] -= amount;
    ship.changeMoney(-cost, "NONE");
    ship.cargo[good] += amount;
    return cost;
}

// The amount is not checked against the hold here; a larger one would take the cargo count below
// 0.
int32_t sellGoods(playerControlled& ship, const station& buyer, int32_t good, int32_t amount) {
    const auto market = marketOf(buyer);
    if (!market || !isGood(good)) return 0;
    const int32_t income = times(amount, market->stock_BaseCost[good]);
    market->stock_BaseAvail[good] += amount;
    ship.changeMoney(income, "NONE");
    ship.cargo[good] -= amount;
    return income;
}

int32_t bestBuy::compare(const GoodsCollection& other) const {
    if (!dynamic_cast<const bestBuy*>(&other)) return 0;
    if (profit == other.profit) return 0;
    return profit < other.profit ? 1 : -1;
}

// The result is not null even without a universe or for an invalid good; check its stations
// instead. Prices 0, 40, 25 and 40 sell at the second system and buy at the third, for a profit of
// 15.
std::shared_ptr<bestBuy> findBestBuy(int32_t good) {
    auto best = std::make_shared<bestBuy>();
    best->item = good;
    best->buy_price = kNoBuyPrice;
    if (universe && isGood(good)) {
        for (const auto& s : universe->systems) {
            if (s->stock_BaseCost[good] > best->sell_price) {
                best->sell_price = s->stock_BaseCost[good];
                best->sell_station = s;
            }
        }
        for (const auto& s : universe->systems) {
            const int32_t price = s->stock_BaseCost[good];
            if (price > 0 && price < best->buy_price) {
                best->buy_price = price;
                best->buy_station = s;
            }
        }
    }
    best->profit = best->sell_price - best->buy_price;
    return best;
}

int32_t averagePrice(int32_t good) { return averageOf(&system::stock_BaseCost, good); }
int32_t maxPrice(int32_t good) { return maxOf(&system::stock_BaseCost, good); }
int32_t minPrice(int32_t good) { return minOf(&system::stock_BaseCost, good); }
int32_t averageStock(int32_t good) { return averageOf(&system::stock_BaseAvail, good); }
int32_t maxStock(int32_t good) { return maxOf(&system::stock_BaseAvail, good); }
int32_t minStock(int32_t good) { return minOf(&system::stock_BaseAvail, good); }

int32_t findTradeRouteForGood(int32_t good, int32_t& profit, int32_t& distance, float& factor) {
    for (const auto& route : tradeRoutes) {
        if (route->carryingIndex != good) continue;
        profit = route->profit;
        // The route's ends are weak references; if either is gone the distance is reported as 0,
        // but the route still counts as found.
        const auto from = route->fromStation.lock();
        const auto to = route->toStation.lock();
        distance = from && to ? platform::toInt(getDistance(from->x, from->y, to->x, to->y)) : 0;
        factor = 1.0f;
        return 1;
    }
    return 0;
}

// `a` and `b` are divisors and must not be 0. Price 50 with a = 100 and stock 30 with b = 60 give
// 1 - (0.5 + 0.5) / 2 = 0.5. The 0 for a missing market looks the same as a price at `a` with a
// stock at `b`.
float estimatePrice(const station& at, int32_t good, float a, float b) {
    const auto market = marketOf(at);
    if (!market || !isGood(good)) return 0;
    const float price = static_cast<float>(market->stock_BaseCost[good]);
    const float stock = static_cast<float>(market->stock_BaseAvail[good]);
    return 1.0f - (price / a + stock / b) / 2.0f;
}

int32_t countCargoUnits(const smallShip& ship) {
    return std::accumulate(ship.cargo.begin(), ship.cargo.begin() + kGoodCount, 0);
}

// Looks at prices alone, so a market with prices but no stock is not empty.
bool isMarketEmpty(const system& market) {
    return std::accumulate(market.stock_BaseCost.begin(), market.stock_BaseCost.end(), 0) < 100;
}

}  // namespace game
