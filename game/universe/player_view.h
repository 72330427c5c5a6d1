// Where the player's ship is, as the universe reads it: its place in the galaxy, its heading, its system and
// galaxy-map cell, and whether it flies under split drive or sits docked. The universe does not reach for the
// player's ship: the floor that owns the ship fills this value (`playerView()` of game/ships/player_ship.h) and
// hands it to the universe's update and drawing calls. `present` is false while there is no player's ship; `ship`
// is the player's ship itself, only to tell it apart from other ships (the universe does not read it).
#pragma once

#include <cstdint>
#include <memory>

namespace game {

class smallShip;
class system;

struct PlayerView {
    bool present = false;
    double x = 0, y = 0;  // galaxy position
    float angle = 0;      // heading in degrees
    std::shared_ptr<system> sys;      // the system it is in; null when none
    int32_t gridx = 0, gridy = 0;     // galaxy-map cell
    int32_t mapxx = 0, mapyy = 0;     // galaxy-map position
    bool warp = false;                // under split drive
    bool docked = false;              // inside a station
    double nearestStationDistance = -1;  // units to the nearest station; -1 when none is known
    const smallShip* ship = nullptr;     // the player's ship; null when none
};

}  // namespace game
