// The docking and undocking state machines that "dock" and "undock" orders run on a ship's dock_part: the
// approach, the permission, waiting in the station's queue, lining up and docking; and leaving again in the
// order of the station's undocking list. Each step runs the current state's branch; a new state takes effect
// on the next step.
#include <array>
#include <string_view>

#include "game/base/geometry.h"
#include "game/base/text_helpers.h"
#include "game/ships/ship_orders.h"
#include "game/ships/small_ship.h"
#include "game/ships/station.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

constexpr float kReached = 30;         // a point counts as reached this near
constexpr double kStopped = 5;         // ...by a ship slower than this
constexpr double kSpeedUnit = 2.25;    // an approach's speed factors are multiples of this
constexpr int32_t kGetToStation = 2800;  // the approach leaves GoThere this far out
constexpr float kCloseToStation = 700;   // nearer than this a ship asks for permission at once
constexpr double kPermissionPoint = 450, kLineUpPoint = 350;  // points in front of the station
constexpr double kFacingPoint = 120, kFacingPerPlace = 60;    // the point a waiting ship faces
constexpr float kQueueGlide = 20;      // a waiting ship closes 1/20 of the way to its place per step
constexpr double kLinedUpSpeed = 2;
constexpr double kUndockSpeed = 2;
constexpr double kClearOfStation = 450;  // an undocking ship has left beyond this
constexpr int32_t kUndockEndsByChance = 200;  // 1 in this per step ends an undocking early

// The speed factor of an approach by the distance to its point: the first bound the distance lies below picks
// the factor; beyond the last bound the last factor.
constexpr std::array<float, 6> kApproachBounds = {100, 200, 300, 400, 500, 700};
using ApproachSpeeds = std::array<float, 7>;
constexpr ApproachSpeeds kPermissionApproach = {0.04f, 0.2f, 0.3f, 0.4f, 0.5f, 1.0f, 1.1f};
constexpr ApproachSpeeds kQueueApproach = {0.04f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.7f};
constexpr ApproachSpeeds kLineUpApproach = {0.04f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.6f};
constexpr ApproachSpeeds kFinalApproach = {1, 1, 1, 1, 1, 1, 1};

float approachFactor(const ApproachSpeeds& speeds, float distance) {
    for (std::size_t i = 0; i < kApproachBounds.size(); ++i)
        if (distance < kApproachBounds[i]) return speeds[i];
    return speeds.back();
}

struct DockPoint {
    double x, y;
};

// A point that turns with the station: `distance` out from its centre along its heading turned by `turn`.
struct OnStation {
    double distance, turn;
};

// A ship steps on every second frame, so a station turns this far between two of its steps.
constexpr double kStationTurnPerStep = 2.0 * station::kTurnPerFrame;

DockPoint pointAt(const station& at, OnStation p, double heading) {
    const double a = heading + p.turn;
    return {at.x + platform::cosDeg(a) * p.distance, at.y + platform::sinDeg(a) * p.distance};
}

OnStation inFront(double distance) { return {distance, 0}; }

float distanceTo(const smallShip& ship, DockPoint p) { return getDistance(ship.x, ship.y, p.x, p.y); }
float bearingTo(const smallShip& ship, DockPoint p) { return getAngle(ship.x, ship.y, p.x, p.y) + 90; }

// One step toward `target`, which moves by `drift` a step: once aligned with its bearing the ship flies at the
// table's speed for the distance, carried along with the point; otherwise it turns. Returns the distance.
float approach(smallShip& ship, DockPoint target, DockPoint drift, const ApproachSpeeds& speeds) {
    const float d = distanceTo(ship, target);
    if (d > kReached) {
        const float bearing = bearingTo(ship, target);
        if (ship.alignedWith(bearing)) {
            ship.setVelocityAlongHeading(approachFactor(speeds, d) * kSpeedUnit);
            ship.vx += drift.x;
            ship.vy += drift.y;
        } else {
            ship.turnToward(bearing);
        }
    }
    return d;
}

// The approach to a point that turns with the station. The point moves as the station turns (0.15 units a
// step and more, 350 units out), faster than the slowest approach speed (0.09): a ship that only flew toward
// it would trail it for ever, so the ship also moves with it.
float approach(smallShip& ship, const station& at, OnStation p, const ApproachSpeeds& speeds) {
    const DockPoint now = pointAt(at, p, at.angle);
    const DockPoint before = pointAt(at, p, at.angle - kStationTurnPerStep);
    return approach(ship, now, {now.x - before.x, now.y - before.y}, speeds);
}

bool stoppedWithin(const smallShip& ship, float distance) { return distance <= kReached && ship.speed() < kStopped; }

// True when the ship's name heads the list (any case).
bool firstOf(const std::vector<std::string>& list, const std::string& name) {
    return !list.empty() && equalsIgnoreCase(list.front(), name);
}

// The ship's 1-based place in the docking queue (any case); the queue's length when it is not in it.
int32_t placeInQueue(const station& at, const std::string& name) {
    const auto& queue = at.dockingListOfShips;
    for (std::size_t i = 0; i < queue.size(); ++i)
        if (equalsIgnoreCase(queue[i], name)) return static_cast<int32_t>(i) + 1;
    return static_cast<int32_t>(queue.size());
}

// Where the ship at that place waits: out from the station along its heading turned by the queue's angle.
OnStation queuePlace(const station& at, int32_t place) {
    return {at.DOCKING_QUEUE_DISTANCE + at.DOCKING_QUEUE_EXTRA_PER * place, at.DOCKING_QUEUE_ANGLE};
}

