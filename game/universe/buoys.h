// Buoys: navigation beacons the player drops in space, bodies of the universe, each with a name, a blinking red
// light, a beacon sound that grows louder as the player's ship comes near, and a battery that runs down.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/universe/body.h"

namespace game {

class smallShip;
class system;

class buoy : public body {
public:
    // Places a buoy at (x, y) dropped by `ship` (null: nobody) with a battery of `life` galactic seconds (-1:
    // endless) and adds it to the universe's bodies. It is named `shipsName` when a ship dropped it, "UNKNOWN buoy"
    // otherwise. (dropBuoy of game/ships/player_buoys.h names and marks the buoys ships drop.)
    static std::shared_ptr<buoy> create(const std::shared_ptr<smallShip>& ship, int32_t x, int32_t y, int32_t life,
                                        const std::string& shipsName);

    buoy();
    // The body step, the beacon's volume, and the battery: a buoy the player dropped shuts down once it has run
    // for longer than maxLife: it says so, asks for its HUD marker to go (universeRequests) and leaves the universe.
    void update(const PlayerView& player) override;
    // The glow, a rotating pair of red beams and a pulsing yellow light.
    void Draw(float ignored1, float ignored2, const PlayerView& player) override;
    // A buoy cannot be hailed.
    int32_t communicate() const { return 0; }

    // Sets the galactic time of the drop from a clock text of the day that is now or the day before (a loaded
    // game keeps only the clock text).
    void startedAt(const std::string& clockText);
    // Galactic seconds since the drop.
    int32_t runningFor() const;

    std::string start;         // clock text of the drop
    int32_t startDay = 0;      // galactic day of the drop
    int32_t maxLife = -1;      // battery life in galactic seconds; -1 never runs down
    std::weak_ptr<system> s;   // the nearest star system (the universe owns it)
    std::weak_ptr<smallShip> droppedBy;  // the ship that dropped it
};

// Removes every buoy from the universe's bodies.
void removeAllBuoys();

}  // namespace game
