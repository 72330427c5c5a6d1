// Making police ships, and the police calls of the player's system.
#include "game/ships/police.h"

#include <algorithm>

#include "game/shell/name_helpers.h"
#include "game/ships/player_ship.h"
#include "game/ships/weapons.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace game {

int32_t police::setup() {
    name = "GP-" + generateShipRegistration(3);
    skill_level = platform::Rand(3, 5);
    faction = 0;
    makeThisOfShipKind(getShipKindByName("police viper"));
    setSkillLevel(skill_level);
    setMainWeaponByName(kPoliceWeaponName);
    switchToWeapon(1);
    hull = 130;
    shield = 200;
    crew_captain = "OFFICER " + randomPersonName(1);
    return 0;
}

int32_t countPoliceInPlayerSystem() {
    if (!yourShip) return 0;
    const auto here = yourShip->sys.lock();
    const auto ships = shipsOfClass<police>(currentShips);
    return static_cast<int32_t>(
        std::count_if(ships.begin(), ships.end(), [&](const auto& ship) { return ship->sys.lock() == here; }));
}

void recordPoliceCall() { policeCalledAt = platform::millisecs(); }

}  // namespace game
