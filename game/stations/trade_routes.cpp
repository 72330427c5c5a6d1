// Trade routes: making them, picking tips from them, listing them and the price-moving routes of the
// import/export marks.
#include "game/stations/trade_routes.h"

#include <string>

#include "game/base/draw_text.h"
#include "game/base/goods_table.h"
#include "game/stations/story_director.h"
#include "game/universe/random_pick.h"
#include "game/universe/star_system.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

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
    if (from && to && isGood(good)) {
        const auto g = static_cast<std::size_t>(good);
        const double base = goodBasePrice[g];
        from->stock_BaseCost[g] = static_cast<int32_t>(platform::Rnd(0.4, 0.7) * base);
        to->stock_BaseCost[g] = static_cast<int32_t>(from->stock_BaseCost[g] + platform::Rnd(1.2, 4.6) * base);
    }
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

}  // namespace game
