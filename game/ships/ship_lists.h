// The game-wide ship lists: every simulated ship, and the ships kept while the player is elsewhere (stations,
// the walker base, special ships), with lookups in them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/object_list.h"

namespace game {

class smallShip;

// Every simulated ship; a ship adds itself when constructed.
extern platform::ObjectList<smallShip> currentShips;
// Ships that outlive the current star system: the stations of the whole galaxy and special ships.
extern platform::ObjectList<smallShip> specialShips2;

// The first ship of currentShips whose name equals `name` ignoring case; null when there is none.
std::shared_ptr<smallShip> getShipByName(const std::string& name);

// Appends the ship to specialShips2.
void addToSpecialShips2(const std::shared_ptr<smallShip>& ship);

// The ships of the list that are of class T (or derived from it), in list order.
template <class T>
std::vector<std::shared_ptr<T>> shipsOfClass(const platform::ObjectList<smallShip>& ships) {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& ship : ships)
        if (auto match = std::dynamic_pointer_cast<T>(ship)) found.push_back(std::move(match));
    return found;
}

}  // namespace game
