// Trade routes: making them, picking tips from them, listing them and the price-moving routes of the
// import/export marks.
#include "game/stations/trade_routes.h"

#include <cmath>
#include <string>
#include <vector>

#include "game/base/draw_text.h"
#include "game/base/goods_table.h"
#include "game/ships/system_stations.h"
#include "game/stations/story_director.h"
#include "game/universe/random_pick.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

// Makes trade routes, either from the prices as they stand or by changing the prices to suit the
// route, and appends them to the shared list tradeRoutes. computeTradeRoutes empties that list and
// fills it from the import and export marks, then adds a few price-moving routes. The pickers draw
// from the list at random, and sorting and drawing work on the same list. Stored profits do not
// follow later price changes.
int32_t priceAt(const std::shared_ptr<system>& s, int32_t good) {
    return s && isGood(good) ? s->stock_BaseCost[static_cast<std::size_t>(good)] : 0;
}

}  // namespace

std::shared_ptr<goodTradeRoute> goodTradeRoute::create(const std::shared_ptr<system>& from,
                                                       const std::shared_ptr<system>& to, int32_t good) {
    auto route = std::make_shared<goodTradeRoute>();
    route->fromStation = from;
    route->toStation = to;
    route->carryingIndex = good;
    // Fixed at this moment: bought at 40 and sold at 75 gives 35. An absent system or an invalid
    // good counts as price 0.
    route->profit = priceAt(to, good) - priceAt(from, good);
    tradeRoutes.add(route);
    return route;
}

std::shared_ptr<goodTradeRoute> goodTradeRoute::createEffect(const std::shared_ptr<system>& from,
                                                             const std::shared_ptr<system>& to, int32_t good) {
    auto route = std::make_shared<goodTradeRoute>();
    route->life = platform::Rand(20000, 60000);
    route->fromStation = from;
    route->toStation = to;
    route->carryingIndex = good;
    // Without both systems and a valid good no price moves, yet the marks are still rebuilt and
    // the route is still listed.
    if (from && to && isGood(good)) {
        const auto g = static_cast<std::size_t>(good);
        const double base = goodBasePrice[g];
        from->stock_BaseCost[g] = static_cast<int32_t>(platform::Rnd(0.4, 0.7) * base);
        // Builds on the price just set at `from`, so the order of the two lines matters. With a
        // base price of 100 and draws of 0.5 and 2.0, `from` asks 50 and `to` asks 50 + 200 = 250.
        to->stock_BaseCost[g] = static_cast<int32_t>(from->stock_BaseCost[g] + platform::Rnd(1.2, 4.6) * base);
    }
    // Has to follow the price changes, since the marks are chosen from the prices.
    overlord->buildImportExportList();
    tradeRoutes.add(route);
    return route;
}

int32_t goodTradeRoute::compare(const goodTradeRoute& other) const {
    if (profit == other.profit) return 0;
    return profit < other.profit ? 1 : -1;
}

void goodTradeRoute::debug(float x, float y) const {
    const auto from = fromStation.lock(), to = toStation.lock();
    drawShadowText(isGood(carryingIndex) ? goodName[static_cast<std::size_t>(carryingIndex)] : "", x, y);
    if (from) drawShadowText(from->name + " / $" + platform::intToText(priceAt(from, carryingIndex)), x + 170, y);
    if (to) drawShadowText(to->name + " / $" + platform::intToText(priceAt(to, carryingIndex)), x + 290, y);
    drawShadowText(platform::intToText(life), x + 430, y);
    drawShadowText("$" + platform::intToText(profit), x + 510, y);
}

void clearTradeRoutes() { tradeRoutes.clear(); }

void updateTradeRoutes() {
    // Equal profits compare as 0, so neither goes before the other; a test with <= 0 would break
    // the strict ordering a sort relies on.
    tradeRoutes.sort([](const goodTradeRoute& a, const goodTradeRoute& b) { return a.compare(b) < 0; });
}

void drawTradeRoutes(float x, float y) {
    if (tradeRoutes.empty()) {
        drawShadowText("THERE ARE NO TRADE ROUTES", x, y);
        return;
    }
    float rowY = y;
    for (const auto& route : tradeRoutes) {
        route->debug(x, rowY);
        rowY += 12;
    }
}

std::shared_ptr<goodTradeRoute> pickProfitableTradeRoute() {
    return pickRandomWhere(tradeRoutes, [](const goodTradeRoute& r) { return r.profit > 7; });
}

std::shared_ptr<goodTradeRoute> pickTradeRouteFrom(const std::shared_ptr<system>& from) {
    return pickRandomWhere(tradeRoutes, [&](const goodTradeRoute& r) { return r.fromStation.lock() == from; });
}

void computeTradeRoutes() {
    // Leaves before the clearing, so the routes already listed survive when there is no galaxy to
    // build from.
    if (!universe || universe->systems.empty()) return;
    clearTradeRoutes();
    constexpr float kThreshold = 25.0f;
    for (const auto& a : universe->systems) {
        const auto good = static_cast<std::size_t>(a->majorExportIndex);
        std::vector<std::shared_ptr<system>> buyers;
        for (const auto& b : universe->systems) {
            if (b == a || b->majorImportIndex != a->majorExportIndex) continue;
            // The gap counts in either direction and must exceed the threshold: 25 is not enough,
            // 26 is.
            if (std::abs(static_cast<float>(b->stock_BaseCost[good] - a->stock_BaseCost[good])) > kThreshold)
                buyers.push_back(b);
        }
        // The filter above made the buyer's import equal to this system's export, so either index
        // names the good. A system for which no buyer is picked gets no route.
        if (const auto b = pickRandom(buyers)) goodTradeRoute::create(a, b, b->majorImportIndex);
    }
    // Runs after the loop above, so the profits stored there come from the prices before these
    // routes shift them.
    const int32_t count = platform::Rand(1, 3);
    for (int32_t n = 0; n < count; ++n) {
        const auto a = getAnyRandomSystem(1);
        if (!a) return;
        std::shared_ptr<system> b;
        int32_t draws = 0;
        do {
            if (draws++ == 7) return;  // seven draws in a row matched the first system: the whole run stops
            b = getAnyRandomSystem(1);
        } while (b && b->name == a->name);
        if (!b) return;
        const int32_t good = platform::Rand(0, kGoodCount - 1);
        goodTradeRoute::createEffect(a, b, good);
    }
}

}  // namespace game
