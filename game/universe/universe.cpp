// The galaxy: the system table, the random-name list, galaxy generation and the galaxy-wide queries.
#include "game/universe/universe.h"

#include <algorithm>

#include "game/shell/geometry.h"
#include "game/shell/ship_lists.h"
#include "game/shell/text_helpers.h"
#include "game/stations/station.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/body.h"
#include "game/universe/factions.h"
#include "game/universe/random_pick.h"
#include "game/universe/star_system.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace game {

std::shared_ptr<Tuniverse> universe;

const std::vector<std::string> kSystemTable = {
    "P1257+12", "Hish-ui", "Chej",    "Civlov",   "KP-FQ1",  "BD-946",  "Resseth", "Soholia", "Leesti",  "Liaaway",
    "Aolol",    "Andinti", "Belfala", "Waessda",  "Ackarce", "Edanti",  "Aenso",   "Vecance", "Waiool",  "Faedda",
    "Aolbe",    "Olandla", "Miareth", "Beexen",   "Zetia",   "Sophiha", "Enuray",  "Ceenlia", "Loaay",   "Tibefa",
    "Varnby",   "Edsoda",  "Exollia", "Badlands", "Datia",   "Ceayti",  "Aresswa", "Daphice"};

Tuniverse::Tuniverse() = default;

void Tuniverse::initUniverse(const std::string& folder) {
    dataFolder = folder;
    setupRandomNames(dataFolder + "/text/names2.ovl");
}

void Tuniverse::setupRandomNames(const std::string& path) {
    auto in = platform::Stream::open(path, platform::OpenMode::Read);
    if (!in) throw GalaxyError("Cannot read the name list " + path);
    randomNames.clear();
    while (!in->eof()) randomNames.push_back(in->readLine());
}

std::string Tuniverse::getRandomSystemName(int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= randomNames.size())
        throw GalaxyError("The name list has run out of names (position " + std::to_string(index) + " of " +
                          std::to_string(randomNames.size()) + ")");
    const std::string taken = randomNames[static_cast<std::size_t>(index)];
    platform::removeFirst(randomNames, taken);
    return taken;
}

std::string Tuniverse::drawRandomName() {
    return getRandomSystemName(platform::Rand(1, static_cast<int32_t>(randomNames.size()) - 1));
}

void Tuniverse::createSystemsInGalaxy(int32_t) {
    // Every draw from here to the reseed at the end is part of the galaxy's fixed sequence.
    platform::seedRandom(seed);
    stationPictures = platform::listFolder(dataFolder + "/images/stations/");
    stationChoices = stationPictures;

    // 1. The systems, in table order.
    for (const auto& systemName : kSystemTable) system::New()->prototypeLoad(systemName, 1, 0, 0, {});

    // 2. Factions (no draws).
    loadFactions(*this, dataFolder + "/text/factions.ovl");

    // 3. Every belt finds its nearest system among all of them, then draws its asteroid count.
    for (const auto& belt : asteroidBelts) {
        belt->closestSystem = getClosestSystemToPoint(platform::toInt(belt->x), platform::toInt(belt->y));
        belt->number = platform::Rand(20, 150);
    }

    // 4. Station names made unique.
    makeStationNamesUnique();

    // 5. Per system: each planet's and moon's description and population, then its ring chance; then the nearest
    // system and the lightning chance.
    for (const auto& s : systems) {
        for (const auto& b : s->planets) {
            auto p = std::dynamic_pointer_cast<planet>(b);
            if (!p) continue;  // the sun
            p->information = system::describePlanet(p->population);
            if (platform::Rand(1, 12) == 1) p->ring = 1;
        }
        s->getClosestSystem();
        if (platform::Rand(1, 3) == 1) s->lightningSystem = 1;
    }

    // 6. Every belt's picture index and angle.
    for (const auto& belt : asteroidBelts) {
        belt->index = platform::Rand(0, 3);
        belt->angle = static_cast<float>(platform::Rnd(360, 0));
    }

    platform::seedRandom(platform::millisecs());
}

void Tuniverse::makeStationNamesUnique() {
    for (const auto& a : specialShips2) {
        if (!std::dynamic_pointer_cast<station>(a)) continue;
        for (const auto& b : specialShips2) {
            if (b == a || !std::dynamic_pointer_cast<station>(b)) continue;
            while (equalsIgnoreCase(b->name, a->name)) b->name = drawRandomName();
        }
    }
}

void Tuniverse::addBody(std::shared_ptr<body> b) {
    bodies.add(std::move(b));
    bodies.sort([](const body& l, const body& r) { return l.z > r.z; });
}

std::shared_ptr<system> Tuniverse::getRandomSystem(int32_t withStations) const {
    std::vector<std::shared_ptr<system>> candidates;
    for (const auto& s : systems)
        if (!withStations || !s->compileStationsHere(1).empty()) candidates.push_back(s);
    return pickRandom(candidates);
}

std::shared_ptr<station> Tuniverse::getStationFromSystem(const std::string& stationName) const {
    for (const auto& ship : currentShips) {
        auto st = std::dynamic_pointer_cast<station>(ship);
        if (st && equalsIgnoreCase(st->name, stationName)) return st;
    }
    return nullptr;
}

std::shared_ptr<system> Tuniverse::getSystemByName(const std::string& systemName) const {
    std::string wanted = systemName;
    const auto bracket = wanted.find('[');
    if (bracket != std::string::npos) wanted = platform::trim(wanted.substr(0, bracket));
    for (const auto& s : systems)
        if (equalsIgnoreCase(s->name, wanted)) return s;
    return nullptr;
}

std::shared_ptr<planet> Tuniverse::getPlanetbyName(const std::string& planetName) const {
    for (const auto& s : systems)
        for (const auto& b : s->planets) {
            auto p = std::dynamic_pointer_cast<planet>(b);
            if (p && equalsIgnoreCase(p->name, planetName)) return p;
        }
    return nullptr;
}

int32_t Tuniverse::doesThisSystemHaveStations(const system* s) const {
    for (const auto& ship : specialShips2)
        if (std::dynamic_pointer_cast<station>(ship) && ship->sys.get() == s) return 1;
    return 0;
}

std::shared_ptr<station> Tuniverse::getClosestStationToPlanet(const system* s, const planet* p) const {
    if (!s || !p) return nullptr;
    std::shared_ptr<station> best;
    int32_t bestDistance = 25000000;
    for (const auto& ship : specialShips2) {
        auto st = std::dynamic_pointer_cast<station>(ship);
        if (!st || st->sys.get() != s) continue;
        const int32_t d = fastDistance(platform::toInt(st->x - p->x), platform::toInt(st->y - p->y));
        if (d < bestDistance) {
            bestDistance = d;
            best = st;
        }
    }
    return best;
}

}  // namespace game
