// A ship's order queue: giving, completing, clearing, putting aside and recalling orders; the standard station
// visit and the weighted plan pick of the NPC kinds; and one step of each order mode.
#include "game/ships/ship_orders.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include "game/base/draw_helpers.h"
#include "game/base/geometry.h"
#include "game/base/text_helpers.h"
#include "game/ships/cargo_carrier.h"
#include "game/ships/cleaners.h"
#include "game/ships/combat_pilot.h"
#include "game/ships/police.h"
#include "game/ships/ship_lists.h"
#include "game/ships/small_ship.h"
#include "game/ships/station.h"
#include "game/ships/system_stations.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

using platform::Rand;
using platform::toInt;

constexpr int32_t kGotoStop = 200;
constexpr float kAttackSplitBeyond = 5000;  // an attacker splits toward a target farther than this
constexpr float kCombatRange = 1800;        // nearer than this the combat pilot flies
constexpr int32_t kRoamArrivesByChance = 2630;  // 1 in this per step ends a roaming leg early

// Milliseconds since `start`, across a wrap of the clock.
int32_t since(int32_t start) { return platform::wrapSub(platform::millisecs(), start); }

// Starts the order's clock on its first step.
void startClock(taskThing& task) {
    if (task.m == 0) task.m = platform::millisecs();
}

bool timeIsUp(const taskThing& task) { return since(task.m) > task.m1; }

// ---- The order modes: one step each. False ends the ship's step before its updateSpecial. ----

using OrderStep = bool (*)(smallShip& ship, taskThing& task);

bool stepGoto(smallShip& ship, taskThing& task) {
    if (ship.GoThere(toInt(task.distance), task.angle, kGotoStop, 1.0f, "LOCAL") == 1) task.complete = 1;
    return true;
}

bool stepWait(smallShip&, taskThing& task) {
    startClock(task);
    if (timeIsUp(task)) task.complete = 1;
    return true;
}

// A new leg of a roam: a random point around the belt and a random arrival distance.
void newRoamingLeg(taskThing& task, const asteroidPosition& belt) {
    task.k = 0;
    const int32_t r = Rand(120, 1200), a = Rand(1, 360);
    task.x = toInt(belt.x + platform::cosDeg(a) * r);
    task.y = toInt(belt.y + platform::sinDeg(a) * r);
    task.gotoDistance = Rand(180, 550);
}

// Flies legs around the belt with pauses; while idling, x holds the idle's start and y its length.
bool stepAsteroidRoam(smallShip& ship, taskThing& task) {
    startClock(task);
    if (timeIsUp(task)) {
        task.complete = 1;
        return true;
    }
    const auto belt = task.obj.as<asteroidPosition>();
    if (!belt) return true;
    if (task.k == 1) {
        if (since(task.x) > task.y) newRoamingLeg(task, *belt);
        return true;
    }
    const bool reached = ship.GoThere(toInt(task.distance), task.angle, task.gotoDistance, 1.0f, "LOCAL") == 1;
    const bool givenUp = Rand(1, kRoamArrivesByChance) == 1;
    if (!reached && !givenUp) return true;
    if (Rand(0, 1) == 0) {
        newRoamingLeg(task, *belt);
    } else {
        task.k = 1;
        task.x = platform::millisecs();
        task.y = Rand(8000, 34000);
    }
    return true;
}

// The kind of fighter a ship's combat pilot flies as.
const char* combatPilotKind(const smallShip& ship) {
    if (dynamic_cast<const cargoCarrier*>(&ship)) return "cargo";
    if (dynamic_cast<const police*>(&ship)) return "police";
    if (dynamic_cast<const cleanerScout*>(&ship)) return "cleaner";
    return "pirate";  // pirates, and any other ship
}

bool stepAttack(smallShip& ship, taskThing& task) {
    const auto enemyShip = task.obj.as<smallShip>();
    ship.combatTarget = enemyShip;
    ship.target = enemyShip;
    if (!enemyShip) {
        task.complete = 1;
        return false;
    }
    const smallShip& enemy = *enemyShip;
    task.distance = getDistance(ship.x, ship.y, enemy.x, enemy.y);
    task.angle = getAngle(ship.x, ship.y, enemy.x, enemy.y) + 90;
    if (ship.docked != 0 || enemy.docked != 0 || !isInCurrentShips(enemyShip.get())) {
        ship.combatTarget.reset();
        ship.AI.reset();
        task.complete = 1;
        return true;
    }
    const float bearing = task.angle;
    if (task.distance > kAttackSplitBeyond) {
        if (ship.warpSpeed <= 0) {
            if (ship.alignedWith(bearing)) ship.thrust(ship.enginePower);
            ship.turnToward(bearing);
        } else if (ship.warp != 0) {
            ship.angle = bearing;
            ship.setVelocityAlongHeading(ship.warpSpeed);
        } else if (ship.alignedWith(bearing)) {
            ship.angle = bearing;
            ship.warpON(0);
            ship.targetAngle = bearing;
        } else {
            ship.turnToward(bearing);
        }
    } else if (task.distance < kAttackSplitBeyond) {
        if (ship.warp != 0) {
            ship.warpOFF();
            ship.angle = bearing;
        } else {
            const bool aligned = ship.alignedWith(bearing);
            ship.turnToward(bearing);
            if (aligned) ship.thrust(0.5 * ship.enginePower);
        }
    }
    if (task.distance < kCombatRange) {
        if (const auto pilot = ship.AI) pilot->update();
        else AIModule::createAndAttachAIModule(ship.shared_from_this(), ship.skill_level, combatPilotKind(ship));
    }
    return true;
}

