// Entering a star system, and the HUD markers a system gives: the world step's answer to system::loadSystem.
#pragma once

#include <cstdint>
#include <memory>

namespace game {

class smallShip;
class system;

// Makes `entered` the player's current system and fills it: empties the world, puts the player's ship and the
// system's own ships in, scatters wrecks and junk from the system's seed, spawns traders and pirates, and gives
// the HUD its markers (on the first visit the scanning message instead).
void enterSystem(system& entered);

// The HUD markers of the system: itself, its buoys, its belts, its planets each followed by its moons, the three
// nearest other systems and its available stations that have none yet.
void createHudMarkers(system& s);
// The three groups of createHudMarkers, which the scanning reveal of a new system gives one after another: the
// system itself (special) and its buoys; the belts and each planet of the sun followed by its moons; the three
// nearest other systems and the available stations that have no marker yet.
void markSelfAndBuoys(system& s);
void markBeltsAndPlanets(const system& s);
void markNeighboursAndStations(const system& s);

// Ships arriving by split drive from `from` (none: straight down from the centre): placed 148800 units out on
// the line toward `to`'s centre, heading inward.
void placeArrivingShip(const system& to, smallShip& ship, const std::shared_ptr<system>& from);
// A pirate of the system's level arriving from a random system near the player, active and queued for loading;
// with `warp` 1 it comes in under split drive.
void pirateArrives(system& to, int32_t warp);

}  // namespace game
