// Galaxy generation: the universe's parts run in order, with the stations of each inhabited planet placed between
// the planet's draws and its moons'. Every draw below is part of the galaxy's fixed sequence; the numbered steps
// continue those of game/universe/system_generation.cpp.
#include "game/ships/galaxy_generation.h"

#include <memory>

#include "game/base/text_helpers.h"
#include "game/ships/ship_lists.h"
#include "game/ships/station.h"
#include "game/universe/body.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

using platform::Rand;
using platform::Rnd;

// The pictures of the station folder, dealt out in listing order across the galaxy and dealt again once all are
// gone.
struct StationPictures {
    std::string folder;                // ends with a slash
    std::vector<std::string> names;    // in listing order
    std::vector<std::string> choices;  // still to be dealt out
};

// The stations of an inhabited planet `p` of `s`, made in the fixed order of draws.
void placeStations(system& s, planet& p, StationPictures& pictures) {
    Tuniverse& u = *universe;

    // 11.4.6 The planet's point, in single precision.
    const float px = static_cast<float>(s.x + platform::cosDeg(p.angle) * p.orbitRadius);
    const float py = static_cast<float>(s.y + platform::sinDeg(p.angle) * p.orbitRadius);

    // 11.4.7 Stations.
    const auto pictureCount = static_cast<int32_t>(pictures.names.size());
    const int32_t stationCount = Rand(1, 3);
    for (int32_t j = 1; j <= stationCount; ++j) {
        // 11.4.7.1 Name.
        std::string stationName;
        if (Rand(1, 4) == 1)
            stationName = u.drawRandomName();
        else
            stationName = p.name + " Station " + std::to_string(j);

        // 11.4.7.2
        Rnd(0, 360);  // discarded

        // 11.4.7.3 Distance, sometimes far out.
        int32_t distance = Rand(4575, 7000);
        if (Rand(1, 10) == 1) distance = Rand(25000, 79000);

        // 11.4.7.4 A quarter turn per station already there.
        if (!p.stats) p.stats = std::make_shared<platform::ObjectList<station>>();
        double angle = 90.0 * static_cast<double>(p.stats->size());
        if (p.stats->size() > 3) distance += 5000;

        // 11.4.7.5
        Rand(0, pictureCount - 1);  // discarded

        // 11.4.7.6 Pictures are dealt out in folder order across the galaxy.
        if (pictures.choices.empty()) pictures.choices = pictures.names;
        std::string picture = pictures.folder;
        if (!pictures.choices.empty()) {
            picture += pictures.choices.front();
            pictures.choices.erase(pictures.choices.begin());
        }

        // 11.4.7.7 Stations placed by hand.
        const std::string lowerStation = platform::lower(stationName);
        if (lowerStation == "ysa rithelyi") {
            angle = 90;
            distance = 23000;
        } else if (lowerStation == "rub ba station 2") {
            angle = 180;
            distance = 6000;
        } else if (lowerStation == "rub ba station 3") {
            angle = 180;
            distance = 3000;
        }

        // 11.4.7.8 The station draws its seed text, then its heading.
        auto st = station::Create(picture, stationName, platform::toInt(px + platform::cosDeg(angle) * distance),
                                  platform::toInt(py + platform::sinDeg(angle) * distance), s.shared_from_this());
        p.stats->add(st);
    }

    // 11.4.8 A lone station of a lawless system becomes a pirate station (the technology drawn for this planet;
    // the moons drawn next do not change it).
    if (s.technology < 0.4f && p.stats->size() == 1) p.stats->first()->pirateStation = 1;
}

// Fills one new star system (generation passes populationLevel 1, no position and no planet names): its sun and
// belts, then each planet with its stations and moons. Returns 0.
int32_t prototypeLoad(system& s, const std::string& systemName, int32_t populationLevel, int32_t atX, int32_t atY,
                      const std::vector<std::string>& namesOfPlanets, StationPictures& pictures) {
    int32_t orbit = s.generateSun(systemName, atX, atY);
    for (int32_t i = 0; i < s.numberOfPlanets; ++i) {
        const auto planetDrawn = s.generatePlanet(i, populationLevel, orbit, namesOfPlanets);
        if (planetDrawn.inhabited) placeStations(s, *planetDrawn.body, pictures);
        s.addMoonsAndPlanet(planetDrawn.body);
    }
    return 0;
}

}  // namespace

void createSystemsInGalaxy(Tuniverse& galaxy) {
    // Every draw from here to the reseed at the end is part of the galaxy's fixed sequence.
    platform::seedRandom(galaxy.seed);
    StationPictures pictures;
    pictures.folder = galaxy.dataFolder + "/images/stations/";
    pictures.names = platform::listFolder(pictures.folder);
    pictures.choices = pictures.names;

    // 1. The systems, in table order.
    for (const auto& systemName : kSystemTable) prototypeLoad(*system::New(), systemName, 1, 0, 0, {}, pictures);

    // 2.-3. The factions; every belt's nearest system and asteroid count.
    galaxy.settleFactionsAndBelts();

    // 4. Station names made unique.
    makeStationNamesUnique(galaxy);

    // 5.-6. Descriptions, rings, nearest systems and lightning; the belts' pictures and angles.
    galaxy.describeSystemsAndBelts();

    platform::seedRandom(platform::millisecs());
}

void makeStationNamesUnique(Tuniverse& galaxy) {
    const auto stations = shipsOfClass<station>(specialShips2);
    for (const auto& a : stations)
        for (const auto& b : stations)
            while (b != a && equalsIgnoreCase(b->name, a->name)) b->name = galaxy.drawRandomName();
}

}  // namespace game
