// The stations of a star system, and the systems of the galaxy that have stations. Stations are ships, kept in
// specialShips2 with the system they belong to, so these questions are this floor's, not the universe's.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

class planet;
class station;
class system;

// Every station of specialShips2 in the system, available or not, destroyed or not.
std::vector<std::shared_ptr<station>> allStationsHere(const system& s);
// Those with that `available` value that are not destroyed.
std::vector<std::shared_ptr<station>> compileStationsHere(const system& s, int32_t availableValue);
// A random one of compileStationsHere, pirate stations only with `allowPirate`; null when there is none.
std::shared_ptr<station> getRandomStation(const system& s, int32_t availableValue, int32_t allowPirate);
// The planet of the system that the station orbits; null when none does.
std::shared_ptr<planet> getPlanetAttachedToStation(const system& s, const station* st);
// 1 when the system has any station (allStationsHere), else 0; 0 for no system.
int32_t doesThisSystemHaveStations(const system* s);
// The station of the system nearest to the planet within 25,000,000 units (the first of equals); null when there
// is none or either is missing.
std::shared_ptr<station> getClosestStationToPlanet(const system* s, const planet* p);
// Shifts the sun, planets, moons, stations and belts so that the system centre lies at (toX, toY).
void moveSystemTo(system& s, int32_t toX, int32_t toY);

// Without a universe these find nothing.
// A random system that is neither destroyed nor `s`; with `withStations`, only systems with available stations.
// Null when there is no such system.
std::shared_ptr<system> getRandomOtherSystem(const system* s, int32_t withStations);
// A random system, destroyed ones included; with `withStations`, only systems with available stations.
std::shared_ptr<system> getAnyRandomSystem(int32_t withStations);

}  // namespace game
