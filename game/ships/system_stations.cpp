// The stations of a star system and the galaxy's systems with stations.
#include "game/ships/system_stations.h"

#include "game/base/geometry.h"
#include "game/ships/ship_lists.h"
#include "game/ships/station.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/body.h"
#include "game/universe/random_pick.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/maths.h"

namespace game {

// Answers station questions by filtering specialShips2 afresh on each call; nothing is cached
// here. allStationsHere matches by system, and compileStationsHere narrows that to one
// availability and drops destroyed stations. The random picks of a station, or of a system that
// must have stations, rest on the narrowed list. The nearest-station search and the system move
// use the wide list, so destroyed stations count there too.
std::vector<std::shared_ptr<station>> allStationsHere(const system& s) {
    std::vector<std::shared_ptr<station>> found;
    // The link to the system is weak: a station whose system is gone locks to null and matches
    // none.
    for (auto& st : shipsOfClass<station>(specialShips2))
        if (st->sys.lock().get() == &s) found.push_back(std::move(st));
    return found;
}

std::vector<std::shared_ptr<station>> compileStationsHere(const system& s, int32_t availableValue) {
    std::vector<std::shared_ptr<station>> found;
    for (const auto& st : allStationsHere(s))
        if (st->available == availableValue && st->destroyed == 0) found.push_back(st);
    return found;
}

std::shared_ptr<station> getRandomStation(const system& s, int32_t availableValue, int32_t allowPirate) {
    std::vector<std::shared_ptr<station>> candidates;
    for (const auto& st : compileStationsHere(s, availableValue))
        if (allowPirate || !st->pirateStation) candidates.push_back(st);
    return pickRandom(candidates);
}

std::shared_ptr<planet> getPlanetAttachedToStation(const system& s, const station* st) {
    for (const auto& b : s.planets) {
        // A body that is no planet casts to null and is passed over, as is a planet without stats.
        auto p = std::dynamic_pointer_cast<planet>(b);
        if (p && p->stats && p->stats->contains(st)) return p;
    }
    return nullptr;
}

int32_t doesThisSystemHaveStations(const system* s) { return s && !allStationsHere(*s).empty() ? 1 : 0; }

std::shared_ptr<station> getClosestStationToPlanet(const system* s, const planet* p) {
    if (!s || !p) return nullptr;
    std::shared_ptr<station> best;
    int32_t bestDistance = 25000000;
    for (const auto& st : allStationsHere(*s)) {
        const int32_t d = fastDistance(platform::toInt(st->x - p->x), platform::toInt(st->y - p->y));
        if (d < bestDistance) {
            bestDistance = d;
            best = st;
        }
    }
    return best;
}

void moveSystemTo(system& s, int32_t toX, int32_t toY) {
    // The offset is taken once, before s.x and s.y change. A system at (100, 200) sent to (150,
    // 180) gives dx 50 and dy -20, so a planet at (130, 210) lands on (180, 190). Ships other than
    // stations are not moved here.
    const double dx = toX - s.x, dy = toY - s.y;
    for (const auto& b : s.planets) {
        b->x += dx;
        b->y += dy;
    }
    for (const auto& st : allStationsHere(s)) {
        st->x += dx;
        st->y += dy;
    }
    for (const auto& belt : s.compileAsteroidsHere()) {
        belt->x = static_cast<float>(belt->x + dx);
        belt->y = static_cast<float>(belt->y + dy);
    }
    s.x = static_cast<float>(toX);
    s.y = static_cast<float>(toY);
}

std::shared_ptr<system> getRandomOtherSystem(const system* s, int32_t withStations) {
    if (!universe) return nullptr;
    return pickRandomWhere(universe->systems, [&](const system& other) {
        // A null `s` excludes nothing. The station scan comes last so that it runs only for
        // systems that pass the cheaper tests.
        return &other != s && !other.destroyed && (!withStations || !compileStationsHere(other, 1).empty());
    });
}

std::shared_ptr<system> getAnyRandomSystem(int32_t withStations) {
    if (!universe) return nullptr;
    return pickRandomWhere(universe->systems, [&](const system& other) {
        return !withStations || !compileStationsHere(other, 1).empty();
    });
}

}  // namespace game
