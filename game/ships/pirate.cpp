// Pirates: making them, their cargo, plans, raids and threats, their pleas and the bounty paid for them.
#include "game/ships/pirate.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "game/ui_kit/timed_texts.h"
#include "game/base/diagnostics.h"
#include "game/base/geometry.h"
#include "game/base/text_helpers.h"
#include "game/ships/cargo_carrier.h"
#include "game/ships/cleaners.h"
#include "game/ships/npc_plans.h"
#include "game/ships/player_ship.h"
#include "game/ships/police.h"
#include "game/ships/registrations.h"
#include "game/ships/ship_lists.h"
#include "game/ships/ship_orders.h"
#include "game/ships/wanted_list.h"
#include "game/ships/weapons.h"
#include "game/base/goods_table.h"
#include "game/ships/person.h"
#include "game/base/story_state.h"
#include "game/universe/asteroid_belt.h"
#include "game/ships/derelict.h"
#include "game/universe/random_pick.h"
#include "game/universe/star_system.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

// By skill level 1 to 5: what setup gives.
struct PirateLevel {
    // Copied to the ship's securityAdd by setup; reSetup leaves that value alone.
    float securityAdd;
    // Bounds of the base amount only: drawBounty then scales it, so level 1 pays from about 420 to
    // about 960.
    int32_t bountyLow, bountyHigh;
};
// Indexed by skill level - 1, so the rows must stay in level order.
constexpr std::array<PirateLevel, 5> kPirateLevels = {{
    {0.01f, 600, 800}, {0.02f, 900, 1200}, {0.04f, 2200, 3400}, {0.06f, 5000, 6900}, {0.09f, 12000, 18000},
}};

// By skill level 1 to 5: what reSetup gives.
struct ToughPirateLevel {
    // The shield is drawn between its bounds, while the bounty bounds go through drawBounty like
    // those of setup.
    int32_t bountyLow, bountyHigh, shieldLow, shieldHigh;
    // A fixed value for the level, not a drawn one.
    float hull;
};
constexpr std::array<ToughPirateLevel, 5> kToughPirateLevels = {{
    {1200, 1800, 90, 110, 100},
    {1800, 3100, 110, 140, 130},
    {4200, 7400, 140, 180, 160},
    {8000, 12000, 200, 240, 190},
    {16000, 25000, 250, 300, 240},
}};

// A bounty of B (drawn between the bounds) times a random factor 0.7 to 1.2, truncated.
int32_t drawBounty(int32_t low, int32_t high) {
    // Two draws: a whole base amount, then the factor. A base of 15000 with a factor of 0.9 gives
    // 13500.
    const int32_t base = platform::Rand(low, high);
    return platform::toInt(base * platform::Rnd(0.7, 1.2));
}

// Guards the lookup in reSetup, whose level comes from the caller; setup draws its own from 1 to
// 5.
bool validLevel(int32_t level) { return level >= 1 && level <= 5; }

using platform::Rand;
using platform::toInt;

// The starting value for raidOneIn: one chance in so many at each updateSpecial.
constexpr int32_t kRaidOneIn = 59000;
constexpr int32_t kVeteranKills = 27;        // a player with more kills is raided twice as readily
constexpr float kRaidNearPlayer = 12000;     // and five times as readily this close
constexpr int32_t kRaidsAfterStage = 4;      // raids only after this plot stage
constexpr int32_t kAwayFromStation = 500;    // police and carriers farther than this from a station are prey
constexpr int32_t kBattleJoinsOneIn = 25;    // a pirate of a space battle joins a fight on the player so readily
constexpr int32_t kOthersJoinOneIn = 150;    // and any other pirate so

// What a beaten pirate says.
constexpr std::array<std::string_view, 6> kPleas = {
    "Please! No more!", "Help, my ship is falling apart!", "Stop, stop!", "Alright, I give in.", "Please!",
    "Please, I'm pleading with you.",
};

// The thanks for a bounty, around the money paid.
struct BountyThanks {
    // Joined directly to the formatted amount, so the spaces around the money have to be part of
    // these texts.
    std::string_view before, after;
};
constexpr std::array<BountyThanks, 7> kBountyThanks = {{
    {"Well done captain. The Galactic Council thanks you. Here's ", " for your bounty."},
    {"A job well done. ", " has been credited to your account."},
    {"Excellent work. ", " has been credited to your account."},
    {"You saved us some time and rid the systems of some scum. ", " has been credited to you."},
    {"Nice work, soldier. Here's ", "."},
    {"After tax that reward comes to ", "."},
    {"Couldn't have done better myself. Please accept this ", "."},
}};