// "dock" and "undock" run their state machine at the order's station.
template <void (smallShip::*machine)(taskThing&, station&)>
bool stepAtStation(smallShip& ship, taskThing& task) {
    if (const auto at = task.obj.as<station>()) (ship.*machine)(task, *at);
    return true;
}

bool stepCreateSpecialAsteroid(smallShip&, taskThing& task) {
    if (const auto belt = task.obj.as<asteroidPosition>()) {
        const auto rotation = static_cast<float>(platform::Rnd(0, 360));
        const int32_t flag = Rand(0, 1);
        const auto scale = static_cast<float>(platform::Rnd(0.3, 0.6));
        belt->makeSpecialAsteroidHere(task.x, task.y, task.m1, rotation, flag, scale);
    }
    task.complete = 1;
    return true;
}

bool stepRemoveSpecialAsteroid(smallShip&, taskThing& task) {
    if (const auto belt = task.obj.as<asteroidPosition>()) belt->removeSpecialAsteroidHere(task.x, task.y, task.m1);
    task.complete = 1;
    return true;
}

// The mining beam's colour and how many milliseconds each tonne takes, by asteroid kind; other kinds mine as
// the first.
struct MiningBeam {
    int32_t kind;
    int32_t r, g, b;
    int32_t period;
};
constexpr std::array<MiningBeam, 3> kMiningBeams = {{
    {18, 240, 6, 6, 19000},
    {19, 200, 200, 0, 12000},
    {20, 60, 60, 250, 6000},
}};

const MiningBeam& miningBeam(int32_t kind) {
    for (const MiningBeam& beam : kMiningBeams)
        if (beam.kind == kind) return beam;
    return kMiningBeams.front();
}

bool stepMine(smallShip& ship, taskThing& task) {
    startClock(task);
    if (task.n == 0) task.n = platform::millisecs();
    if (timeIsUp(task)) {
        task.complete = 1;
        return true;
    }
    const MiningBeam& beam = miningBeam(task.k);
    const auto belt = task.obj.as<asteroidPosition>();
    if (belt && belt->beenGenerated != 0) {
        const auto toX = static_cast<float>(task.x * zoom - getScreenOriginX());
        const auto toY = static_cast<float>(task.y * zoom - getScreenOriginY());
        const auto fromX = static_cast<float>(ship.dx), fromY = static_cast<float>(ship.dy);
        const KeepDrawState kept;
        platform::setColor(beam.r, beam.g, beam.b);
        platform::setLineWidth(static_cast<float>(Rand(3, 6) * zoom));
        platform::setAlpha(0.3f);
        platform::drawLine(fromX, fromY, toX, toY);
        platform::setLineWidth(static_cast<float>(zoom));
        platform::setAlpha(0.99f);
        platform::drawLine(fromX, fromY, toX, toY);
    }
    if (since(task.n) > beam.period) {
        if (task.l >= 0 && task.l < static_cast<int32_t>(ship.cargo.size())) ++ship.cargo[static_cast<std::size_t>(task.l)];
        task.n = platform::millisecs();
    }
    return true;
}

bool stepRecall(smallShip& ship, taskThing& task) {
    ship.recallPlans();
    task.complete = 1;
    return true;
}

bool stepFollow(smallShip&, taskThing&) { return true; }

bool stepRepair(smallShip& ship, taskThing& task) {
    ship.shield = 100;
    ship.hull = 100;
    task.complete = 1;
    return true;
}

struct OrderMode {
    std::string_view mode;
    bool aimsAtPoint;  // the order's distance and bearing are those of its point (x, y)
    OrderStep step;
};

// Every order mode. Any other mode does nothing and never completes, so it blocks the orders behind it.
constexpr std::array<OrderMode, 12> kOrderModes = {{
    {"goto", true, stepGoto},
    {"wait", true, stepWait},
    {"asteroid roam", true, stepAsteroidRoam},
    {"attack", false, stepAttack},
    {"dock", true, stepAtStation<&smallShip::dockStep>},
    {"undock", true, stepAtStation<&smallShip::undockStep>},
    {"create special asteroid", true, stepCreateSpecialAsteroid},
    {"remove special asteroid", true, stepRemoveSpecialAsteroid},
    {"mine", true, stepMine},
    {"recall", true, stepRecall},
    {"follow", true, stepFollow},
    {"repair", true, stepRepair},
}};

