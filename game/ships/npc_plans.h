// The pieces the NPC kinds (police, pirates, cargo carriers, cleaners) build their behaviour from: fixed
// sequences of orders appended to a ship's queue, the weighted choice of a plan from a kind's table, the
// cleaners every other kind hunts first, the threat scan and the answer to a distress call.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/ships/small_ship.h"
#include "game/ships/station.h"
#include "game/universe/random_pick.h"
#include "platform/text.h"

namespace game {

class cleanerScout;
class taskThing;

// ---- Order sequences (each appends to the ship's queue) ----

// "attack" at the target's position, "attack - " + its name.
void orderAttack(smallShip& ship, const std::shared_ptr<smallShip>& target);
// "wait" of `ms` milliseconds, described in whole seconds.
std::shared_ptr<taskThing> orderWait(smallShip& ship, int32_t ms);
// To the station, dock, repair, wait `waitMs`, undock.
void orderRepairVisit(smallShip& ship, const std::shared_ptr<station>& at, int32_t waitMs);
// Visits between one and all but one of the system's planets (never one twice), waiting at each for a random
// waitLow..waitHigh milliseconds.
void planPlanetHop(smallShip& ship, int32_t waitLow, int32_t waitHigh);
// Roams a random belt of the system with a chance of 1 in 4; false (nothing appended) when the system has no
// belt or the draw missed.
bool planAsteroidRoam(smallShip& ship);
// The "attack" plan: an attack on a threat the ship's scan finds when choosing a target; with none, the ship
// decides again without plan `without`.
void attackThreatOrDecideAgain(smallShip& ship, const std::string& without, int32_t clearFirst);
// The "asteroid roam" plan: a roam, or the ship decides again without it.
void roamOrDecideAgain(smallShip& ship, int32_t clearFirst);
// Puts the present orders aside, attacks `target`, then takes the old orders up again.
void orderAttackAndRecall(smallShip& ship, const std::shared_ptr<smallShip>& target);

// ---- Cleaners ----

// The cleaner ships (capitals included) of currentShips.
int32_t countCleaners();
// A random one of them; null when there is none.
std::shared_ptr<cleanerScout> getRandomCleaner();
// With cleaners about, the ship drops its orders and attacks one: true, and nothing else is decided.
bool huntCleanersFirst(smallShip& ship);

// ---- Threats and distress calls ----

// A random ship of currentShips, not a station and not of class Skip, that the scanner's isThreat judges a
// threat in that mode; null when there is none.
template <class Skip>
std::shared_ptr<smallShip> scanForThreats(smallShip& scanner, int32_t mode);
// The answer of police and pirates to a distress call: a call that accuses the receiver is ignored; an
// "attack" call naming an attacker is answered by attacking it and then taking the old orders up again. True
// when the receiver responds.
bool answerDistress(smallShip& receiver, const std::string& kind,
                    const std::vector<std::shared_ptr<smallShip>>& details);

// ---- Choosing a plan ----

// One plan of a kind's table: its name, its weight in the choice (0: only when forced) and what it appends.
// A plan that cannot be carried out decides again with the clearFirst the decision was made with: a follow-up
// plan decided behind other orders (clearFirst 0) must not clear them.
template <class Ship>
struct NpcPlan {
    std::string_view name;
    int32_t weight;
    void (*run)(Ship& ship, int32_t clearFirst);
};

// Picks one plan of the table by weight, leaving out the excluded names, and runs it. A non-empty `forced`
// names the plan to run in place of the pick (the pick is still drawn). A name no plan has appends nothing.
template <class Ship, std::size_t N>
void runWeightedPlan(Ship& ship, const std::array<NpcPlan<Ship>, N>& plans, const std::vector<std::string>& excluded,
                     int32_t clearFirst, const std::string& forced = "") {
    std::vector<std::string> options;
    for (const auto& plan : plans)
        if (plan.weight > 0) options.push_back(std::string(plan.name) + "=" + platform::intToText(plan.weight));
    std::string chosen = platform::lower(ship.getRandomFromAvailable(options, excluded));
    if (!forced.empty()) chosen = platform::lower(forced);
    for (const auto& plan : plans)
        if (plan.name == chosen) return plan.run(ship, clearFirst);
}

// ---- Template definitions ----

template <class Skip>
std::shared_ptr<smallShip> scanForThreats(smallShip& scanner, int32_t mode) {
    std::vector<std::shared_ptr<smallShip>> candidates;
    for (const auto& other : currentShips) {
        if (dynamic_cast<const Skip*>(other.get()) || dynamic_cast<const station*>(other.get())) continue;
        if (scanner.isThreat(other, mode) != 0) candidates.push_back(other);
    }
    return pickRandom(candidates);
}

}  // namespace game
