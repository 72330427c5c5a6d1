// Police ships: making them, their cargo, plans and threats, and the calls that launch them from stations and
// send them after the player.
#include "game/ships/police.h"

#include <algorithm>
#include <array>

#include "game/frontend/timed_texts.h"
#include "game/shell/diagnostics.h"
#include "game/shell/geometry.h"
#include "game/shell/name_helpers.h"
#include "game/ships/cleaners.h"
#include "game/ships/npc_plans.h"
#include "game/ships/pirate.h"
#include "game/ships/player_ship.h"
#include "game/ships/ship_load_queue.h"
#include "game/ships/ship_orders.h"
#include "game/ships/weapons.h"
#include "game/stations/goods.h"
#include "game/stations/person.h"
#include "game/stations/station.h"
#include "game/universe/star_system.h"
#include "platform/clock.h"
#include "platform/maths.h"
#include "platform/random.h"

namespace game {

namespace {

using platform::Rand;

// The police's plans by weight. Finding no one to attack, they decide again without roaming a belt.
constexpr std::array<NpcPlan<police>, 3> kPolicePlans = {{
    {"attack", 3, [](police& ship, int32_t) { attackThreatOrDecideAgain(ship, "asteroid roam"); }},
    {"planet hop", 5, [](police& ship, int32_t) { planPlanetHop(ship, 12000, 23000); }},
    {"asteroid roam", 2, [](police& ship, int32_t) { roamOrDecideAgain(ship); }},
}};

// The police ship a station launches, docked inside it: it waits `waitMs` and undocks.
std::shared_ptr<police> launchOne(const std::shared_ptr<station>& from, int32_t waitMs) {
    const auto here = yourShip ? yourShip->sys.lock() : from->sys.lock();
    auto officer = newPoliceAt(yourShip ? yourShip->nearestStation : nullptr, here);
    officer->createAt(nullptr, here, getShipKindByName("police viper"), 1);
    officer->positionShip(platform::toInt(from->x), platform::toInt(from->y), 1);
    officer->docked = 1;
    officer->setActive();
    officer->make_it_so = 1;
    officer->getOrders = 1;
    orderWait(*officer, waitMs);
    taskThing::Create(officer, "undock", platform::toInt(from->x), platform::toInt(from->y), "undock - " + from->name)
        ->obj = from;
    return officer;
}

}  // namespace

int32_t police::setup() {
    name = "GP-" + generateShipRegistration(3);
    skill_level = Rand(3, 5);
    faction = 0;
    makeThisOfShipKind(getShipKindByName("police viper"));
    setSkillLevel(skill_level);
    setMainWeaponByName(kPoliceWeaponName);
    switchToWeapon(1);
    hull = 130;
    shield = 200;
    crew_captain = "OFFICER " + randomPersonName(1);
    return 0;
}

int32_t police::assignInitialCargo() {
    smallShip::assignInitialCargo();
    if (Rand(1, 12) == 1) return 0;  // one hold in twelve carries no fuel
    const int32_t fuel = getGoodIndex("hydrogen fuel");
    cargo[static_cast<std::size_t>(fuel)] = platform::toInt(platform::Rnd(0.4, 0.8) * cargoSize);
    return 0;
}

int32_t police::updateSpecial() {
    smallShip::updateSpecial();
    if (combatTarget || Rand(1, 800) != 1) return 0;
    if (const auto threat = checkThreats(1)) {
        clearAllTasks();
        orderAttack(*this, threat);
    }
    return 0;
}

int32_t police::decideWhatToDo(int32_t clearFirst, const std::vector<std::string>& excluded, const std::string&) {
    if (clearFirst != 0) clearAllTasks();
    if (huntCleanersFirst(*this)) return 0;
    if (hull < 40 && Rand(1, 3) == 1) {
        const auto here = sys.lock();
        orderRepairVisit(*this, here ? here->getRandomStation(1, 1) : nullptr, Rand(45000, 198000));
        return 0;
    }
    runWeightedPlan(*this, kPolicePlans, excluded, clearFirst);
    return 0;
}

int32_t police::isThreat(const std::shared_ptr<smallShip>& other, int32_t mode) {
    if (!other || dynamic_cast<const station*>(other.get())) return 0;
    const bool patrol = mode != 0;
    if (!patrol && dynamic_cast<const cleanerScout*>(other.get())) return 1;
    if (dynamic_cast<const pirate*>(other.get()))
        return getDistance(x, y, other->x, other->y) < (patrol ? 24000 : 48000) ? 1 : 0;
    if (isYourShip(other.get()) && you)
        return static_cast<int32_t>(you->crim_record.size()) > (patrol ? 2 : 1) ? 1 : 0;
    return 0;
}

std::shared_ptr<smallShip> police::checkThreats(int32_t mode) { return scanForThreats<police>(*this, mode); }

int32_t countPoliceInPlayerSystem() {
    if (!yourShip) return 0;
    const auto here = yourShip->sys.lock();
    const auto ships = shipsOfClass<police>(currentShips);
    return static_cast<int32_t>(
        std::count_if(ships.begin(), ships.end(), [&](const auto& ship) { return ship->sys.lock() == here; }));
}

void recordPoliceCall() { policeCalledAt = platform::millisecs(); }

void callOffPoliceFromPlayer() {
    for (const auto& officer : shipsOfClass<police>(currentShips))
        if (yourShip && officer->target.get() == yourShip.get()) officer->clearAllTasks();
}

std::shared_ptr<police> newPoliceAt(const std::shared_ptr<station>& at, const std::shared_ptr<system>& in) {
    auto officer = smallShip::New<police>();
    officer->createAt(at, in, nullptr, 1);
    return officer;
}

void launchPoliceFromStation(const std::shared_ptr<station>& from) {
    if (!from) return;
    for (int32_t i = Rand(1, 3); i > 0; --i) shipToLoadFromPipe::setShip(launchOne(from, Rand(1000, 25000)));
}

void sendPoliceAfterPlayer(int32_t count) {
    debugLog("sending police out to get you.");
    const int32_t ships = count == -1 ? 1 : Rand(1, 2);
    const auto from = yourShip ? yourShip->nearestStation : nullptr;
    if (!from) return;  // no station to send them from
    for (int32_t i = 0; i < ships; ++i) {
        const auto officer = launchOne(from, Rand(500, 2000));
        orderAttack(*officer, yourShip);
        shipToLoadFromPipe::setShip(officer);
    }
    from->allBatteriesFire(yourShip);
    debugLog("All batteries on " + from->name + " are going to attack you.");
    if (from->docking.contains(yourShip)) {
        from->docking.remove(yourShip);
        yourShip->ok_to_dock = 0;
        postInformation("Please back away from the station. You have violated council regulations.", 1, 0);
    }
}

}  // namespace game
