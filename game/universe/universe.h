// The galaxy (class `Tuniverse`, global `universe`): the 38 star systems generated from a fixed seed, the bodies
// of every system, the list of random names generation draws from, and the galaxy-wide queries.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/object_list.h"
#include "game/universe/player_view.h"

namespace game {

class body;
class planet;
class regionLabel;
class spaceDust;
class star;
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

    // Builds the star layers, loads the pictures of space and the name list from the data folder and builds the
    // screen dust layers. Its draws come before the galaxy seed and do not affect the galaxy.
    void initUniverse(const std::string& dataFolder = "data");
    void setSeed(int32_t newSeed) { seed = newSeed; }
    // Parts of galaxy generation, which createSystemsInGalaxy (game/ships/galaxy_generation.h) runs in order with
    // the systems and their stations; every draw is part of the galaxy's fixed sequence.
    // The factions; then every belt finds its nearest system among all of them and draws its asteroid count.
    void settleFactionsAndBelts();
    // Per system: each planet's and moon's description and population, then its ring chance; then the nearest
    // system and the lightning chance. Then every belt's picture index and angle.
    void describeSystemsAndBelts();

    // Replaces randomNames by every line of the file; a missing file is a GalaxyError.
    void setupRandomNames(const std::string& path);
    // Takes (and removes) the name at the 0-based position; a position beyond the list is a GalaxyError.
    std::string getRandomSystemName(int32_t index);
    // Draws the position Rand(1, count - 1) and takes that name: the first name of the list is never drawn.
    std::string drawRandomName();

    // Queries. Those about stations are the ships floor's (game/ships/system_stations.h).
    std::shared_ptr<system> getSystemByName(const std::string& systemName) const;
    std::shared_ptr<planet> getPlanetbyName(const std::string& planetName) const;
    int32_t getTotalNumberOfSystems() const { return static_cast<int32_t>(systems.size()); }

    // Appends a body to `bodies`, kept in drawing order (larger depth first, equal depths in insertion order).
    void addBody(std::shared_ptr<body> b);
    // Removes that very body, keeping the drawing order.
    void removeBody(const std::shared_ptr<body>& b);

    // One frame of the galaxy: dust layers during lightning, every system, every body. Returns the
    // milliseconds it took.
    int32_t update(const PlayerView& player);
    // The space behind the ships: cross-faded backgrounds, star layers, dust layers and the bodies. Returns 0.
    int32_t Draw(const PlayerView& player);

    // The two star layers of 161 stars each, built anew.
    void initStars();
    void destroyStars();
    void updateCloseStars(float f, const PlayerView& player);
    void updateStars(float f, const PlayerView& player);
    // Removes every dust cloud from the bodies.
    void clearDustCloud();
    // Scatters `count` galaxy dust clouds within `radius` of (x, y), brightened by up to `brightness`.
    void createDustCloud(int32_t x, int32_t y, int32_t radius, int32_t count, int32_t r, int32_t g, int32_t b,
                         int32_t brightness);

    int32_t seed = 0;
    platform::ObjectList<system> systems;
    platform::ObjectList<body> bodies;
    std::vector<std::string> randomNames;
    platform::ObjectList<regionLabel> regionLabels;
    std::string dataFolder = "data";           // where generation finds the station pictures and text files
    int32_t screenHeight = 768;                // the galaxy-map positions of the systems depend on it

    // Drawing.
    std::shared_ptr<platform::ObjectList<star>> starList, distantStars;
    platform::ObjectList<spaceDust> closeDust, dustLayer_close, dustLayer_near;
    std::array<platform::ImagePtr, 6> backgroundImages;
    std::array<platform::ImagePtr, 16> planetImages;
    std::array<platform::ImagePtr, 10> dust;       // elements 1 to 9
    std::array<platform::ImagePtr, 15> sunFlares;  // suns 1 to 7, moon glows 8 to 11
    platform::ImagePtr cloudImage, glow_image, targetImage;
    std::array<platform::ImagePtr, 2> shipLightImages;
    std::vector<platform::ImagePtr> animations;
    float oldBackgroundAlpha = 0, newBackgroundAlpha = 0;
    int32_t newBackgroundIndex = 0, oldBackgroundIndex = 0;
};

// The asteroid particle strips that comets draw their debris from, filled by the start-up loader.
extern std::array<platform::ImagePtr, 2> asteroidParticleImages;

// The one galaxy of the game.
extern std::shared_ptr<Tuniverse> universe;

}  // namespace game
