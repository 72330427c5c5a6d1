// The galaxy (class `Tuniverse`, global `universe`): the 38 star systems generated from a fixed seed, the bodies
// of every system, the list of random names generation draws from, and the galaxy-wide queries.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/object_list.h"

namespace game {

class body;
class planet;
class regionLabel;
class station;
class system;

// The seed every game's galaxy is generated from.
inline constexpr int32_t kGalaxySeed = 1352781101;  // 0x50A1CD2D

// The 38 system names in generation order.
extern const std::vector<std::string> kSystemTable;

// Raised when generation cannot go on: the name list is missing or too short.
class GalaxyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Tuniverse {
public:
    Tuniverse();

    // Loads the name list from the data folder. (The pictures of space and the screen dust layers belong to the
    // drawing code; their draws come before the galaxy seed and do not affect the galaxy.)
    void initUniverse(const std::string& dataFolder = "data");
    void setSeed(int32_t newSeed) { seed = newSeed; }
    // Generates the whole galaxy from `seed`, then reseeds the generator from the clock.
    void createSystemsInGalaxy(int32_t ignored = 0);

    // Of two stations of specialShips2 whose names are equal ignoring case, the later one draws new names until
    // they differ; the first keeps its name.
    void makeStationNamesUnique();

    // Replaces randomNames by every line of the file; a missing file is a GalaxyError.
    void setupRandomNames(const std::string& path);
    // Takes (and removes) the name at the 0-based position; a position beyond the list is a GalaxyError.
    std::string getRandomSystemName(int32_t index);
    // Draws the position Rand(1, count - 1) and takes that name: the first name of the list is never drawn.
    std::string drawRandomName();

    // Queries.
    std::shared_ptr<system> getRandomSystem(int32_t withStations) const;
    std::shared_ptr<station> getStationFromSystem(const std::string& stationName) const;
    std::shared_ptr<system> getSystemByName(const std::string& systemName) const;
    std::shared_ptr<planet> getPlanetbyName(const std::string& planetName) const;
    int32_t getTotalNumberOfSystems() const { return static_cast<int32_t>(systems.size()); }
    int32_t doesThisSystemHaveStations(const system* s) const;
    std::shared_ptr<station> getClosestStationToPlanet(const system* s, const planet* p) const;

    // The per-frame update and drawing of the galaxy (not built yet: nothing moves or is drawn so far).
    void update() {}
    void Draw() {}

    // Appends a body to `bodies`, kept in drawing order (larger depth first, equal depths in insertion order).
    void addBody(std::shared_ptr<body> b);

    int32_t seed = 0;
    platform::ObjectList<system> systems;
    platform::ObjectList<body> bodies;
    std::vector<std::string> randomNames;
    platform::ObjectList<regionLabel> regionLabels;
    std::vector<std::string> stationPictures;  // the file names of the station picture folder, in listing order
    std::vector<std::string> stationChoices;   // station pictures still to be dealt out
    std::string dataFolder = "data";           // where generation finds the station pictures and text files
    int32_t screenHeight = 768;                // the galaxy-map positions of the systems depend on it
};

// The one galaxy of the game.
extern std::shared_ptr<Tuniverse> universe;

}  // namespace game
