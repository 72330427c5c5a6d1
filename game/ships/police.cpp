// Police ships: making them, their cargo, plans and threats, their answer to hits and distress calls, the ladder
// of crimes and the news that killing them brings, and the calls that launch them from stations and send them
// after the player.
#include "game/ships/police.h"

#include <algorithm>
#include <array>

#include "game/ships/registrations.h"
#include "game/ships/system_stations.h"
#include "game/ui_kit/timed_texts.h"
#include "game/base/diagnostics.h"
#include "game/base/geometry.h"
#include "game/base/name_helpers.h"
#include "game/ships/cleaners.h"
#include "game/ships/bullets.h"
#include "game/ships/npc_plans.h"
#include "game/ships/pirate.h"
#include "game/ships/player_ship.h"
#include "game/ships/ship_load_queue.h"
#include "game/ships/ship_orders.h"
#include "game/ships/weapons.h"
#include "game/base/goods_table.h"
#include "game/ships/person.h"
#include "game/universe/news.h"
#include "game/ships/station.h"
#include "game/universe/star_system.h"
#include "platform/clock.h"
#include "platform/maths.h"
#include "platform/random.h"

namespace game {

namespace {

using platform::Rand;

// The police's plans by weight. Finding no one to attack, they decide again without roaming a belt.
constexpr std::array<NpcPlan<police>, 3> kPolicePlans = {{
    {"attack", 3,
     [](police& ship, int32_t clearFirst) { attackThreatOrDecideAgain(ship, "asteroid roam", clearFirst); }},
    {"planet hop", 5, [](police& ship, int32_t) { planPlanetHop(ship, 12000, 23000); }},
    {"asteroid roam", 2, [](police& ship, int32_t clearFirst) { roamOrDecideAgain(ship, clearFirst); }},
}};

// This entry is for hitting an officer, not killing one, and it is not a rung of the ladder below.
// It still counts as one entry when isThreat measures the length of the record.
constexpr std::string_view kAttackingAnOfficer = "ATTACKING AN OFFICER - $1500";

// The ladder of officer kills: the crime the record holds and the one it is replaced by, with the news story
// that tells of it (0: none). A record with none of these crimes gets the first kill's.
constexpr std::string_view kFirstOfficerKill = "MURDERING AN OFFICER - $8000";
// One step of the ladder. The texts are matched whole, price included, so what one rung becomes
// must be spelled exactly as the next rung holds it, or the climb breaks there and starts again
// from the first kill's entry.
struct CrimeRung {
    std::string_view holds, becomes;
    int32_t story;
};
// For a player starting with none of these crimes, the first kill adds the $8000 entry and the
// second turns it into the $20000 one, both without news. The third, fourth and fifth bring
// stories 1, 2 and 3, and a sixth changes nothing.
constexpr std::array<CrimeRung, 5> kOfficerKillLadder = {{
    {kFirstOfficerKill, "MULTIPLE M.D.K. - $20000", 0},
    {"MULTIPLE M.D.K. - $20000", "WANTED FELON - $40000", 1},
    {"WANTED FELON - $40000", "SERIAL POLICE KILLER - $100000", 2},
    {"SERIAL POLICE KILLER - $100000", "WANTED DEAD/ALIVE - $1000000", 3},
    {"WANTED DEAD/ALIVE - $1000000", "", 0},  // the top: nothing changes
}};

// What a story about a dead officer tells.
struct OfficerStory {
    // The captain, kids, years and spouse belong to the dead officer, while the age, ship name and
    // kind name describe the player. The system is the one the officer died in.
    std::string system, captain, age, shipName, kindName;
    std::string kids, years, spouse;
};

// The line that closes every story about a dead officer.
std::string obituary(const OfficerStory& f, const std::string& spouse) {
    // The spouse is a parameter of its own because story 1 passes a fixed word, while the other
    // stories pass the one drawn in f.spouse.
    return f.captain + " leaves behind " + f.kids + " kids and a " + spouse + " of " + f.years + " years. " +
           "His ship was destroyed protecting the law and his memory lives in us all.";
}

// Story 3 is handled by the default case, so any number other than 1 or 2 would get its text.
// Story 0 never arrives here, as climbOfficerKillLadder publishes nothing for it.
std::string storyBody(int32_t story, const OfficerStory& f) {
    const std::string vigilant = "Anyone in the area of the " + f.system + " system should be vigilant and stay clear "
                                 "of this man. Do not worry, citizens, the police are handling this and will have him "
                                 "detained soon.  [BR] ";
    switch (story) {
        case 1:
            return "A criminal by the name John Tamber is wanted today after killing a police officer. The man, "
                   "suspected of killing in cold blood is " + f.age + " and was last seen travelling in a ship under "
                   "the registration code " + f.shipName + ". He was last seen in the " + f.system + " system. If "
                   "you see this murderous wretch, please stay away, he is considered quite dangerous.  [BR] " +
                   obituary(f, "wife");
        case 2:
            return "Not content with killing one man, Tamber is now wanted for multiple murders. He was last seen "
                   "travelling in his " + f.kindName + ", " + f.shipName + " and is considered very dangerous." +
                   vigilant + obituary(f, f.spouse);
        default:
            return "Still on the run is John Tamber, a wanted criminal and practising pirate. His ship, known to the "
                   "police as '" + f.kindName + "', was last seen in the " + f.system + " system and is considered "
                   "very dangerous.  [BR] [BR] You should not attempt to talk or fight him as he has already killed "
                   "more than 3 police officers in the course of their duty. He does not care for life. One onlooker "
                   "said this of him 'I think he's the devil incarnate'.  [BR] [BR] we're with you on that. He's a one "
                   "man killing circus.  [BR] [BR] He was last seen travelling in his " + f.kindName + ", " +
                   f.shipName + ". " + vigilant + obituary(f, f.spouse);
    }
}

// Indexed directly by story number; the empty first entry stands for "no story" and keeps
// headlines 1 to 3 in step with the cases of storyBody.
constexpr std::array<std::string_view, 4> kStoryHeadlines = {
    "", "Tamber wanted over murder of officer", "Serial killer wanted for murders",
    "Dangerous murderer wanted dead/alive"};

// Publishes story 1 to 3 about the officer killed by the player.
void publishOfficerStory(int32_t story, const police& dead) {
    // The ship holds its system weakly, so the system may be gone by now; the story then carries
    // an empty system name.
    const auto home = dead.sys.lock();
    OfficerStory f;
    f.system = home ? home->name : "";
    f.captain = dead.crew_captain;
    f.age = platform::intToText(you ? you->age : 0);
    f.shipName = yourShip ? yourShip->name : "";
    f.kindName = yourShip ? yourShip->shipLoaderName : "";
    // The family is drawn anew for each story and is not stored on the officer. The count and the
    // years are drawn even for story 1, which leaves just the drawn spouse unused.
    f.kids = platform::intToText(Rand(1, 4));
    f.years = platform::intToText(Rand(2, 26));
    f.spouse = Rand(1, 12) == 1 ? "husband" : "wife";
    addSomeNews(composeNewsArticle(kStoryHeadlines[static_cast<std::size_t>(story)], storyBody(story, f)), 1);
}

// The player's record climbs the ladder one rung.
void climbOfficerKillLadder(const police& dead) {
    // The player character must exist here; die() checks that before calling. The reference
    // matters, since the rung is replaced inside the player's own record.
    auto& record = you->crim_record;
    for (const CrimeRung& rung : kOfficerKillLadder) {
        // Rungs are tried from the lowest up and the first one found ends the search, so one kill
        // moves the record by one step at most. Without the return below, the entry just written
        // would match the next rung and climb straight to the top.
        const auto held = std::find(record.begin(), record.end(), rung.holds);
        if (held == record.end()) continue;
        // The top rung has no successor. Leaving here keeps the crime from being overwritten with
        // an empty text, and also keeps the line after the loop from adding a first-kill entry.
        if (rung.becomes.empty()) return;
        *held = rung.becomes;
        if (rung.story != 0) publishOfficerStory(rung.story, dead);
        return;
    }
    // Reached when no rung matched. Other crimes, such as the attack entry, do not prevent this,
    // and they stay in the record beside the new one.
    record.emplace_back(kFirstOfficerKill);
}

// The police ship a station launches, docked inside it: it waits waitLow..waitHigh ms (drawn once the ship is
// made) and undocks.
std::shared_ptr<police> launchOne(const std::shared_ptr<station>& from, int32_t waitLow, int32_t waitHigh) {
    // The player's system takes precedence over the station's own, which is used when there is no
    // player ship.
    const auto here = yourShip ? yourShip->sys.lock() : from->sys.lock();
    auto officer = newPoliceAt(yourShip ? yourShip->nearestStation.lock() : nullptr, here);
    officer->createAt(nullptr, here, getShipKindByName("police viper"), 1);
    // The officer was created with the player's nearest station, which need not be the launching
    // one, so its position is set to the launching station here.
    officer->positionShip(platform::toInt(from->x), platform::toInt(from->y), 1);
    officer->docked = 1;
    officer->setActive();
    officer->make_it_so = 1;
    officer->getOrders = 1;
    // The wait is ordered before the undocking, and callers that want more, such as an attack, add
    // it after both.
    orderWait(*officer, Rand(waitLow, waitHigh));
    taskThing::Create(officer, "undock", platform::toInt(from->x), platform::toInt(from->y), "undock - " + from->name)
        ->obj = from;
    return officer;
}

}  // namespace

// Compares the whole entry with what each rung holds. The attack entry therefore gives false, and
// the top crime gives true because it has a rung of its own.
bool isOfficerKillRung(std::string_view entry) {
    return std::any_of(kOfficerKillLadder.begin(), kOfficerKillLadder.end(),
                       [&](const CrimeRung& rung) { return rung.holds == entry; });
}

// Hull and shield are set after the ship kind, skill and weapon calls, so 130 and 200 stand
// whatever those calls put there.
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
    // This replaces whatever amount the general cargo step left for the good. A hold of size 100
    // gets between about 40 and 80 units.
    cargo[static_cast<std::size_t>(fuel)] = platform::toInt(platform::Rnd(0.4, 0.8) * cargoSize);
    return 0;
}