// A visit to a wreck of the system: there, board it, wait, leave.
void planDerelictVisit(pirate& ship, int32_t clearFirst) {
    // The system is held weakly and may be gone; that is handled like a system without wrecks.
    const auto here = ship.sys.lock();
    const auto wreck = here ? here->getRandomDerelict() : nullptr;
    if (!wreck) {
        // Chooses again with "derelict" excluded and nothing forced, so the new choice cannot end
        // up back here.
        ship.decideWhatToDo(clearFirst, {"derelict"}, "");
        return;
    }
    const auto self = ship.shared_from_this();
    const int32_t wx = toInt(wreck->x), wy = toInt(wreck->y);
    // The order of creation is the order of the visit: fly there, board, wait, undock. Each task
    // except the wait also gets the wreck as its obj, and the coordinates are those of the wreck
    // at planning time.
    taskThing::Create(self, "goto", wx, wy, "goto derelict - " + wreck->name)->obj = wreck;
    taskThing::Create(self, "derelict", wx, wy, "goto derelict - " + wreck->name)->obj = wreck;
    orderWait(ship, Rand(12000, 123000));
    taskThing::Create(self, "undock", wx, wy, "undock - " + wreck->name)->obj = wreck;
}

// The pirates' plans by weight; a derelict visit only when forced.
constexpr std::array<NpcPlan<pirate>, 4> kPiratePlans = {{
    {"attack", 2, [](pirate& ship, int32_t clearFirst) { attackThreatOrDecideAgain(ship, "attack", clearFirst); }},
    {"planet hop", 4, [](pirate& ship, int32_t) { planPlanetHop(ship, 12000, 123000); }},
    {"asteroid roam", 4, [](pirate& ship, int32_t clearFirst) { roamOrDecideAgain(ship, clearFirst); }},
    {"derelict", 0, planDerelictVisit},
}};

}  // namespace

int32_t pirate::setup() {
    makeThisOfShipKind(getRandomPirateShipKind());
    name = generateShipRegistration(-1);
    // The 1 to 5 drawn here is what makes the table index below valid.
    skill_level = platform::Rand(1, 5);
    faction = 5;
    setSkillLevel(skill_level);
    // A higher skill means a lower rating: level 1 gives 0.8, level 3 gives 0.4 and level 5 gives
    // 0.
    securityRating = 1.0f - 0.2f * static_cast<float>(skill_level);
    const PirateLevel& row = kPirateLevels[static_cast<std::size_t>(skill_level - 1)];
    securityAdd = row.securityAdd;
    bounty = drawBounty(row.bountyLow, row.bountyHigh);
    return 0;
}

// Brings an existing pirate to the given level with the stronger table. The ship kind, name,
// faction and securityAdd are kept.
int32_t pirate::reSetup(int32_t level) {
    setSkillLevel(level);
    securityRating = 1.0f - 0.2f * static_cast<float>(level);
    // Tests the stored skill_level, not the argument, because that is what indexes the table.
    // Outside 1 to 5 the bounty, shield and hull keep their values.
    if (validLevel(skill_level)) {
        const ToughPirateLevel& row = kToughPirateLevels[static_cast<std::size_t>(skill_level - 1)];
        bounty = drawBounty(row.bountyLow, row.bountyHigh);
        shield = static_cast<float>(platform::Rand(row.shieldLow, row.shieldHigh));
        hull = row.hull;
    }
    const auto gun = getRandomWeaponOfGrade(level);
    // When there is no weapon of that grade, the name "random" is passed instead.
    setMainWeaponByName(gun ? gun->name : "random");
    // From level 3 up missiles are certain; below that they come one time in three.
    if (platform::Rand(1, 3) == 1 || level >= 3) loadRandomMissiles();
    return 0;
}

