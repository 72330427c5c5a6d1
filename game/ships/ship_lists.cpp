// The game-wide ship lists and lookups in them.
#include "game/ships/ship_lists.h"

#include <unordered_set>

#include "game/base/text_helpers.h"
#include "game/ships/small_ship.h"

namespace game {

platform::ObjectList<smallShip> currentShips;
platform::ObjectList<smallShip> specialShips2;

std::shared_ptr<smallShip> getShipByName(const std::string& name) {
    for (const auto& ship : currentShips)
        if (equalsIgnoreCase(ship->name, name)) return ship;
    return nullptr;
}

bool isInCurrentShips(const smallShip* ship) {
    static std::unordered_set<const smallShip*> members;
    static uint64_t orderStamp = 0;
    static std::size_t counted = 0;  // places of the list already in `members`
    if (orderStamp != currentShips.orderStamp()) {
        // Removed or reordered: counted again from the start. (While the list only grew at its end, only the
        // places added since are new.)
        orderStamp = currentShips.orderStamp();
        members.clear();
        counted = 0;
    }
    for (; counted < currentShips.size(); ++counted)
        if (const smallShip* member = currentShips[counted].get()) members.insert(member);
    return ship != nullptr && members.contains(ship);
}

void addToSpecialShips2(const std::shared_ptr<smallShip>& ship) { specialShips2.add(ship); }

void removeFromSpecialShips2(const std::shared_ptr<smallShip>& ship) {
    if (ship && ship->shipClass() != ShipClass::Station) specialShips2.remove(ship);
}

bool isInSpecialShips2(const smallShip* ship) { return specialShips2.contains(ship); }

}  // namespace game
