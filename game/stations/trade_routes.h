// Trade routes between star systems: buy a good in one system, sell it in another. The economy makes one route
// per good; the station computer lists them, informers sell tips about them, the galaxy map shows them and save
// games keep them.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/object_list.h"

namespace game {

class system;

class goodTradeRoute {
public:
    // A route carrying `good` from `from` to `to`, its profit the difference of the two systems' prices of the
    // good now; appended to tradeRoutes.
    static std::shared_ptr<goodTradeRoute> create(const std::shared_ptr<system>& from, const std::shared_ptr<system>& to,
                                                  int32_t good);
    // A route that moves prices: the good becomes cheap at `from` and dear at `to`, the import and export marks
    // are rebuilt, and the route (profit 0, a long life) is appended to tradeRoutes.
    static std::shared_ptr<goodTradeRoute> createEffect(const std::shared_ptr<system>& from,
                                                        const std::shared_ptr<system>& to, int32_t good);

    // 0 for equal profits, 1 when this profit is smaller, -1 when larger: an ascending sort puts the largest
    // profit first.
    int32_t compare(const goodTradeRoute& other) const;
    // One line of the route list at (x, y): the good, both systems with their live prices, life and profit.
    void debug(float x, float y) const;

    std::weak_ptr<system> fromStation;  // where the good is bought
    std::weak_ptr<system> toStation;    // where it is sold
    int32_t carryingIndex = 0;          // the good
    int32_t life = 0;
    int32_t profit = 0;  // price at toStation minus price at fromStation when the route was made
};

// The good picked on the goods market page, 1-based (0: none); the galaxy map's debug display shows its routes.
inline int32_t marketPickedGood = 0;

// Every known route, in creation order.
inline platform::ObjectList<goodTradeRoute> tradeRoutes;

void clearTradeRoutes();
// Sorts tradeRoutes so that the largest profit comes first (equal profits keep their order).
void updateTradeRoutes();
// The whole route list from (x, y) down, 12 pixels a route, or "THERE ARE NO TRADE ROUTES".
void drawTradeRoutes(float x, float y);

// A random route with a profit above 7; null when there is none.
std::shared_ptr<goodTradeRoute> pickProfitableTradeRoute();
// A random route starting at `from`; null when there is none.
std::shared_ptr<goodTradeRoute> pickTradeRouteFrom(const std::shared_ptr<system>& from);

// Rebuilds tradeRoutes from the systems' import and export marks (each system's export, to a random system that
// imports it at a price more than 25 away), then adds one to three price-moving routes between random systems
// with stations. Nothing happens in a galaxy without systems.
void computeTradeRoutes();

}  // namespace game
