// Trade routes between star systems: buy a good in one system, sell it in another. Not built yet: the economy
// makes no routes, so the list stays empty; save games keep what it holds and the goods toolkit reads it.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/object_list.h"

namespace game {

class system;

class goodTradeRoute {
public:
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

}  // namespace game
