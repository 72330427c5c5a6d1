// Finding stations by name, and the pirate station "wma station 1", which the frame loop keeps marked as a
// pirate station.
#pragma once

#include <memory>
#include <string>

namespace game {

class station;

inline constexpr const char* kWmaStationName = "wma station 1";

// The first station of currentShips, then of specialShips2, whose name equals `name` ignoring case; null when
// there is none.
std::shared_ptr<station> findStationInShipLists(const std::string& name);

// As findStationInShipLists; when there is none and the player's ship has a system, that system is loaded
// again and the lists are searched once more; when still none is found, "Could not find " + name goes to the
// error log and the result is null.
std::shared_ptr<station> findStationByName(const std::string& name);

// Called when a system has loaded: looks up "wma station 1" in the ship lists (never loading a system again),
// and writes a missing one to the error log once per galaxy, so once per run of the game.
void findWmaStationOnSystemLoad();

// The frame loop's step: "wma station 1", as last found when a system loaded, is a pirate station.
void markWmaStationAsPirate();

}  // namespace game