const OrderMode* orderMode(const std::string& mode) {
    const std::string lowered = platform::lower(mode);
    for (const OrderMode& entry : kOrderModes)
        if (entry.mode == lowered) return &entry;
    return nullptr;
}

}  // namespace

std::shared_ptr<taskThing> taskThing::Create(const std::shared_ptr<smallShip>& ship, const std::string& mode,
                                             int32_t atX, int32_t atY, const std::string& description) {
    auto task = std::make_shared<taskThing>();
    task->mode = mode;
    task->x = atX;
    task->y = atY;
    task->description = description;
    if (ship) ship->tasks.add(task);
    return task;
}

// ---- The queue ----

int32_t smallShip::addTask2(const std::shared_ptr<taskThing>& task) {
    tasks.add(task);
    return 0;
}

std::shared_ptr<taskThing> smallShip::getCurrentTask() const { return tasks.empty() ? nullptr : tasks.first(); }

int32_t smallShip::completeCurrentTask() {
    if (const auto task = getCurrentTask()) task->complete = 1;
    return 0;
}

int32_t smallShip::clearAllTasks() {
    tasks.clear();
    for (const auto& st : shipsOfClass<station>(specialShips2)) {
        std::erase(st->dockingListOfShips, name);
        std::erase(st->undockListofShips, name);
    }
    return 0;
}

int32_t smallShip::rememberPlans() {
    if (!memory) memory.emplace();
    for (const auto& task : tasks) memory->add(task);
    clearAllTasks();
    return 0;
}

int32_t smallShip::recallPlans() {
    if (!memory) return 0;
    clearAllTasks();
    for (const auto& task : *memory) tasks.add(task);
    memory.reset();
    return 0;
}

int32_t smallShip::updateWhatYoureDoing(const std::shared_ptr<taskThing>& current) {
    const std::shared_ptr<taskThing> task = current;  // held: a step may empty the queue it came from
    if (!task || task->complete != 0) {
        if (!tasks.empty()) tasks.remove(tasks.first());
        return 0;
    }
    const OrderMode* mode = orderMode(task->mode);
    if (!mode || mode->aimsAtPoint) {
        task->distance = getDistance(x, y, task->x, task->y);
        task->angle = getAngle(x, y, task->x, task->y) + 90;
    }
    if (mode && !mode->step(*this, *task)) return 0;
    updateSpecial();
    return 0;
}

// ---- Plans ----

int32_t smallShip::decideToGotoStationAndOut() {
    const auto here = sys.lock();
    const auto at = here ? getRandomStation(*here, 1, 1) : nullptr;
    if (!at) return -1;
    const auto self = shared_from_this();
    const int32_t sx = toInt(at->x), sy = toInt(at->y);
    taskThing::Create(self, "goto", sx, sy, "goto - " + at->name)->obj = at;
    taskThing::Create(self, "dock", sx, sy, "dock - " + at->name)->obj = at;
    taskThing::Create(self, "repair", 0, 0, "repair");
    const int32_t wait = Rand(45000, 198000);
    taskThing::Create(self, "wait", 0, 0, "wait - " + platform::intToText(wait / 1000))->m1 = wait;
    taskThing::Create(self, "undock", sx, sy, "undock - " + at->name)->obj = at;

    // Then off to another system with stations; the first pick is drawn and dropped.
    if (!universe) return 0;
    getAnyRandomSystem(1);
    const bool elsewhere = std::any_of(universe->systems.begin(), universe->systems.end(), [&](const auto& s) {
        return s != here && !compileStationsHere(*s, 1).empty();
    });
    if (!elsewhere) return 0;  // only this system has stations: no other could ever be drawn
    std::shared_ptr<system> next;
    do next = getAnyRandomSystem(1);
    while (next == here);
    taskThing::Create(self, "goto", toInt(next->x), toInt(next->y), "goto system - " + next->name)->obj = next;
    return 0;
}

std::string smallShip::getRandomFromAvailable(const std::vector<std::string>& entries,
                                              const std::vector<std::string>& excluded) {
    // Each name counts as many times as its weight; the pick is one draw over all those counts.
    struct Option {
        std::string name;
        int64_t weight;
    };
    std::vector<Option> options;
    int64_t total = 0;
    for (const auto& entry : entries) {
        std::string option = getStringField(entry, "=", 0);
        const int64_t weight = std::max(0, platform::textToInt(getStringField(entry, "=", 1)));
        const std::string key = platform::lower(platform::trim(option));
        const bool left = std::any_of(excluded.begin(), excluded.end(),
                                      [&](const std::string& e) { return platform::lower(platform::trim(e)) == key; });
        if (left || weight == 0) continue;
        total += weight;
        options.push_back({std::move(option), weight});
    }
    if (total == 0) return "";
    int64_t pick = Rand(0, static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()) - 1));
    for (const Option& option : options) {
        if (pick < option.weight) return option.name;
        pick -= option.weight;
    }
    return options.back().name;
}

}  // namespace game
