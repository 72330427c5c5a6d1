// Galaxy generation. The universe generates its systems, planets and belts, but each inhabited planet gets its
// stations (ships) between its own draws and its moons', so the run of generation, which places them, is on this
// floor. Every draw is part of the galaxy's fixed sequence, in the order the saved games and the galaxy dump pin.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class Tuniverse;
class system;

// Generates the whole galaxy from the galaxy's seed: the systems of the system table with their stations, the
// factions and belts, station names made unique, the planets' descriptions; then reseeds the generator from the
// clock.
void createSystemsInGalaxy(Tuniverse& galaxy);

// Of two stations of specialShips2 whose names are equal ignoring case, the later one draws new names from the
// galaxy's list until they differ; the first keeps its name.
void makeStationNamesUnique(Tuniverse& galaxy);

}  // namespace game
