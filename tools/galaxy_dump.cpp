// Prints the galaxy generated from the fixed seed: per system its position, grid cell, sun, planets with moons,
// inhabitation, technology, stations and belts.
// Usage: galaxy_dump [data folder] [screen height]
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/ships/galaxy_generation.h"
#include "game/ships/galaxy_report.h"
#include "game/universe/universe.h"

int main(int argc, char** argv) {
    const std::string dataFolder = argc > 1 ? argv[1] : "data";
    try {
        game::universe = std::make_shared<game::Tuniverse>();
        if (argc > 2) game::universe->screenHeight = std::atoi(argv[2]);
        game::universe->initUniverse(dataFolder);
        game::universe->setSeed(game::kGalaxySeed);
        game::createSystemsInGalaxy(*game::universe);
        std::fputs(game::galaxyReport(*game::universe).c_str(), stdout);
    } catch (const game::GalaxyError& e) {
        std::fprintf(stderr, "galaxy_dump: %s\n", e.what());
        return 1;
    }
    return 0;
}
