// The asteroid fields as the player's ship meets them: the scanner's effect and targeting a clicked rock.
#include "game/ships/asteroid_fields.h"

#include "game/ships/player_ship.h"
#include "game/ships/upgrades.h"
#include "game/universe/asteroid_belt.h"
#include "platform/text.h"

namespace game {

void updateAndDrawAsteroids() {
    const auto scanner = getFittedUpgradeOfDepartment("asteroid scanner");
    const AsteroidScan scan = !scanner ? AsteroidScan::None
                              : platform::lower(scanner->name) == "range asteroid scanner" ? AsteroidScan::TargetAndShade
                                                                                             : AsteroidScan::Target;
    for (const auto& rock : updateAndDrawAsteroidFields(scan, playerView()))
        if (yourShip) yourShip->targetObject(rock, 0);
}

}  // namespace game