int32_t pirate::assignInitialCargo() {
    // Runs first, because the assignment at the end replaces the amount of the one good chosen
    // here and leaves the rest of the base class's cargo as it is.
    smallShip::assignInitialCargo();
    // Four cases in six carry a scarce good, one gold and one diamonds. With a cargoSize of 100
    // that means about 30 to 80 of the scarce good, 10 to 50 gold or 10 to 20 diamonds.
    const int32_t kind = Rand(1, 6);
    double amount = platform::Rnd(0.3, 0.8) * cargoSize;
    std::string good = "hydrogen fuel";
    if (kind <= 4) {
        // It is the player's system that is asked, not the pirate's, so the cargo is something in
        // short supply where the player is.
        const auto here = yourShip ? yourShip->sys.lock() : nullptr;
        const auto scarce = compileDepletedStockAtStation(here, 180, 250);
        // With no list or an empty one the good stays hydrogen fuel.
        if (scarce && !scarce->empty()) good = pickRandomEntry(*scarce);
    } else if (kind == 5) {
        good = "gold";
        amount = platform::Rnd(0.1, 0.5) * cargoSize;
    } else {
        good = "diamond";
        amount = platform::Rnd(0.1, 0.2) * cargoSize;
    }
    cargo[static_cast<std::size_t>(getGoodIndex(good))] = toInt(amount);
    return 0;
}

// The result is the n of a one in n chance, so each factor below 1 makes a raid more likely, and
// the factors multiply. A veteran with valuable cargo close by goes from 59000 to 29500, 20650 and
// then about 4130.
int32_t pirate::raidOneIn() const {
    int32_t n = kRaidOneIn;
    if (you && you->kills > kVeteranKills) n = toInt(n * 0.5);
    // Without a player ship there is no cargo or distance to weigh, so only the kills count.
    if (!yourShip) return n;
    if (yourShip->getCargoWorth() == "high") n = toInt(n * 0.7);
    if (getDistance(x, y, yourShip->x, yourShip->y) < kRaidNearPlayer) n = toInt(n * 0.2);
    return n;
}

int32_t pirate::updateSpecial() {
    const auto task = getCurrentTask();
    // A pirate already attacking does not roll again, and one without a task does nothing here. In
    // both cases the base class's update is skipped as well.
    if (!task || platform::lower(task->mode) == "attack") return 0;
    smallShip::updateSpecial();
    // The stage must exceed 4, so raids begin at stage 5.
    if (Rand(1, raidOneIn()) == 1 && storyVars[kStoryStage] > kRaidsAfterStage && yourShip) {
        // The old plan is dropped first, so that the attack is not queued behind it.
        clearAllTasks();
        orderAttack(*this, yourShip);
    }
    return 0;
}

int32_t pirate::decideWhatToDo(int32_t clearFirst, const std::vector<std::string>& excluded,
                               const std::string& forced) {
    if (clearFirst != 0) clearAllTasks();
    // Cleaners come before any plan, even a forced one: when this returns true, no plan is chosen.
    if (huntCleanersFirst(*this)) return 0;
    // With nothing excluded or forced, the weights 2, 4 and 4 make an attack two choices in ten,
    // and planet hopping and asteroid roaming four in ten each.
    runWeightedPlan(*this, kPiratePlans, excluded, clearFirst, forced);
    return 0;
}

// A nonzero mode widens the ranges for police and carriers. Ships that are docked or in warp, and
// stations, are ruled out before any distance is measured.
int32_t pirate::isThreat(const std::shared_ptr<smallShip>& other, int32_t mode) {
    if (!other || other->docked != 0 || other->warp != 0 || other->shipClass() == ShipClass::Station) return 0;
    const float d = getDistance(x, y, other->x, other->y);
    // Only for pirates that are part of a bounty: the player within 84000 is noticed on one check
    // in 1230, so it takes many checks on average.
    if (partOfBounty != 0 && isYourShip(other.get()) && Rand(1, 1230) == 1 && d < 84000) return 1;
    // A police ship 60000 away counts only with a nonzero mode; at 40000 it counts with either.
    if (other->shipClass() == ShipClass::Police && other->closeStation > kAwayFromStation)
        return d < (mode != 0 ? 84000 : 48000) ? 1 : 0;
    // Carriers are noticed from farther off than police: at 100000 one counts only with a nonzero
    // mode.
    if (other->shipClass() == ShipClass::CargoCarrier && other->closeStation > kAwayFromStation)
        return d < (mode != 0 ? 144000 : 96000) ? 1 : 0;
    // Cleaners are a threat at any distance and in either mode.
    if (other->shipClass() == ShipClass::Cleaner) return 1;
    return 0;
}

std::shared_ptr<smallShip> pirate::checkThreats(int32_t mode) { return scanForThreats<pirate>(*this, mode); }