// What one step of a state works on.
struct Step {
    smallShip& ship;
    station& at;
    taskThing& task;
    void next(std::string_view state) const { ship.dock_part = state; }
};

struct State {
    std::string_view name;
    void (*step)(const Step&);
};

// ---- Docking ----

void dockNone(const Step& s) {
    s.ship.ok_to_dock = 0;
    s.next("get to station");
}

void getToStation(const Step& s) {
    if (s.ship.GoThere(platform::toInt(s.task.distance), s.task.angle, kGetToStation, 1.0f, "LOCAL") == 1)
        s.next(s.task.distance < kCloseToStation ? "permission" : "permission 0");
}

void permissionApproach(const Step& s) {
    if (stoppedWithin(s.ship, approach(s.ship, s.at, inFront(kPermissionPoint), kPermissionApproach)))
        s.next("permission");
}

void askPermission(const Step& s) {
    s.next(s.at.askPermissionToDock(s.ship.shared_from_this()) == 1 ? "line up 1" : "in a queue 0");
}

void joinQueue(const Step& s) {
    if (s.ship.speed() < kStopped) s.next("in a queue 1");
}

void flyToQueuePlace(const Step& s) {
    const int32_t place = placeInQueue(s.at, s.ship.name);
    if (stoppedWithin(s.ship, approach(s.ship, s.at, queuePlace(s.at, place), kQueueApproach))) {
        const DockPoint faced = pointAt(s.at, inFront(kFacingPoint + kFacingPerPlace * place), s.at.angle);
        const float facing = bearingTo(s.ship, faced);
        if (s.ship.alignedWith(facing)) s.next("in a queue 2");
        else s.ship.turnToward(facing);
    }
    if (firstOf(s.at.dockingListOfShips, s.ship.name)) s.next("line up 1");
}

void waitInQueue(const Step& s) {
    if (firstOf(s.at.dockingListOfShips, s.ship.name)) {
        s.next("line up 1");
        return;
    }
    // Glide into the place (in double precision: galaxy positions are large).
    const DockPoint place = pointAt(s.at, queuePlace(s.at, placeInQueue(s.at, s.ship.name)), s.at.angle);
    s.ship.x += (place.x - s.ship.x) / kQueueGlide;
    s.ship.y += (place.y - s.ship.y) / kQueueGlide;
    s.ship.angle = s.at.angle - 90;
}

void slowForLineUp(const Step& s) {
    if (s.ship.speed() < kLinedUpSpeed) s.next("line up");
}

void lineUp(const Step& s) {
    if (stoppedWithin(s.ship, approach(s.ship, s.at, inFront(kLineUpPoint), kLineUpApproach)))
        s.next("final approach");
}

void finalApproach(const Step& s) {
    const DockPoint centre{static_cast<double>(platform::toInt(s.at.x)), static_cast<double>(platform::toInt(s.at.y))};
    if (approach(s.ship, centre, {0, 0}, kFinalApproach) <= kReached) s.next("dock");
}

void dockInside(const Step& s) {
    s.task.complete = 1;
    s.ship.x = s.at.x;
    s.ship.y = s.at.y;
    s.ship.angle = s.at.angle;
    s.ship.vx = s.ship.vy = 0;
    s.at.dock(s.ship.shared_from_this(), 0);
    s.ship.docked = 1;
    s.next("none");
}

constexpr std::array<State, 11> kDockStates = {{
    {"none", dockNone},
    {"get to station", getToStation},
    {"permission 0", permissionApproach},
    {"permission", askPermission},
    {"in a queue 0", joinQueue},
    {"in a queue 1", flyToQueuePlace},
    {"in a queue 2", waitInQueue},
    {"line up 1", slowForLineUp},
    {"line up", lineUp},
    {"final approach", finalApproach},
    {"dock", dockInside},
}};

// ---- Undocking ----

void undockNone(const Step& s) {
    auto& leaving = s.at.undockListofShips;
    if (firstOf(leaving, s.ship.name)) {
        s.at.unDock(s.ship.shared_from_this(), 1);
        s.ship.angle = s.at.angle;
        s.ship.setVelocityAlongHeading(kUndockSpeed);
        s.next("move away");
    } else if (!platform::contains(leaving, s.ship.name)) {
        leaving.push_back(s.ship.name);
    }
}

void moveAway(const Step& s) {
    if (getDistance(s.ship.x, s.ship.y, s.at.x, s.at.y) > kClearOfStation) {
        s.next("go");
        platform::removeFirst(s.at.undockListofShips, s.ship.name);
    } else {
        s.ship.thrust(0.5 * s.ship.enginePower);
    }
    if (platform::Rand(1, kUndockEndsByChance) == 1) {
        s.next("none");
        s.task.complete = 1;
    }
}

void undockGo(const Step& s) {
    s.next("none");
    s.task.complete = 1;
}

constexpr std::array<State, 3> kUndockStates = {{
    {"none", undockNone},
    {"move away", moveAway},
    {"go", undockGo},
}};

// Runs the branch of the ship's state. A state of the other machine (left by an order that was cleared) starts
// this machine from "none": neither machine has a branch for it, and the ship would wait for ever.
template <std::size_t N>
void runMachine(const std::array<State, N>& states, const Step& s) {
    for (const State& state : states)
        if (state.name == s.ship.dock_part) return state.step(s);
    states.front().step(s);
}

}  // namespace

void smallShip::dockStep(taskThing& task, station& at) { runMachine(kDockStates, Step{*this, at, task}); }

void smallShip::undockStep(taskThing& task, station& at) { runMachine(kUndockStates, Step{*this, at, task}); }

}  // namespace game
