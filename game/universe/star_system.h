// One star system of the galaxy (class `system`): its record, its generation from the galaxy's random sequence
// and the queries the rest of the game asks of it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/object_list.h"
#include "platform/sound.h"

namespace game {

class asteroidPosition;
class body;
class derelict;
class planet;
class smallShip;
class station;
class sun;

class system : public std::enable_shared_from_this<system> {
public:
    // A new system appended to universe->systems, as the class's constructor does.
    static std::shared_ptr<system> New();

    // Generation (every draw in the galaxy's fixed order). Returns 0.
    int32_t prototypeLoad(const std::string& systemName, int32_t populationLevel, int32_t atX, int32_t atY,
                          const std::vector<std::string>& namesOfPlanets);
    // Sets `population` and returns the description text of an inhabited or uninhabited body.
    static std::string describePlanet(float& population);

    // Queries.
    // Every station of specialShips2 in this system, available or not, destroyed or not.
    std::vector<std::shared_ptr<station>> allStationsHere() const;
    // Those with that `available` value that are not destroyed.
    std::vector<std::shared_ptr<station>> compileStationsHere(int32_t availableValue) const;
    std::shared_ptr<planet> getRandomPlanet() const;
    int32_t countRoidBeltsHere() const;
    std::vector<std::shared_ptr<asteroidPosition>> compileAsteroidsHere() const;
    std::shared_ptr<asteroidPosition> getRandomRoidBelt() const;
    // A random wreck of this system, of specialShips2 and then currentShips; null when there is none.
    std::shared_ptr<derelict> getRandomDerelict() const;
    std::shared_ptr<station> getRandomStation(int32_t availableValue, int32_t allowPirate) const;
    std::shared_ptr<planet> getPlanetAttachedToStation(const station* s) const;
    std::string getStringSecurity() const;
    void setVisible(int32_t v) { visible = v; }
    int32_t getFurthestPlanet() const;
    void getClosestSystem();
    // Shifts the sun, planets, moons, stations and belts so that the system centre lies at (toX, toY).
    void moveSystemTo(int32_t toX, int32_t toY);
    // Orders by distance to the player: 1 when the other's is larger, -1 when smaller, 0 when equal.
    int32_t compare(const system& other) const;

    // Makes this the player's current system and fills it: empties the world, puts the player's ship and the
    // system's own ships in, scatters wrecks and junk from the system's seed, spawns traders and pirates, and
    // gives the HUD its markers (on the first visit the scanning message instead). Returns 0.
    int32_t loadSystem();
    // The HUD markers of the system: itself, its buoys, its belts, its planets each followed by its moons, the
    // three nearest other systems and its available stations that have none yet.
    void createHudMarkers();
    // The three groups of createHudMarkers, which the scanning reveal of a new system gives one after another:
    // the system itself (special) and its buoys; the belts and each planet of the sun followed by its moons; the
    // three nearest other systems and the available stations that have no marker yet.
    void markSelfAndBuoys();
    void markBeltsAndPlanets();
    void markNeighboursAndStations();
    // Ships placed near the stations on entering; does nothing. Returns 0.
    int32_t putSomeRandomShipsNearStations() { return 0; }

    // Ships arriving by split drive from `from` (none: straight down from the centre): placed 148800 units out
    // on the line toward it, heading inward.
    void placeArrivingShip(smallShip& ship, const std::shared_ptr<system>& from) const;
    // A pirate of this system's level arriving from a random system near the player, active and queued for
    // loading; with `warp` 1 it comes in under split drive.
    void pirateArrives(int32_t warp);

    // One frame of the system: the lightning level eased, the scanning reveal advanced, the arrival drone
    // released once it has played; with a player's ship, the position fields relative to it and, in the
    // player's system, lightning and random arrivals. Returns 0.
    int32_t update();

    int32_t visibleFor = 0, visibleFor2 = 0;
    int32_t destroyed = 0;
    int32_t destructionTriggered = 0;
    float destroyedAmount1 = 0, destroyedAmount2 = 0;
    std::string destructoState;
    int32_t destructoStateStart = 0;
    int32_t backgroundFrame = 0;
    std::string name;
    int32_t lightningSystem = 0;
    platform::SoundPtr LoadASound;  // the drone played on arriving
    platform::ChannelId loadChannel = 0;
    float x = 0, y = 0;
    int32_t gridx = 0, gridy = 0;
    int32_t gx = 0, gy = 0;
    int32_t sunClass = 0;
    std::string sunInfo;
    int32_t r = 255, g = 255, b = 255;
    platform::ObjectList<body> planets;  // the sun, every planet and every moon
    int32_t numberOfPlanets = 0;
    int32_t glowImage = 0;
    int32_t distanceToPlayer = 0;
    int32_t angleToPlayer = 0;
    std::weak_ptr<system> closestSystemToThisSystem;  // empty when none is near enough
    int32_t loaded = 0;
    int32_t visible = 0;
    float map_x = 0, map_y = 0;
    std::shared_ptr<sun> sun1;
    int32_t habited = 0;
    int32_t factionID = 0;
    int32_t furthestPlanetInAU = 0;
    std::array<int32_t, 32> stock_BaseAvail{};
    std::array<int32_t, 32> stock_BaseCost{};
    int32_t hasSomethingtargettedInIt = 0;
    int32_t majorImportIndex = 0, majorExportIndex = 0, minorImportIndex = 0, minorExportIndex = 0;
    int32_t policeActiveHere = 0;
    float quantModifier = 0, priceModifier = 0;
    std::array<float, 11> variable{};
    float technology = 0;  // 0 uninhabited, else 0.3 to 1; also the security level
    int32_t detect_wait = 0;
    int32_t detect_written = 0;
};

// Sorts universe->systems so that the system nearest to the player comes first (descending by compare).
void sortSystemsNearestFirst();
// setVisible(0) on every system.
void setAllSystemsInvisible();
// The first system with that grid cell; null when none.
std::shared_ptr<system> getSystemByGridPosition(int32_t gx, int32_t gy);
// The first system whose name equals `name` ignoring case; null when none.
std::shared_ptr<system> getSystemFromName(const std::string& name);
// A random system that is neither destroyed nor `s`; with `withStations`, only systems with available stations.
// Null when there is no such system.
std::shared_ptr<system> getRandomOtherSystem(const system* s, int32_t withStations);
// A random system, destroyed ones included; with `withStations`, only systems with available stations.
std::shared_ptr<system> getAnyRandomSystem(int32_t withStations);

// The names of the goods whose stock in the system lies strictly between low and high, in good order; nothing
// for a null system. Pirates pick a cargo the player's system is short of from it.
std::optional<std::vector<std::string>> compileDepletedStockAtStation(const std::shared_ptr<system>& at, int32_t low,
                                                                      int32_t high);

}  // namespace game