int32_t police::updateSpecial() {
    smallShip::updateSpecial();
    // The draw is made just while the ship has no combat target, so an officer on patrol looks
    // around on average once in 800 calls.
    if (combatTarget || Rand(1, 800) != 1) return 0;
    // Mode 1 applies the stricter patrol limits of isThreat. The tasks are cleared after a threat
    // is found, so a fruitless look leaves the current plan running.
    if (const auto threat = checkThreats(1)) {
        clearAllTasks();
        orderAttack(*this, threat);
    }
    return 0;
}

// The choices are tried in order: cleaners, then repairs, then a weighted plan, and the first one
// taken ends the decision. The excluded names reach the weighted plans alone, so they hold back
// neither the hunt nor the repair visit.
int32_t police::decideWhatToDo(int32_t clearFirst, const std::vector<std::string>& excluded, const std::string&) {
    if (clearFirst != 0) clearAllTasks();
    if (huntCleanersFirst(*this)) return 0;
    // A badly damaged ship seeks repairs in one decision out of three; otherwise it carries on
    // with the ordinary plans, attack included.
    if (hull < 40 && Rand(1, 3) == 1) {
        const auto here = sys.lock();
        orderRepairVisit(*this, here ? getRandomStation(*here, 1, 1) : nullptr, Rand(45000, 198000));
        return 0;
    }
    runWeightedPlan(*this, kPolicePlans, excluded, clearFirst);
    return 0;
}

