// A star system's record and its queries; its entry and its frame are handed to the world step. Generation is in
// system_generation.cpp.
#include "game/universe/star_system.h"

#include <algorithm>

#include "game/base/geometry.h"
#include "game/base/goods_table.h"
#include "game/base/text_helpers.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/body.h"
#include "game/universe/random_pick.h"
#include "game/universe/universe.h"
#include "game/universe/universe_requests.h"
#include "platform/random.h"

namespace game {

// Without a universe (a new game between emptying and refilling the galaxy) the queries below find nothing and
// change nothing. getRandomDerelict is defined with the derelicts (ships/derelict.cpp).

std::shared_ptr<system> system::New() {
    // The object must be owned by a shared_ptr for `shared_from_this` to work. Without a universe
    // it is not listed anywhere, and the returned pointer is its only owner.
    auto s = std::make_shared<system>();
    if (universe) universe->systems.add(s);
    return s;
}

std::shared_ptr<planet> system::getRandomPlanet() const {
    std::vector<std::shared_ptr<planet>> candidates;
    // `planets` also holds the sun and the moons. Moons are created as `planet` objects, so they
    // pass the cast and can be picked too.
    for (const auto& b : planets)
        if (auto p = std::dynamic_pointer_cast<planet>(b)) candidates.push_back(p);
    return pickRandom(candidates);
}

std::vector<std::shared_ptr<asteroidPosition>> system::compileAsteroidsHere() const {
    std::vector<std::shared_ptr<asteroidPosition>> found;
    // `closestSystem` is a weak reference: once its system is gone, `lock` gives null, which never
    // equals `this`, so such a belt is skipped.
    for (const auto& belt : asteroidBelts)
        if (belt->closestSystem.lock().get() == this) found.push_back(belt);
    return found;
}

int32_t system::countRoidBeltsHere() const { return static_cast<int32_t>(compileAsteroidsHere().size()); }

std::shared_ptr<asteroidPosition> system::getRandomRoidBelt() const { return pickRandom(compileAsteroidsHere()); }

// The first limit above the value decides, and a value equal to a limit falls into the next band:
// 0.5 is "RISKY", not "DANGERSOME". An uninhabited system has technology 0 and so gets the first
// text.
std::string system::getStringSecurity() const {
    if (technology < 0.3f) return "EXTREMELY DANGEROUS";
    if (technology < 0.5f) return "DANGERSOME";
    if (technology < 0.7f) return "RISKY";
    if (technology < 0.8f) return "SAFE";
    if (technology < 0.9f) return "VERY SAFE";
    return "SECURE";
}

// Moons count here as well, with a radius measured from their own planet rather than from the sun.
// The result is 0 when there are no planets.
int32_t system::getFurthestPlanet() const {
    int32_t furthest = 0;
    for (const auto& b : planets)
        if (std::dynamic_pointer_cast<planet>(b)) furthest = std::max(furthest, b->orbitRadius);
    return furthest;
}

void system::getClosestSystem() {
    // Cleared before anything else, so that a missing universe or a search without a hit leaves no
    // stale neighbour behind.
    closestSystemToThisSystem.reset();
    float best = 55000000.0f;
    if (!universe) return;
    for (const auto& other : universe->systems) {
        if (other.get() == this) continue;
        const float d = getDistance(x, y, other->x, other->y);
        // Strictly nearer only: of two systems at equal distance the earlier in the list stays,
        // and one at 55000000 or beyond is never taken.
        if (d < best) {
            best = d;
            closestSystemToThisSystem = other;
        }
    }
}

int32_t system::compare(const system& other) const {
    if (other.distanceToPlayer == distanceToPlayer) return 0;
    return other.distanceToPlayer > distanceToPlayer ? 1 : -1;
}

int32_t system::loadSystem() {
    if (universeRequests.systemEntry) universeRequests.systemEntry(*this);
    return 0;
}

int32_t system::update() {
    // The world step is reached through a replaceable callback; while none is set the frame does
    // nothing, and the result is 0 either way.
    if (universeRequests.systemUpdate) universeRequests.systemUpdate(*this);
    return 0;
}

void sortSystemsNearestFirst() {
    if (!universe) return;
    // `compare` ranks the nearer system higher: with distances 5 and 9, the first compared with
    // the second gives 1. The final `false` asks for descending order, which puts the 5 in front.
    universe->systems.sort([](const system& l, const system& r) { return l.compare(r) < 0; }, false);
}

void setAllSystemsInvisible() {
    if (!universe) return;
    for (const auto& s : universe->systems) s->setVisible(0);
}

std::shared_ptr<system> getSystemByGridPosition(int32_t gx, int32_t gy) {
    if (!universe) return nullptr;
    // Cells are not unique, because generation truncates positions to whole cells. Which system
    // comes first depends on the current list order, and `sortSystemsNearestFirst` changes that.
    for (const auto& s : universe->systems)
        if (s->gx == gx && s->gy == gy) return s;
    return nullptr;
}

std::shared_ptr<system> getSystemFromName(const std::string& name) {
    if (!universe) return nullptr;
    for (const auto& s : universe->systems)
        if (equalsIgnoreCase(s->name, name)) return s;
    return nullptr;
}

std::optional<std::vector<std::string>> compileDepletedStockAtStation(const std::shared_ptr<system>& at, int32_t low,
                                                                      int32_t high) {
    // Callers can tell the two cases apart: no system gives nullopt, while a system without
    // matching goods gives an empty list.
    if (!at) return std::nullopt;
    std::vector<std::string> names;
    // Both limits are excluded: low 0 and high 10 take stocks of 1 to 9. `g` indexes the stock and
    // the names alike, so `kGoodCount` must not exceed the 32 entries of `stock_BaseAvail`.
    for (std::size_t g = 0; g < kGoodCount; ++g)
        if (at->stock_BaseAvail[g] > low && at->stock_BaseAvail[g] < high) names.push_back(goodName[g]);
    return names;
}

}  // namespace game
