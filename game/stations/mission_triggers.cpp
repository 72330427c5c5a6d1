// Mission triggers: the wanted pirate of a bounty mission and the cleaner ships of the story, spawned when the
// player's ship is in their star system.
#include "game/stations/mission_triggers.h"

#include "game/base/session.h"
#include "game/ships/ship_lists.h"
#include "game/ships/cleaners.h"
#include "game/ships/npc_plans.h"
#include "game/ships/pirate.h"
#include "game/ships/player_ship.h"
#include "game/ships/ship_load_queue.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/body.h"
#include "game/ships/station.h"
#include "game/universe/star_system.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {
namespace {

using platform::Rand;

// The truncated point at `distance` from (x, y) along `angle` degrees.
std::pair<int32_t, int32_t> pointAround(double x, double y, int32_t angle, int32_t distance) {
    // Angle 0 lies along +x and angle 90 along +y: from (100, 100) at angle 0 and distance 1500
    // the point is (1600, 100).
    return {platform::toInt(x + platform::cosDeg(angle) * distance),
            platform::toInt(y + platform::sinDeg(angle) * distance)};
}

}  // namespace

// Keeps the part before the first '[': "Vega [north]" gives "vega", while "Vega" without a bracket
// keeps its capital. The difference does no harm in playerIsHere, which lowers both sides.
std::string triggerSystemName(const std::string& text) {
    const size_t bracket = text.find('[');
    if (bracket == std::string::npos) return platform::trim(text);
    return platform::lower(platform::trim(text.substr(0, bracket)));
}

// False while the player is in no system, so code that runs after a true result can use
// playerSystem() without a null check.
bool missionBountyTrigger::playerIsHere() const {
    const auto here = playerSystem();
    return here && platform::lower(here->name) == platform::lower(system);
}

// An empty system means the one the player is in at this moment. The trigger is added to
// triggerList here, and the returned pointer shares ownership with the caller.
std::shared_ptr<missionBountyTrigger> missionBountyTrigger::createMissionBountyTrigger(
    const std::string& shipID, const std::string& captain, int32_t skill, int32_t bounty, int32_t important,
    const std::string& system) {
    auto trigger = std::make_shared<missionBountyTrigger>();
    trigger->ShipID = shipID;
    trigger->captain = captain;
    trigger->skill = skill;
    trigger->bounty = bounty;
    trigger->important = important;
    const auto here = playerSystem();
    trigger->system = system.empty() ? (here ? here->name : "") : triggerSystemName(system);
    // Decided once, at creation: a mission counts only if it is already in playerMissions with
    // shipID as its destination. Later changes are seen only by the lookup in update.
    trigger->missionOrientated = findLUAMissionInvolving(shipID) ? 1 : 0;
    triggerList.add(trigger);
    return trigger;
}

// Compares without regard to case, skips null entries and returns the first match in list order,
// or null when no mission points at the ship.
std::shared_ptr<LUAMission> missionBountyTrigger::findLUAMissionInvolving(const std::string& shipID) {
    const std::string wanted = platform::lower(shipID);
    for (size_t i = 0; i < playerMissions.size(); ++i) {
        const auto& m = playerMissions[i];
        // The script is asked: a mission may change its destination after it was taken.
        if (m && platform::lower(m->getDestination()) == wanted) return m;
    }
    return nullptr;
}

// Two states: with triggered at 0 it waits for the player to be in the system and spawns the
// pirate; afterwards each call only decides whether the trigger stays, goes or is armed again.
// Nothing happens during a screen fade or without a player ship.
void missionBountyTrigger::update() {
    if (screenFadeAlpha2 > 0.1f || !yourShip) return;
    if (triggered != 0) {
        // A plain bounty, neither tied to a mission nor important, is used up by one visit: it
        // goes once the player leaves the system.
        if (missionOrientated == 0 && important == 0) {
            if (!playerIsHere()) triggerList.remove(this);
        } else if (!findLUAMissionInvolving(ShipID)) {
            // Goes as soon as no mission has this ship as its destination, even with the player
            // still in the system. This holds for important triggers too, so one without such a
            // mission is removed on the first update after its spawn.
            triggerList.remove(this);
        } else if (!playerIsHere()) {
            triggered = 0;  // spawned again when the player comes back
        }
        return;
    }
    if (!playerIsHere()) return;
    const auto here = playerSystem();
    auto ship = smallShip::New<pirate>();
    ship->createAt(nullptr, here, nullptr, 1);
    ship->reSetup(skill);
    ship->docked = 0;
    // Bounty, captain and name are written after createAt and reSetup, so the trigger's values
    // stand whatever those calls set. The name is the same ShipID that mission destinations are
    // compared with.
    ship->bounty = bounty;
    ship->crew_captain = captain;
    ship->name = ShipID;
    const int32_t angle = Rand(1, 360), distance = Rand(1400, 2000);
    std::pair<int32_t, int32_t> at;
    if (const auto belt = here->getRandomRoidBelt()) {
        at = pointAround(belt->x, belt->y, angle, distance);
    } else {
        // Without a belt the pirate starts 4400 to 8000 from the player, instead of 1400 to 2000
        // from a belt. These draws come on top of the first pair, so this path takes four random
        // numbers from Rand.
        const int32_t angle2 = Rand(1, 360), distance2 = Rand(4400, 8000);
        at = pointAround(yourShip->x, yourShip->y, angle2, distance2);
    }
    ship->positionShip(at.first, at.second, 0);
    ship->clearAllTasks();
    ship->decideWhatToDo(1, {}, "asteroid roam");
    ship->setActive();
    shipToLoadFromPipe::setShip(ship);
    // Set once the ship is handed over, so the next update takes the branch that keeps or removes
    // the trigger instead of spawning a second pirate.
    triggered = 1;
}

