// The game-wide ship lists: every simulated ship, and the ships kept while the player is elsewhere (stations,
// the walker base, special ships), with lookups in them.
#pragma once

#include <cstdint>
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

// True when the ship is in currentShips: a mark the list keeps in each ship as it joins and leaves, as the combat
// pilots ask it for their enemy every frame, which a scan of the list would make cost the square of the number
// of ships.
bool isInCurrentShips(const smallShip* ship);

// Appends the ship to specialShips2.
void addToSpecialShips2(const std::shared_ptr<smallShip>& ship);
// Takes the ship out of specialShips2, unless it is a station (the galaxy's stations stay for the whole run).
void removeFromSpecialShips2(const std::shared_ptr<smallShip>& ship);
// True when the ship is in specialShips2.
bool isInSpecialShips2(const smallShip* ship);

// The ships of the list that are of class T (or derived from it), in list order.
template <class T>
std::vector<std::shared_ptr<T>> shipsOfClass(const platform::ObjectList<smallShip>& ships) {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& ship : ships)
        if (auto match = std::dynamic_pointer_cast<T>(ship)) found.push_back(std::move(match));
    return found;
}

// The same as plain pointers, found again only when the list has changed since the last call for this class: for
// the searches each ship makes every frame (the nearest station, the cleaners about). Valid until the list changes.
template <class T>
const std::vector<T*>& shipsOfClassKept(const platform::ObjectList<smallShip>& ships) {
    static const platform::ObjectList<smallShip>* list = nullptr;
    static uint64_t stamp = 0;
    static std::vector<T*> found;
    if (list != &ships || stamp != ships.stamp()) {
        list = &ships;
        stamp = ships.stamp();
        found.clear();
        for (const auto& ship : ships)
            if (auto* match = dynamic_cast<T*>(ship.get())) found.push_back(match);
    }
    return found;
}

}  // namespace game
