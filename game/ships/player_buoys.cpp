// Buoys as the ships floor sees them: naming and marking a dropped buoy, and forgetting the marker of one that
// shut down.
#include "game/ships/player_buoys.h"

#include "game/base/name_helpers.h"
#include "game/ships/hud_markers.h"
#include "game/ships/player_ship.h"

namespace game {

std::shared_ptr<buoy> dropBuoy(const std::shared_ptr<smallShip>& ship, int32_t x, int32_t y, int32_t life) {
    const std::string name = "buoy " + toRoman(yourShip ? yourShip->countUpgradesOwned("standard buoy") : 0);
    auto dropped = buoy::create(ship, x, y, life, name);
    if (ship && ship == yourShip && mainHud) hud_item::Create(mainHud, dropped, 0, 0);
    return dropped;
}

void forgetShutDownBuoy(const buoy& gone) {
    if (mainHud) mainHud->deleteHudItem(static_cast<const body*>(&gone));
}

}  // namespace game
