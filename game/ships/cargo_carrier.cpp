// Cargo carriers: set-up, their extra cargo, the per-step countdown, their plans and their threats, their answer to
// hits and the crimes and news their death brings.
#include "game/ships/cargo_carrier.h"

#include <array>
#include <string_view>

#include "game/base/geometry.h"
#include "game/ships/npc_plans.h"
#include "game/ships/player_ship.h"
#include "game/ships/pirate.h"
#include "game/ships/player_ship.h"
#include "game/ships/police.h"
#include "game/ships/registrations.h"
#include "game/ships/ship_orders.h"
#include "game/base/goods_table.h"
#include "game/ships/system_stations.h"
#include "game/universe/news.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/random_pick.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/maths.h"
#include "platform/random.h"

namespace game {

namespace {

using platform::Rand;
using platform::toInt;

// The goods a large hold may carry extra of, with equal chance.
constexpr std::array<std::string_view, 6> kExtraCargo = {"oxygen", "nitrogen", "water", "aluminium", "ore", "argom"};

constexpr int32_t kExtraCargoAbove = 500;  // holds larger than this get extra cargo
constexpr int32_t kMinesAbove = 250;       // holds larger than this may mine

constexpr int32_t kGunsReach = 16080;  // the nearest station's guns answer when the player is this near it
constexpr int32_t kFewPolice = 2;      // with fewer police in the system, the police are called in

constexpr std::string_view kAttackingPrivateVessels = "ATTACKING PRIVATE VESSELS - $700";
// The crimes of destroying carriers, added one per kill in this order; the last one makes the news.
constexpr std::array<std::string_view, 3> kCarrierKillCrimes = {
    "DESTROYING PRIVATE VESSEL - $2500", "DESTROYING PRIVATE VESSELS - $5000", "MULTIPLE M.D.K - $20000"};

// Adds the crime to the player's record unless it is there.
void charge(std::string_view crime) {
    // With no player nothing is recorded. A crime already on record is not added twice, so
    // repeating it does not lengthen crim_record, whose length isThreat compares with its limits.
    if (you && !platform::contains(you->crim_record, crime)) you->crim_record.emplace_back(crime);
}

// The news of a carrier the player destroyed.
void publishCaptainMurder(const cargoCarrier& dead) {
    // The ship may have no living system. The article is still written then, with the system's
    // name left empty.
    const auto home = dead.sys.lock();
    const std::string& captain = dead.crew_captain;
    // A captain without a space in the name keeps it whole: find gives npos and substr then runs
    // to the end. "Ann Lee" gives "Ann".
    const std::string firstName = captain.substr(0, captain.find(' '));
    const std::string victims = platform::intToText(Rand(2, 4)), kids = platform::intToText(Rand(2, 4));
    const std::string body =
        "A criminal by the name John Tamber is wanted today after killing " + victims + " people in a brutal "
        "attack. The ship, " + dead.name + " was shot down in an unprovoked attack just minutes ago as the "
        "captain, " + captain + " flew home to see him " + kids + " kids. [BR] A spokesman for the crew's company "
        "said this: 'this is awful. " + firstName + " was just on his way home to an well deserved break and to "
        "celebrate his birthday. This is awful.'  [BR] The man, suspected of killing in cold blood is " +
        platform::intToText(you ? you->age : 0) + " and was last seen travelling in a ship under the registration "
        "code " + (yourShip ? yourShip->name : std::string()) + ". He was last seen in the " +
        (home ? home->name : std::string()) + " system.  [BR] ";
    addSomeNews(composeNewsArticle("Pirate wanted over murder of captain", body), 1);
}

// The carriers' plans by weight.
constexpr std::array<NpcPlan<cargoCarrier>, 3> kCarrierPlans = {{
    {"station", 5,
     [](cargoCarrier& ship, int32_t clearFirst) {
         // -1 means that no station trip could be planned, so the plan is drawn again with
         // "station" left out.
         if (ship.decideToGotoStationAndOut() == -1) ship.decideWhatToDo(clearFirst, {"station"}, "");
     }},
    {"planet hop", 3, [](cargoCarrier& ship, int32_t) { planPlanetHop(ship, 12000, 123000); }},
    {"asteroid mining", 2,
     [](cargoCarrier& ship, int32_t clearFirst) {
         const auto here = ship.sys.lock();
         // The hold is tested first and then the system, so a belt is asked for only when both
         // allow mining. A null belt from either test, or from a system that yields none, leads to
         // a new draw without this plan.
         const auto belt = ship.cargoSize > kMinesAbove && here ? here->getRandomRoidBelt() : nullptr;
         if (belt) ship.planMining(belt);
         else ship.decideWhatToDo(clearFirst, {"asteroid mining"}, "");
     }},
}};

}  // namespace

int32_t cargoCarrier::setup() {
    name = generateShipRegistration(-1);
    skill_level = Rand(1, 4);
    faction = -1;
    setSkillLevel(skill_level);
    if (Rand(1, 2) == 1) loadRandomMissiles();
    return 0;
}

int32_t cargoCarrier::assignInitialCargo() {
    smallShip::assignInitialCargo();
    if (cargoSize <= kExtraCargoAbove) return 0;
    // The base class has loaded its cargo by now. The extra is added to what the hold has of that
    // good, not put in its place.
    const std::string_view good = pickRandomEntry(kExtraCargo);
    // The inner draw lowers the upper limit by 15 to 26. As the hold is larger than 500 here, that
    // limit is at least 501 - 26 = 475, well above the lower limit of 10.
    const int32_t amount = Rand(10, cargoSize - Rand(15, 26));
    cargo[static_cast<std::size_t>(getGoodIndex(good))] += amount;
    return 0;
}

void cargoCarrier::prefetchOwnFields() const {
    // A prefetch is a hint to the processor and changes no value, so a field left out here costs
    // time but not correctness.
    smallShip::prefetchOwnFields();
    __builtin_prefetch(&sentDistress);
}

std::string cargoCarrier::update() {
    // The count stops at -1. specialDamage takes 0 and below as free to call: after a call that
    // set 720, the 720th step brings it to 0 and the next to -1, where it rests.
    if (sentDistress >= 0) --sentDistress;
    smallShip::update();
    return "";
}

int32_t cargoCarrier::decideWhatToDo(int32_t clearFirst, const std::vector<std::string>& excluded,
                                     const std::string&) {
    if (clearFirst != 0) clearAllTasks();
    // A carrier that found a cleaner to hunt has its orders, so no weighted plan is drawn on top
    // of them. The queue is cleared before this, since clearing later would wipe those orders.
    if (huntCleanersFirst(*this)) return 0;
    runWeightedPlan(*this, kCarrierPlans, excluded, clearFirst);
    return 0;
}

void cargoCarrier::planMining(const std::shared_ptr<asteroidPosition>& belt) {
    // Two offsets are drawn, each a distance and a direction: the stopping point (gx, gy) lies 10
    // to 80 units from the belt's centre, and the rock (px, py) 12 to 45 units from that point.
    // With the belt at (1000, 2000), r = 50 and a = 90 the ship heads for about (1000, 2050); r2 =
    // 20 and a2 = 180 then put the rock near (980, 2050).
    const int32_t r = Rand(10, 80), a = Rand(1, 360), ore = getRandomOreName(0);
    const int32_t gx = toInt(belt->x + platform::cosDeg(a) * r), gy = toInt(belt->y + platform::sinDeg(a) * r);
    const int32_t r2 = Rand(12, 45), a2 = Rand(1, 360);
    const int32_t px = toInt(gx + platform::cosDeg(a2) * r2), py = toInt(gy + platform::sinDeg(a2) * r2);
    const auto self = shared_from_this();
    // The four tasks are created in the order they must be carried out: the rock has to exist
    // before it is mined and is removed last. Each holds the belt as its obj.
    auto approach = taskThing::Create(self, "goto", gx, gy, "goto asteroid belt");
    approach->obj = belt;
    approach->gotoDistance = 13;
    auto create = taskThing::Create(self, "create special asteroid", px, py, "create asteroid");
    create->obj = belt;
    create->m1 = ore;
    auto mine = taskThing::Create(self, "mine", px, py, "mine " + goodName[static_cast<std::size_t>(ore)]);
    mine->obj = belt;
    // In this task m1 is a random amount and the ore goes into l, while the tasks that create and
    // remove the rock carry the ore in m1. All three must name the same ore.
    mine->m1 = Rand(73000, 125000);
    mine->l = ore;
    mine->k = Rand(18, 20);
    auto remove = taskThing::Create(self, "remove special asteroid", px, py, "remove asteroid");
    remove->obj = belt;
    remove->m1 = ore;
}

int32_t cargoCarrier::isThreat(const std::shared_ptr<smallShip>& other, int32_t mode) {
    if (!other || other->shipClass() == ShipClass::Station) return 0;
    if (other->shipClass() == ShipClass::Pirate)
        return getDistance(x, y, other->x, other->y) < (mode != 0 ? 24000 : 48000) ? 1 : 0;
    // Both limits are strict. A player with 4 crimes counts as a threat in mode 0 (4 > 3) but not
    // in the other modes (4 > 5 fails).
    if (isYourShip(other.get()) && you)
        return static_cast<int32_t>(you->crim_record.size()) > (mode != 0 ? 5 : 3) ? 1 : 0;
    return 0;
}

std::shared_ptr<smallShip> cargoCarrier::checkThreats(int32_t mode) { return scanForThreats<police>(*this, mode); }

int32_t cargoCarrier::specialDamage(const Shooter& attacker) {
    const auto enemy = attacker.ship();
    if (yourShip && enemy == yourShip) {
        // This leaves the whole method, so seven in eight of the player's hits on a carrier not
        // yet fighting back bring neither help nor a counter-attack. Once the player is its combat
        // target the draw is skipped and each hit goes on.
        if (combatTarget != yourShip && Rand(1, 8) != 1) return 0;
        bool called = false;
        if (const auto near = nearestStation.lock(); near && near->lastDistance < kGunsReach) {
            near->allBatteriesFire(yourShip);
            called = true;
        }
        if (countPoliceInPlayerSystem() < kFewPolice) {
            recordPoliceCall();
            called = true;
        } else {
            // With enough police present each officer decides alone, 1 in 7. With two officers the
            // chance that neither comes is 6/7 * 6/7, about 73 in 100, and called then depends on
            // the station's guns.
            for (const auto& officer : shipsOfClass<police>(currentShips)) {
                if (Rand(1, 7) != 1) continue;
                officer->clearAllTasks();
                orderAttack(*officer, yourShip);
                called = true;
            }
        }
        // The crime is recorded only when the guns, a police call or an officer answered. The
        // carrier's own reaction below follows either way.
        if (called) charge(kAttackingPrivateVessels);
    }
    if (!enemy || enemy->shipClass() == ShipClass::Police) return 0;  // police, station guns and blasts
    if (enemy->shipClass() == ShipClass::CargoCarrier && Rand(1, 8) != 1) return 0;

    // The old orders go first, so that the attack, the repair visit and the trip to another system
    // make up the new plan. Without another system to go to, the plan ends with the repair.
    clearAllTasks();
    orderAttack(*this, enemy);
    orderRepairVisit(*this, nearestStation.lock(), Rand(12000, 123000));
    if (const auto next = getAnyRandomSystem(1))
        taskThing::Create(shared_from_this(), "goto", toInt(next->x), toInt(next->y), "goto system - " + next->name)
            ->obj = next;
    // The draw passes for 13 to 16, that is 4 in 16. The pause set below keeps further hits from
    // sending another call for 720 to 1000 steps.
    if (shield < 30 && Rand(1, 16) > 12 && sentDistress <= 0) {
        sendDistress("attack", {enemy});
        sentDistress = Rand(720, 1000);
    }
    return 0;
}

int32_t cargoCarrier::die(const Shooter& killer) {
    if (!yourShip || !killer.is(yourShip.get()) || !you) return 0;
    // The first crime not yet on record is added and the loop left, so each kill moves one entry
    // on. A player with only the $2500 entry gets the $5000 one, and the next kill brings the
    // $20000 one with the article. With all three on record a further kill adds nothing.
    for (const std::string_view crime : kCarrierKillCrimes) {
        if (platform::contains(you->crim_record, crime)) continue;
        you->crim_record.emplace_back(crime);
        if (crime == kCarrierKillCrimes.back()) publishCaptainMurder(*this);
        return 0;
    }
    return 0;
}

}  // namespace game
