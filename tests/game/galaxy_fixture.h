// Test support: a fresh galaxy generated from the default data set of the source tree (SOURCE_DIR).
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "game/ships/galaxy_generation.h"
#include "game/ships/ship_lists.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/nebula_positions.h"
#include "game/universe/universe.h"

namespace game::testing {

inline std::string sourceDataFolder() {
    const char* dir = std::getenv("SOURCE_DIR");
    return std::string(dir ? dir : ".") + "/data";
}

// Empties the game-wide lists that generation fills, and makes a new empty universe.
inline void resetWorld() {
    currentShips.clear();
    specialShips2.clear();
    asteroidBelts.clear();
    nebulaPositionList.clear();
    universe = std::make_shared<Tuniverse>();
}

// A new galaxy generated as start-up does, from the given data folder.
inline void generateGalaxy(const std::string& dataFolder = sourceDataFolder()) {
    resetWorld();
    universe->initUniverse(dataFolder);
    universe->setSeed(kGalaxySeed);
    createSystemsInGalaxy(*universe);
}

}  // namespace game::testing