// Unlike the bounty factory, an empty system is not replaced by the player's own;
// createCleanerTriggerNearYou passes that name itself.
std::shared_ptr<cleanerTrigger> cleanerTrigger::createCleanerTrigger(const std::string& kind, int32_t skill,
                                                                     const std::string& system, int32_t bouncy) {
    auto trigger = std::make_shared<cleanerTrigger>();
    trigger->kind = kind;
    trigger->ShipID = "cleaner " + platform::intToText(Rand(1, 99999));
    trigger->captain = "UNKNOWN " + platform::intToText(Rand(1, 99999));
    trigger->skill = skill;
    trigger->bouncy = bouncy;
    trigger->important = 1;
    trigger->system = triggerSystemName(system);
    triggerList.add(trigger);
    return trigger;
}

std::shared_ptr<cleanerTrigger> cleanerTrigger::createCleanerTriggerNearYou(const std::string& kind, int32_t skill,
                                                                            int32_t bouncy) {
    const auto here = playerSystem();
    auto trigger = createCleanerTrigger(kind, skill, here ? here->name : "", bouncy);
    // A point other than (0, 0) makes update choose the placement around a station or the player;
    // without a player ship sx and sy are left as they were.
    if (yourShip) {
        trigger->sx = platform::toInt(yourShip->x + platform::Rnd(-2000, 2000));
        trigger->sy = platform::toInt(yourShip->y + platform::Rnd(-2000, 2000));
    }
    return trigger;
}

// Spawns on one call and leaves the list on the next, with no tie to missions and no wait for the
// screen fade.
void cleanerTrigger::update() {
    if (triggered != 0) {
        triggerList.remove(this);
        return;
    }
    if (!yourShip || !playerIsHere()) return;
    triggered = 1;  // an unknown kind expires without a ship
    const bool scout = kind == "scout";
    std::shared_ptr<cleanerScout> ship;
    if (scout)
        ship = smallShip::New<cleanerScout>();
    else if (kind == "capital")
        ship = smallShip::New<cleanerCapital>();
    else
        return;
    const auto here = playerSystem();
    ship->createAt(nullptr, here, nullptr, 1);
    ship->docked = 0;
    std::pair<int32_t, int32_t> at;
    // sx and sy only choose the branch and are not the spawn point itself. Both at zero places the
    // ship by the system's last planet, or around (0, 0) when there are no planets.
    if (sx == 0 && sy == 0) {
        const auto planet = here->planets.empty() ? nullptr : here->planets.last();
        const int32_t r = scout ? 2000 : 800;
        // A square, not a circle: a scout by a planet at (5000, 0) lands at x 3000 to 7000 and y
        // -2000 to 2000.
        const int32_t dy = Rand(-r, r), dx = Rand(-r, r);
        at = {platform::toInt((planet ? planet->x : 0) + dx), platform::toInt((planet ? planet->y : 0) + dy)};
    } else {
        const int32_t angle = scout ? Rand(0, 360) : Rand(1, 360);
        const int32_t distance = scout ? Rand(1000, 4000) : Rand(900, 2000);
        // The nearest station is the centre when there is one, otherwise the player's ship.
        const auto station = yourShip->getNearestStation();
        at = station ? pointAround(station->x, station->y, angle, distance)
                     : pointAround(yourShip->x, yourShip->y, angle, distance);
    }
    ship->positionShip(at.first, at.second, 0);
    ship->bouncyShields = bouncy;
    ship->reSetup(skill);
    ship->setActive();
    ship->clearAllTasks();
    // Given after clearAllTasks, so that clearing the tasks cannot drop the attack order.
    orderAttack(*ship, yourShip);
    shipToLoadFromPipe::setShip(ship);
}

void updateMissionTriggers() {
    const bool docked = !yourShip || yourShip->docked != 0;
    // An update may remove its own trigger from triggerList, so sweep has to cope with the current
    // entry leaving during the walk.
    triggerList.sweep([docked](missionBountyTrigger& trigger) {
        if (docked)
            trigger.triggered = 0;
        else
            trigger.update();
        return true;
    });
}

}  // namespace game
