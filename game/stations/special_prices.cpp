// Special prices: the table of systems known for one good, applied when the player docks.
#include "game/stations/special_prices.h"

#include <algorithm>

#include "game/base/text_helpers.h"
#include "game/ships/player_ship.h"
#include "game/base/goods_table.h"
#include "game/universe/star_system.h"
#include "platform/random.h"

namespace game {

// Keeps a list of price overrides and applies them to the system the player's ship is in.
// setupSpecialPrices fills the shared specialPrices list through addSpecialPrice;
// initialiseSpecialPrices later walks it and overwrites one good's base cost and base stock for
// each match.
std::shared_ptr<specialPrice> specialPrice::addSpecialPrice(const std::string& item, const std::string& system,
                                                            int32_t cost, int32_t v1, int32_t stock, int32_t v2) {
    auto p = std::make_shared<specialPrice>();
    p->item = item;
    p->system = system;
    p->cost = cost;
    p->v1 = v1;
    p->stock = stock;
    p->v2 = v2;
    specialPrices.push_back(p);
    return p;
}

void specialPrice::setupSpecialPrices() {
    // Emptied first, so a second start does not double the table.
    specialPrices.clear();
    addSpecialPrice("delavian chocolate", "beexen", 20, 4, 80, 50);
    addSpecialPrice("a grade sika", "Varnby", 100, 9, 29, 20);
    addSpecialPrice("eldonitrate", "kp-fq1", 8, 12, 26, 10);
    addSpecialPrice("diamond", "aolol", 356, 20, 12, 4);
    addSpecialPrice("hydrogen fuel", "bd-946", 8, 4, 180, 40);
}

void specialPrice::initialiseSpecialPrices() {
    const auto here = yourShip ? yourShip->sys.lock() : nullptr;
    if (!here) return;
    for (const auto& p : specialPrices) {
        if (!equalsIgnoreCase(p->system, here->name)) continue;
        const auto g = static_cast<std::size_t>(getGoodIndex(p->item));
        // Both ends of the range can be drawn: diamond costs 336 to 376. Eldonitrate, 8 with a
        // spread of 12, could reach -4, which becomes 0.
        here->stock_BaseCost[g] = std::max(0, p->cost + platform::Rand(-p->v1, p->v1));
        here->stock_BaseAvail[g] = std::max(0, p->stock + platform::Rand(-p->v2, p->v2));
    }
}

}  // namespace game