// Mode 0 is the wider test and any other mode is the patrol test. A pirate 30000 away is a threat
// in mode 0 but not on patrol, where the limit is 24000. Cleaners count in mode 0 alone, and
// stations never do.
int32_t police::isThreat(const std::shared_ptr<smallShip>& other, int32_t mode) {
    if (!other || other->shipClass() == ShipClass::Station) return 0;
    const bool patrol = mode != 0;
    if (!patrol && other->shipClass() == ShipClass::Cleaner) return 1;
    if (other->shipClass() == ShipClass::Pirate)
        return getDistance(x, y, other->x, other->y) < (patrol ? 24000 : 48000) ? 1 : 0;
    // The player is judged by the number of entries in the record, whatever the crimes, and at any
    // distance: two entries are enough in mode 0, three are needed on patrol.
    if (isYourShip(other.get()) && you)
        return static_cast<int32_t>(you->crim_record.size()) > (patrol ? 2 : 1) ? 1 : 0;
    return 0;
}

std::shared_ptr<smallShip> police::checkThreats(int32_t mode) { return scanForThreats<police>(*this, mode); }

int32_t police::specialDamage(const Shooter& attacker) {
    const auto enemy = attacker.ship();
    if (!enemy) return 0;
    // Read before the orders below are changed, because the later steps need to know whether the
    // officer was fighting when the hit came.
    const bool wasFighting = combatTarget != nullptr;
    // An officer already in a fight keeps its target, except that a different pirate draws it away
    // in one hit out of twelve. An idle officer turns on any ship that hits it.
    if (wasFighting && (enemy == combatTarget || enemy->shipClass() != ShipClass::Pirate || Rand(1, 12) != 1))
        return 0;
    clearAllTasks();
    orderAttack(*this, enemy);
    if (isYourShip(enemy.get())) {
        // One such hit in eight calls in the other police ships of currentShips, whose own tasks
        // are dropped for the attack.
        if (Rand(1, 8) == 1) {
            for (const auto& officer : shipsOfClass<police>(currentShips)) {
                if (officer.get() == this || (wasFighting && Rand(1, 7) != 1)) continue;
                officer->clearAllTasks();
                orderAttack(*officer, yourShip);
            }
        }
        // The entry is added once however many hits follow. Repeats would lengthen the record and
        // push the player past the limits in isThreat through a single fight.
        if (you && !platform::contains(you->crim_record, kAttackingAnOfficer))
            you->crim_record.emplace_back(kAttackingAnOfficer);
    }
    // The zero keeps the attack order just given; clearing here would throw it away.
    decideWhatToDo(0, {}, "");
    return 0;
}