// A hit from a gun can only make the pirate change its plan. A hit from a ship can make it strike
// back, and if that ship is the player's, bring in other pirates.
int32_t pirate::specialDamage(const Shooter& attacker) {
    if (attacker.gun()) {
        if (hull < 50 && Rand(1, 250) == 1) {
            clearAllTasks();
            // Passes 0 because the tasks have just been cleared.
            decideWhatToDo(0, {}, "");
        }
        return 0;
    }
    const auto enemy = attacker.ship();
    // Pirates do not turn on each other over a hit.
    if (!enemy || enemy->shipClass() == ShipClass::Pirate) return 0;
    if (combatTarget) {
        const int32_t d = toInt(getDistance(x, y, enemy->x, enemy->y));
        // Both values are near 0 to 1: the attacker's hull as a share of 100, and the distance,
        // which counts in full from 1400 on.
        const double strength = 0.01 * enemy->hull, farness = std::min(d / 1400.0, 1.0);
        // A pirate already in a fight switches only if the average exceeds 0.5, and then one time
        // in four. Hull 80 at 700 gives (0.8 + 0.5) / 2 = 0.65, so it may switch; hull 40 at 700
        // gives 0.45, so it stays.
        if ((strength + farness) / 2 <= 0.5 || Rand(1, 4) != 1) return 0;
    }
    orderAttackAndRecall(*this, enemy);
    if (!isYourShip(enemy.get())) return 0;
    for (const auto& other : shipsOfClass<pirate>(currentShips)) {
        if (other.get() == this) continue;
        // Each pirate rolls for itself on each hit that gets this far, so a long fight draws in
        // more and more of them.
        if (Rand(1, other->partOfASpaceBattle != 0 ? kBattleJoinsOneIn : kOthersJoinOneIn) == 1)
            orderAttackAndRecall(*other, yourShip);
    }
    return 0;
}

int32_t pirate::die(const Shooter& killer) {
    if (yourShip && killer.is(yourShip.get())) {
        // Reached only when the player made the kill. offerBounty still refuses to pay for special
        // ships.
        offerBounty(yourShip);
        // A player desperate for fuel gets 2 to 4 hydrogen fuel thrown out of the wreck.
        if (yourShip->areYouDesperateForFuel() != 0) ejectCargo(getGoodIndex("hydrogen fuel"), Rand(2, 4), 1);
    }
    // Done whoever the killer was, so a dead pirate's captain does not stay among the possible
    // wanted ones.
    wantedList.removePossiblePirate(crew_captain);
    return 0;
}

int32_t pirate::receiveDistress(const std::shared_ptr<smallShip>&, const std::string& kind,
                                const std::vector<std::shared_ptr<smallShip>>& details) {
    answerDistress(*this, kind, details);
    return 0;
}

std::string pirate::createRandomPlea() {
    return platform::upper(pickRandomEntry(kPleas));
}

int32_t pirate::offerBounty(const std::shared_ptr<smallShip>& killer) {
    // Having passed this, the killer is the player's ship, which is why the lines below can use
    // yourShip directly.
    if (!killer || !isYourShip(killer.get()) || isInSpecialShips2(this)) return 0;
    yourShip->changeMoney(bounty, "BOUNTY FOR " + platform::upper(name));
    const BountyThanks& thanks = pickRandomEntry(kBountyThanks);
    postInformation(std::string(thanks.before) + formatMoney(bounty) + std::string(thanks.after), 1, 0);
    return 0;
}

void placePirateAtAsteroidBelt(const std::shared_ptr<smallShip>& ship) {
    const auto here = yourShip ? yourShip->sys.lock() : nullptr;
    std::vector<std::shared_ptr<asteroidPosition>> belts;
    // The test of here matters: without it, a missing system would compare equal to an expired
    // closestSystem, as both are null, and such belts would be picked.
    for (const auto& belt : asteroidBelts)
        if (here && belt->closestSystem.lock() == here) belts.push_back(belt);
    const auto belt = pickRandom(belts);
    // No belt comes back when the player's system has none; the ship then stays where it is.
    if (!ship || !belt) return;
    // Up to 800 either way on each axis, so ships placed at the same belt do not all share one
    // point.
    const int32_t bx = toInt(belt->x + Rand(-800, 800)), by = toInt(belt->y + Rand(-800, 800));
    ship->positionShip(bx, by, 0);
    // Logs the belt's own coordinates, not the shifted position the ship was given.
    debugLog(ship->name + " has been placed at asteroid belt coords " + platform::floatToText(belt->x) + ", " +
             platform::floatToText(belt->y));
}

}  // namespace game
