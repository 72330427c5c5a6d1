// The game-wide ship lists and lookups in them.
#include "game/ships/ship_lists.h"

#include "game/base/text_helpers.h"
#include "game/ships/small_ship.h"

namespace game {

// Keeps the two global ship lists: currentShips calls back on joining and leaving to adjust a
// count in the ship, while specialShips2 is searched. Being a count, not a flag, it stays above
// zero while a ship listed twice still has one place left.
void countPlaceInCurrentShips(smallShip& ship, int change) { ship.placesInCurrentShips_ += change; }

platform::ObjectList<smallShip> currentShips{countPlaceInCurrentShips};
platform::ObjectList<smallShip> specialShips2;

std::shared_ptr<smallShip> getShipByName(const std::string& name) {
    for (const auto& ship : currentShips)
        if (equalsIgnoreCase(ship->name, name)) return ship;
    return nullptr;
}

bool isInCurrentShips(const smallShip* ship) { return ship != nullptr && ship->placesInCurrentShips_ > 0; }

void addToSpecialShips2(const std::shared_ptr<smallShip>& ship) { specialShips2.add(ship); }

void removeFromSpecialShips2(const std::shared_ptr<smallShip>& ship) {
    // A null pointer or a station leaves the list unchanged.
    if (ship && ship->shipClass() != ShipClass::Station) specialShips2.remove(ship);
}

bool isInSpecialShips2(const smallShip* ship) { return specialShips2.contains(ship); }

}  // namespace game