int32_t police::die(const Shooter& killer) {
    // The ladder is climbed before the explosion, while this ship's system and captain can still
    // be read for the story. Kills by anyone but the player leave the record alone.
    if (yourShip && you && killer.is(yourShip.get())) climbOfficerKillLadder(*this);
    return dieExplosion();
}

int32_t police::checkBulletHit(bullet& b, int32_t atX, int32_t atY) {
    b.Life = -1;
    // The bullet's owner is passed on as the attacker, so the damage is credited to whoever fired.
    damage(b.owner, b.damage, atX, atY);
    return 0;
}

int32_t police::receiveDistress(const std::shared_ptr<smallShip>& sender, const std::string& kind,
                                const std::vector<std::shared_ptr<smallShip>>& details) {
    // The sender is used for the log lines alone, so a call without one is still answered, from
    // its kind and details.
    const std::string from = sender ? sender->name : "";
    debugLog("police vessel " + name + " has received a distress call from " + from + " - " + kind);
    if (answerDistress(*this, kind, details))
        debugLog("police vessel " + name + " is responding to " + from + "'s distress call");
    return 0;
}

int32_t countPoliceInPlayerSystem() {
    if (!yourShip) return 0;
    const auto here = yourShip->sys.lock();
    const auto& ships = shipsOfClassKept<police>(currentShips);  // asked by each station a distress call reaches
    // Systems are compared as objects, not by name. Without a player ship the count is 0, whatever
    // police are about.
    return static_cast<int32_t>(
        std::count_if(ships.begin(), ships.end(), [&](const police* ship) { return ship->sys.lock() == here; }));
}

void recordPoliceCall() { policeCalledAt = platform::millisecs(); }

void callOffPoliceFromPlayer() {
    // The officer's whole task list goes, not just the attack, so any wait or undocking still
    // pending is dropped too.
    for (const auto& officer : shipsOfClass<police>(currentShips))
        if (yourShip && officer->target.get() == yourShip.get()) officer->clearAllTasks();
}

std::shared_ptr<police> newPoliceAt(const std::shared_ptr<station>& at, const std::shared_ptr<system>& in) {
    auto officer = smallShip::New<police>();
    // No ship kind is given here; launchOne names the police viper in a second createAt call.
    officer->createAt(at, in, nullptr, 1);
    return officer;
}

void launchPoliceFromStation(const std::shared_ptr<station>& from) {
    if (!from) return;
    // The number of ships is drawn once, as the loop starts, while each ship draws its own wait of
    // 1 to 25 seconds, so they tend to leave one after another.
    for (int32_t i = Rand(1, 3); i > 0; --i) shipToLoadFromPipe::setShip(launchOne(from, 1000, 25000));
}

void sendPoliceAfterPlayer(int32_t count) {
    debugLog("sending police out to get you.");
    // The count is a switch rather than a number of ships: -1 sends exactly one, and any other
    // value sends one or two at random.
    const int32_t ships = count == -1 ? 1 : Rand(1, 2);
    const auto from = yourShip ? yourShip->nearestStation.lock() : nullptr;
    // A station found here also proves that the player's ship exists, which the rest of the
    // function relies on. Without one, neither ships nor batteries act.
    if (!from) return;  // no station to send them from
    for (int32_t i = 0; i < ships; ++i) {
        const auto officer = launchOne(from, 500, 2000);
        // Given after launchOne has ordered the wait and the undocking, and before the ship is
        // handed to the load queue, so it is queued with its orders complete.
        orderAttack(*officer, yourShip);
        shipToLoadFromPipe::setShip(officer);
    }
    from->allBatteriesFire(yourShip);
    debugLog("All batteries on " + from->name + " are going to attack you.");
    // A docking in progress is broken off: the ship leaves the station's docking list and loses
    // its permission. The message appears in this case alone.
    if (from->docking.contains(yourShip)) {
        from->docking.remove(yourShip);
        yourShip->ok_to_dock = 0;
        postInformation("Please back away from the station. You have violated council regulations.", 1, 0);
    }
}

}  // namespace game
