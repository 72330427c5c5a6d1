// The NPC plan pieces: order sequences, cleaner counting and hunting, and the answer to distress calls.
#include "game/ships/npc_plans.h"

#include "game/ships/cleaners.h"
#include "game/ships/ship_orders.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/body.h"
#include "game/universe/star_system.h"
#include "platform/maths.h"
#include "platform/random.h"

namespace game {

namespace {

using platform::Rand;
using platform::toInt;

// A point r units from (x, y) at angle a, truncated.
struct PlanPoint {
    int32_t x, y;
};
// The angle is in degrees: from (100, 200), a = 90 and r = 50 give (100, 250).
PlanPoint around(double x, double y, int32_t a, int32_t r) {
    return {toInt(x + platform::cosDeg(a) * r), toInt(y + platform::sinDeg(a) * r)};
}

}  // namespace

void orderAttack(smallShip& ship, const std::shared_ptr<smallShip>& target) {
    // A null target appends nothing, so callers can pass on a pick that may have found no ship.
    if (!target) return;
    // The coordinates are where the target is now; obj carries the target itself.
    taskThing::Create(ship.shared_from_this(), "attack", toInt(target->x), toInt(target->y),
                      "attack - " + target->name)
        ->obj = target;
}

std::shared_ptr<taskThing> orderWait(smallShip& ship, int32_t ms) {
    // Whole-number division affects only the text: 2500 ms reads "wait - 2" while m1 keeps 2500.
    auto wait = taskThing::Create(ship.shared_from_this(), "wait", 0, 0, "wait - " + platform::intToText(ms / 1000));
    wait->m1 = ms;
    return wait;
}

void orderRepairVisit(smallShip& ship, const std::shared_ptr<station>& at, int32_t waitMs) {
    // Without a station none of the steps is appended, not even the wait.
    if (!at) return;
    const auto self = ship.shared_from_this();
    const int32_t sx = toInt(at->x), sy = toInt(at->y);
    taskThing::Create(self, "goto", sx, sy, "goto - " + at->name)->obj = at;
    taskThing::Create(self, "dock", sx, sy, "dock - " + at->name)->obj = at;
    taskThing::Create(self, "repair", 0, 0, "repair");
    // Stands between repair and undock, so the ship spends the wait docked.
    orderWait(ship, waitMs);
    taskThing::Create(self, "undock", sx, sy, "undock - " + at->name)->obj = at;
}

void planPlanetHop(smallShip& ship, int32_t waitLow, int32_t waitHigh) {
    const auto here = ship.sys.lock();
    if (!here) return;
    std::vector<std::shared_ptr<planet>> planets;
    // Moons are planet objects in this same list, so they can be hopped to as well.
    for (const auto& b : here->planets)
        if (auto p = std::dynamic_pointer_cast<planet>(b)) planets.push_back(std::move(p));
    if (planets.empty()) return;  // no planet to hop to
    // One planet gives the draw 1..0: no hop or one with even chance.
    const int32_t hops = Rand(1, static_cast<int32_t>(planets.size()) - 1);
    const auto self = ship.shared_from_this();
    for (int32_t i = 0; i < hops && !planets.empty(); ++i) {
        const auto at = planets.begin() + Rand(0, static_cast<int32_t>(planets.size()) - 1);
        // Copied out before the erase, which invalidates `at`; removing the entry is what keeps a
        // planet from being visited twice.
        const std::shared_ptr<planet> p = *at;
        planets.erase(at);
        // Separate declarators run left to right, so the angle is always drawn before the
        // distance. As two arguments of one call their order would be unspecified.
        const int32_t a = Rand(1, 360), r = Rand(400, 800);
        const PlanPoint point = around(p->x, p->y, a, r);
        auto leg = taskThing::Create(self, "goto", point.x, point.y, "goto planet - " + p->name);
        leg->obj = p;
        leg->gotoDistance = Rand(200, 500);
        orderWait(ship, Rand(waitLow, waitHigh));
    }
}

bool planAsteroidRoam(smallShip& ship) {
    const auto here = ship.sys.lock();
    if (!here || here->compileAsteroidsHere().empty()) return false;
    const auto belt = here->getRandomRoidBelt();
    // Nothing has been appended up to here, so a false return leaves the queue as it was and
    // roamOrDecideAgain can have the ship choose another plan.
    if (!belt || Rand(1, 4) != 1) return false;
    const int32_t r = Rand(10, 80), a = Rand(1, 360);
    const PlanPoint point = around(belt->x, belt->y, a, r);
    const auto self = ship.shared_from_this();
    auto leg = taskThing::Create(self, "goto", point.x, point.y, "goto asteroid belt");
    leg->obj = belt;
    leg->gotoDistance = Rand(80, 300);
    auto roam = taskThing::Create(self, "asteroid roam", toInt(belt->x), toInt(belt->y), "asteroid roam");
    roam->obj = belt;
    roam->m1 = Rand(23000, 35000);
    return true;
}

void attackThreatOrDecideAgain(smallShip& ship, const std::string& without, int32_t clearFirst) {
    // When the scan finds nothing, the plan's own name goes in as excluded; otherwise the new
    // decision could pick the same fruitless plan over and over.
    if (const auto threat = ship.checkThreats(0)) orderAttack(ship, threat);
    else ship.decideWhatToDo(clearFirst, {without}, "");
}

void roamOrDecideAgain(smallShip& ship, int32_t clearFirst) {
    // A failed roam has appended nothing, so the new decision starts from the same queue;
    // excluding the roam keeps it from being drawn again.
    if (!planAsteroidRoam(ship)) ship.decideWhatToDo(clearFirst, {"asteroid roam"}, "");
}

void orderAttackAndRecall(smallShip& ship, const std::shared_ptr<smallShip>& target) {
    // The plans are remembered before the queue is cleared, as afterwards there would be none left
    // to store. The recall goes in last so that the old orders return only behind the attack. With
    // a null target the recall would be the only order.
    ship.rememberPlans();
    ship.clearAllTasks();
    orderAttack(ship, target);
    taskThing::Create(ship.shared_from_this(), "recall", 0, 0, "recall");
}

int32_t countCleaners() { return static_cast<int32_t>(shipsOfClassKept<cleanerScout>(currentShips).size()); }

std::shared_ptr<cleanerScout> getRandomCleaner() { return pickRandom(shipsOfClass<cleanerScout>(currentShips)); }

bool huntCleanersFirst(smallShip& ship) {
    // Returns before clearAllTasks, so a ship keeps its orders while there are no cleaners.
    if (countCleaners() <= 0) return false;
    ship.clearAllTasks();
    orderAttack(ship, getRandomCleaner());
    return true;
}

bool answerDistress(smallShip& receiver, const std::string& kind,
                    const std::vector<std::shared_ptr<smallShip>>& details) {
    // The first entry of `details` is the accused ship. Comparing it with the receiver first keeps
    // a ship from being ordered to attack itself.
    if (!details.empty() && details.front().get() == &receiver) return false;
    // An empty list or a null first entry is turned away here, before orderAttackAndRecall would
    // clear the receiver's orders for no target.
    if (kind != "attack" || details.empty() || !details.front()) return false;
    orderAttackAndRecall(receiver, details.front());
    return true;
}

}  // namespace game
