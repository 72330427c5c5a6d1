// Lua host functions for places, ships and items: star systems, stations and planets, the ships scripts make,
// move and watch, cleaners and mission triggers, cargo containers, junk, photographs, equipment availability,
// random names and the line puzzle. A system, station, planet or ship the script names that does not exist gives 0
// or "" where a plain answer exists; the functions that must find it (a ship to move or measure, a station to put a
// container by or look around) end the game with a message naming it, as a script naming what the game lacks is
// broken.
#include <algorithm>
#include <filesystem>

#include "game/ships/registrations.h"
#include "game/ships/system_stations.h"
#include "game/ui_kit/notifications.h"
#include "game/ships/recon_photographs.h"
#include "game/ui_kit/timed_texts.h"
#include "game/minigames/line_puzzle.h"
#include "game/base/data_paths.h"
#include "game/base/diagnostics.h"
#include "game/base/geometry.h"
#include "game/base/name_helpers.h"
#include "game/base/resources.h"
#include "game/ships/ship_lists.h"
#include "game/ships/cargo_carrier.h"
#include "game/ships/cleaners.h"
#include "game/ships/npc_plans.h"
#include "game/ships/pirate.h"
#include "game/ships/player_ship.h"
#include "game/ships/police.h"
#include "game/ships/ship_kinds.h"
#include "game/ships/ship_load_queue.h"
#include "game/stations/availability_grants.h"
#include "game/stations/lua_host_args.h"
#include "game/stations/mission_engine.h"
#include "game/stations/mission_triggers.h"
#include "game/stations/missions.h"
#include "game/base/pick_random_file.h"
#include "game/ships/station.h"
#include "game/ships/station_lookup.h"
#include "game/universe/body.h"
#include "game/universe/debris.h"
#include "game/universe/drifting_debris.h"
#include "game/universe/factions.h"
#include "game/universe/nebulae.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/maths.h"
#include "platform/program.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {
namespace {

using E = TLuaScriptEngine;
using platform::Rand;
using platform::toInt;

// The system a script names: a plain name or a label "name [x, y]", any case; none when unknown.
std::shared_ptr<system> namedSystem(const std::string& name) {
    // The universe pointer is tested first, so a call made while there is no universe ends in the
    // same null as an unknown name.
    return universe ? universe->getSystemByName(name) : nullptr;
}

// A system named "Sol" at grid position 3, -2 becomes "sol [3, -2]". namedSystem accepts this
// form, so a script can hand the label back to the functions that take a system name.
std::string systemLabel(const system& s) {
    return platform::lower(s.name) + " [" + platform::intToText(s.gx) + ", " + platform::intToText(s.gy) + "]";
}

// The lower-cased name of a random available station of the system; "" for none.
std::string randomStationName(const std::shared_ptr<system>& s) {
    if (!s) return "";
    const auto stations = compileStationsHere(*s, 1);
    if (stations.empty()) return "";
    // The bounds are the first and last index, 0 to 3 for four stations. The empty check above has
    // to stay in front, since an empty list would ask for a draw from 0 to -1.
    return platform::lower(stations[static_cast<size_t>(Rand(0, static_cast<int32_t>(stations.size()) - 1))]->name);
}

// ---- Star systems, stations and planets ----

int getYourSystem(E& e) {
    // The host functions here hand HostArgs the name scripts know them by and their argument
    // count. Arguments are then read from index 0, unlike the engine's Check helpers, which count
    // by stack position.
    const HostArgs a(e, "getYourSystem", 0);
    const auto here = playerSystem();
    return a.returns(here ? systemLabel(*here) : std::string());
}

int getRandomSystem(E& e) {
    const HostArgs a(e, "getRandomSystem", 0);
    // The shared pointer from playerSystem is a temporary that lives to the end of this statement,
    // so the raw pointer taken from it stays valid during the call.
    const auto other = getRandomOtherSystem(playerSystem().get(), 1);
    // With no other system the script receives a single space, not the empty text getYourSystem
    // gives, so a test for "" does not catch this case.
    return a.returns(other ? systemLabel(*other) : std::string(" "));
}

int getRandomLocalStation(E& e) {
    const HostArgs a(e, "getRandomLocalStation", 0);
    return a.returns(randomStationName(playerSystem()));
}

int getRandomStation(E& e) {
    const HostArgs a(e, "getRandomStation", 1);
    // An unknown system and a system without available stations both come back as "", so the
    // script cannot tell them apart.
    return a.returns(randomStationName(namedSystem(a.text(0))));
}

int getRandomPlanet(E& e) {
    const HostArgs a(e, "getRandomPlanet", 1);
    debugLog("LUA wants a random planet...");
    const auto s = namedSystem(a.text(0));
    if (!s || s->planets.size() < 2) return a.returns(std::string());  // the first body, the sun, is never drawn
    // The draw starts at index 1 to pass over the sun. With a sun and three planets the size is 4
    // and the index is 1 to 3; the size check above guarantees that index 1 exists.
    const std::string name =
        platform::lower(s->planets[static_cast<size_t>(Rand(1, static_cast<int32_t>(s->planets.size()) - 1))]->name);
    debugLog("pushing planet " + name);
    return a.returns(name);
}

int countStationsInSystem(E& e) {
    const HostArgs a(e, "countStationsInSystem", 0);
    const auto here = playerSystem();
    return a.returns(here ? static_cast<double>(compileStationsHere(*here, 1).size()) : 0.0);
}

int getNumberOfStationsInSystem(E& e) {
    const HostArgs a(e, "getNumberOfStationsInSystem", 1);
    const auto s = namedSystem(a.text(0));
    // An unknown system counts as 0 and so reads "no stations". One station needs its own case for
    // the singular, and five give "5 stations".
    const size_t count = s ? compileStationsHere(*s, 1).size() : 0;
    if (count == 0) return a.returns(std::string("no stations"));
    if (count == 1) return a.returns(std::string("1 station"));
    return a.returns(platform::intToText(static_cast<int64_t>(count)) + " stations");
}

int getNumberOfPlanetsInSystem(E& e) {
    const HostArgs a(e, "getNumberOfPlanetsInSystem", 1);
    const auto s = namedSystem(a.text(0));
    // The first body is the sun, so a sun with eight planets gives 8. The size is unsigned:
    // without the empty check, 0 - 1 would wrap round to a huge number.
    return a.returns(s && !s->planets.empty() ? static_cast<double>(s->planets.size() - 1) : 0.0);
}

int getSunClassOfSystem(E& e) {
    const HostArgs a(e, "getSunClassOfSystem", 1);
    const auto s = namedSystem(a.text(0));
    const std::string sun = s ? platform::lower(s->sunInfo) : "";
    // The keys are lower case because the system's text is lowered before the comparison. The
    // values fit directly after the letter "a": a leading "n" turns it into "an o class", a
    // leading space gives "a b class".
    static const std::pair<const char*, const char*> kClasses[] = {
        {"o class sun", "n o class, bluish star"}, {"b class sun", " b class, bluish star"},
        {"a class sun", "n a class, bluish star"}, {"f class sun", "n f class, bluish star"},
        {"g class sun", " g class, yellow star"},  {"k class sun", " k class, orange star"},
        {"m class sun", "n m class, red star"}};
    // The whole text must match, so a sun described in other words falls through to the empty
    // result, as does an unknown system, whose text is "".
    for (const auto& [info, text] : kClasses)
        if (sun == info) return a.returns(std::string(text));
    return a.returns(std::string());
}

int getFirstLetterOfSystem(E& e) {
    const HostArgs a(e, "getFirstLetterOfSystem", 1);
    const auto s = namedSystem(a.text(0));
    const int32_t n = Rand(1, 3);
    // An unknown system leaves the name empty. substr from position 0 is valid even then and stops
    // at the end of a short name, so "Io" with a draw of 3 gives "were the letters Io". The name
    // keeps its own case here.
    const std::string name = s ? s->name : "";
    if (n == 1) return a.returns("was the letter " + name.substr(0, 1));
    return a.returns("were the letters " + name.substr(0, static_cast<size_t>(n)));
}

int getSystemRegion(E& e) {
    const HostArgs a(e, "getSystemRegion", 1);
    const auto s = namedSystem(a.text(0));
    // The faction number is used as an index into regionNames, so a negative number or one past
    // the end must be turned away before the cast to size_t.
    if (!s || s->factionID < 0 || s->factionID >= static_cast<int32_t>(regionNames.size()))
        return a.returns(std::string());
    return a.returns(regionNames[static_cast<size_t>(s->factionID)]);
}

int getDistanceToSystem(E& e) {
    const HostArgs a(e, "getDistanceToSystem", 1);
    const auto s = namedSystem(a.text(0));
    // A result of 0 is ambiguous for the script: it stands for an unknown name as well as for a
    // distance that converts to 0. getDistanceToStation behaves the same way.
    return a.returns(s ? toInt(getDistance(globalX, globalY, s->x, s->y)) : 0);
}

int getDistanceToStation(E& e) {
    const HostArgs a(e, "getDistanceToStation", 1);
    const auto s = findStationByName(a.text(0));
    return a.returns(s ? toInt(getDistance(globalX, globalY, s->x, s->y)) : 0);
}

int findDistance(E& e) {
    const HostArgs a(e, "findDistance", 4);
    // The arguments are x1, y1, x2, y2. The distance is passed on without toInt, unlike in the two
    // functions above.
    return a.returns(getDistance(a.integer(0), a.integer(1), a.integer(2), a.integer(3)));
}

// The journey time text for `distance` units at the player's split-drive speed, by the difficulty.
std::string estimateJourneyTime(int32_t distance, const std::string& difficulty) {
    const float speed = scriptPlayerShip().warpSpeed * 60;
    const bool shortJourney = distance <= 372000;
    // A long journey is the sum of two legs: 446400 units at the base speed and the rest at
    // fourteen times that speed. For 600000 units the fast leg covers 153600.
    float t = shortJourney ? playerControlled::getETAForDistance(static_cast<float>(distance), speed)
                           : playerControlled::getETAForDistance(446400, speed) +
                                 playerControlled::getETAForDistance(static_cast<float>(distance - 446400),
                                                                     scriptPlayerShip().warpSpeed * 14 * 60);
    const std::string level = platform::lower(difficulty);
    // Easier levels stretch the estimate more, and a level not listed leaves it unchanged. The two
    // factors multiply: 100 seconds on a short medium journey become 100 * 1.9 * 1.2 = 228, and a
    // long hard journey takes 1.5 * 1.4 = 2.1 times its raw time.
    t *= level == "easy" ? 2.3f : level == "medium" ? 1.9f : level == "hard" ? 1.5f : level == "impossible" ? 1.2f : 1.0f;
    t *= shortJourney ? 1.2f : 1.4f;
    return playerControlled::getTimeFromSeconds(toInt(t));
}

int getEstimatedJourneyTimeFromTo(E& e) {
    const HostArgs a(e, "getEstimatedJourneyTimeFromTo", 3);
    const std::string from = a.text(0), to = a.text(1), difficulty = a.text(2);
    debugLog("Beginning getEstimatedJourneyTimeFromTo(" + from + ", " + to + ", " + difficulty + ")...");
    const auto s1 = findStationByName(from), s2 = findStationByName(to);
    // If either station is unknown the distance is 0, and the script still gets a time text, the
    // one for a journey of no length.
    const int32_t d = s1 && s2 ? toInt(getDistance(s1->x, s1->y, s2->x, s2->y)) : 0;
    return a.returns(estimateJourneyTime(d, difficulty));
}

int makeSystemVisible(E& e) {
    const HostArgs a(e, "makeSystemVisible", 1);
    const std::string name = a.text(0);
    const auto s = getSystemFromName(name);
    // The return value of a host function is the number of results it pushed, so 0 means the
    // script gets nothing back. An unknown system therefore ends here without any notice to player
    // or script.
    if (!s) return 0;
    s->visible = 1;
    // The message shows the name exactly as the script wrote it, not the system's own spelling.
    postInformation(name + " has become visible in your map.", 0, 0);
    notifyImage(mapButtonImage, 2500);
    s->visibleFor = 250;
    return 0;
}

int makeNebulaVisible(E& e) {
    const HostArgs a(e, "makeNebulaVisible", 2);
    const int32_t x = a.integer(0), y = a.integer(1);
    // The cell numbers come straight from the script. Both must lie in 0 to kCells - 1 before the
    // casts below, because a negative number cast to size_t becomes a huge index. Cells outside
    // the grid are ignored.
    const auto inGrid = [](int32_t v) { return v >= 0 && v < nebulaGrid1::kCells; };
    if (nebulaGrid && inGrid(x) && inGrid(y)) nebulaGrid->grid[static_cast<size_t>(x)][static_cast<size_t>(y)] = 1;
    return 0;
}

// Scripts know this function as destroyStation. A station that is not found is passed over without
// an error.
int destroyStationFn(E& e) {
    const HostArgs a(e, "destroyStation", 1);
    if (const auto s = findStationByName(a.text(0))) s->destroyStation();
    return 0;
}

int youDockedAtAll(E& e) { return HostArgs(e, "youDockedAtAll", 0).yesNo(scriptPlayerShip().docked != 0); }

int youDocked(E& e) {
    const HostArgs a(e, "youDocked", 1);
    const playerControlled& ship = scriptPlayerShip();
    // The docked flag is tested together with the name, so whatever dockedWith holds while the
    // ship is in flight does not count. Both names are lowered, which makes the comparison ignore
    // case.
    return a.yesNo(ship.docked != 0 && platform::lower(ship.dockedWith) == platform::lower(a.text(0)));
}

int getYourDockedStation(E& e) {
    const HostArgs a(e, "getYourDockedStation", 0);
    const playerControlled& ship = scriptPlayerShip();
    return a.returns(ship.docked != 0 ? platform::lower(ship.dockedWith) : std::string());
}

// ---- Ships ----

// A new ship of class T near the player, in the player's system.
template <class T>
void createNearPlayer() {
    playerControlled& player = scriptPlayerShip();
    auto made = smallShip::New<T>();
    made->createAt(nullptr, playerSystem(), nullptr, 1);
    made->setup();
    // The two draws are separate declarators, which fixes their order; moved into the call below
    // as arguments, their order would be unspecified. A player at 10000, 20000 with dx -3000 and
    // dy 4000 gets the ship at 7000, 24000.
    const int32_t dy = Rand(-5000, 5000), dx = Rand(-5000, 5000);
    made->positionShip(toInt(player.x + dx), toInt(player.y + dy), 1);
    made->angle = static_cast<float>(Rand(1, 360));
    made->setActive();
    // The ship makers in this group hand the ship to the load queue as their last step, so
    // position, angle and script values must be set before this line.
    shipToLoadFromPipe::setShip(made);
}

int createPoliceNearWalkerBase(E& e) {
    // The full length of currentShips is measured against kMaxScriptMade, whoever made the ships
    // in it, and this happens before a new ship is created.
    HostArgs(e, "createPoliceNearWalkerBase", 0).roomFor(currentShips.size(), kMaxScriptMade, "the ships");
    createNearPlayer<police>();
    return 0;
}

int createPirateNearWalkerBase(E& e) {
    HostArgs(e, "createPirateNearWalkerBase", 0).roomFor(currentShips.size(), kMaxScriptMade, "the ships");
    createNearPlayer<pirate>();
    return 0;
}

int createCargoShip(E& e) {
    const HostArgs a(e, "createCargoShip", 3);
    a.roomFor(currentShips.size(), kMaxScriptMade, "the ships");
    const std::string name = a.text(0);
    const int32_t skill = a.integer(1), orders = a.integer(2);
    debugLog("LUA is trying to make a ship using - Name: " + name + ", Skill: " + platform::intToText(skill) +
             ", GetOrders: " + platform::intToText(orders));
    scriptPlayerShip();
    auto carrier = smallShip::New<cargoCarrier>();
    carrier->createAt(nullptr, playerSystem(), nullptr, 1);
    carrier->positionShip(0, 0, 0);
    // Despite its verb name getOrders is a data field, and it receives the script's third
    // argument.
    carrier->getOrders = orders;
    carrier->setActive();
    carrier->makeSpecial();
    // Name and skill are written after createAt and makeSpecial, so the script's values replace
    // anything those steps put there.
    carrier->name = name;
    carrier->skill_level = skill;
    shipToLoadFromPipe::setShip(carrier);
    return 0;
}

int createPirateInAsteroidField(E& e) {
    const HostArgs a(e, "createPirateInAsteroidField", 4);
    a.roomFor(currentShips.size(), kMaxScriptMade, "the ships");
    // The script passes name, skill, bounty and captain in that order, so the second text sits at
    // index 3, behind the two numbers.
    const std::string name = a.text(0), captain = a.text(3);
    const int32_t skill = a.integer(1), bounty = a.integer(2);
    scriptPlayerShip();
    auto raider = smallShip::New<pirate>();
    raider->createAt(nullptr, playerSystem(), getRandomPirateShipKind(), 1);
    raider->skill_level = skill;
    raider->reSetup(skill);
    raider->docked = 0;
    raider->positionShip(0, 0, 1);
    // The order matters: the attack on the player is given after the task list is emptied, since
    // clearing afterwards would take the attack away again.
    raider->clearAllTasks();
    orderAttack(*raider, yourShip);
    // The fields from here on are written after createAt and reSetup, so that values set by those
    // two calls do not override the script's name, bounty and captain.
    raider->name = name;
    raider->faction = 5;
    // Each skill step lowers the rating by 0.2: skill 1 gives 0.8, skill 3 gives 0.4.
    raider->securityRating = 1.0f - 0.2f * static_cast<float>(skill);
    raider->bounty = bounty;
    raider->crew_captain = captain;
    raider->partOfBounty = 1;
    static constexpr float kSecurityAdd[] = {0.01f, 0.02f, 0.04f, 0.06f, 0.09f};
    // Skills 1 to 5 map to indexes 0 to 4, so skill 3 gives 0.04. The range check protects the
    // table; with another skill securityAdd keeps the value it had.
    if (skill >= 1 && skill <= 5) raider->securityAdd = kSecurityAdd[skill - 1];
    placePirateAtAsteroidBelt(raider);
    addToSpecialShips2(raider);
    raider->setActive();
    shipToLoadFromPipe::setShip(raider);
    return 0;
}

int positionShipAt(E& e) {
    const HostArgs a(e, "positionShipAt", 4);
    const std::string name = a.text(0);
    const int32_t x = a.integer(1), y = a.integer(2), angle = a.integer(3);
    debugLog("LUA->position ship " + name + " at " + platform::intToText(x) + ", " + platform::intToText(y) +
             ", angle: " + platform::intToText(angle));
    // A ship that is not found is passed over here, while positionShipAtPlanet and
    // shipWithinRangeOf end the game for it.
    if (const auto found = getShipByName(name)) {
        found->positionShip(x, y, 1);
        found->angle = static_cast<float>(angle);
    }
    return 0;
}

int positionShipAtPlanet(E& e) {
    const HostArgs a(e, "positionShipAt_Planet", 2);
    const std::string shipName = a.text(0), planetName = a.text(1);
    debugLog("LUA-> putting ship " + shipName + " at planet " + planetName);
    const auto p = universe ? universe->getPlanetbyName(planetName) : nullptr;
    // The code below uses the planet and the ship without a further test, so it depends on
    // runtimeError not returning. The planet is checked first, and when both names are wrong the
    // message names the planet.
    if (!p) platform::runtimeError("Error in script. There is no planet '" + planetName + "'");
    const auto found = getShipByName(shipName);
    if (!found) platform::runtimeError("Error in script. There is no ship '" + shipName + "'");
    // The ship lands on a ring around the planet, 40 to 250 units from its position. A distance of
    // 100 at 90 degrees puts it 100 units along y with x unchanged.
    const int32_t d = Rand(40, 250), angle = Rand(1, 360);
    found->positionShip(toInt(p->x + platform::cosDeg(angle) * d), toInt(p->y + platform::sinDeg(angle) * d), 1);
    return 0;
}

int shipWithinRangeOf(E& e) {
    const HostArgs a(e, "shipWithinRangeOf", 3);
    const std::string first = a.text(0), second = a.text(1);
    const auto s1 = getShipByName(first), s2 = getShipByName(second);
    if (!s1 || !s2) platform::runtimeError("Cannot find ship called " + first + " or " + second);
    // The comparison is strict and made on the converted distance: ships 500 units apart are not
    // within a range of 500, but are within 501.
    return a.yesNo(toInt(getDistance(s1->x, s1->y, s2->x, s2->y)) < a.integer(2));
}

int shipDisturbed(E& e) {
    const HostArgs a(e, "shipDisturbed", 1);
    const auto found = getShipByName(a.text(0));
    // A ship counts as disturbed when it is active and the name of its current plan has no "wait"
    // anywhere in it. A missing or inactive ship gives no, so the answer alone does not prove that
    // the ship is still waiting.
    return a.yesNo(found && found->active != 0 && found->currentPlanIndex.find("wait") == std::string::npos);
}

int youHaveKilled(E& e) {
    const HostArgs a(e, "youHaveKilled", 1);
    const std::string name = platform::lower(a.text(0));
    // The answer has three values: 0 when no such ship is listed as destroyed or a ship of that
    // name exists now, 1 when the player's record holds the kill, and -1 when the ship was
    // destroyed but is not in that record.
    if (!platform::contains(destroyedShipNames, name) || getShipByName(name)) return a.returns(0.0);
    return a.returns(platform::contains(scriptPlayerShip().record.shipsYouveKilled, name) ? 1.0 : -1.0);
}

// Kept for the scripts that still call them; a ship's specialness is the game's to decide.
int makeShipSpecial(E& e) {
    HostArgs(e, "makeShipSpecial", 0);
    return 0;
}

int makeShipUnSpecial(E& e) {
    HostArgs(e, "makeShipUnSpecial", 0);
    return 0;
}

int getRandomShipID(E& e) {
    return HostArgs(e, "getRandomShipID", 0).returns(platform::lower(generateShipRegistration(-1)));
}

// ---- Cleaners and triggers ----

int countCleanerShips(E& e) { return HostArgs(e, "countCleanerShips", 0).returns(countCleaners()); }

int clearAllCleanerShips(E& e) {
    HostArgs(e, "clearAllCleanerShips", 0);
    destroyAllCleaners();
    return 0;
}

int cleanerCapitalShipDestroyedFn(E& e) {
    const HostArgs a(e, "cleanerCapitalShipDestroyed", 0);
    // The script receives the text "yes" or "no", not a boolean. Both texts count as true in a Lua
    // condition, so it has to compare with "yes".
    return a.returns(std::string(cleanerCapitalShipDestroyed != 0 ? "yes" : "no"));
}

int createCleanerTrigger(E& e) {
    const HostArgs a(e, "createCleanerTrigger", 4);
    a.roomFor(triggerList.size(), kMaxScriptMade, "the mission triggers");
    // The arguments are read by position, so the order in which C++ evaluates them, which is
    // unspecified, cannot mix up their values.
    cleanerTrigger::createCleanerTrigger(a.text(0), a.integer(1), a.text(2), a.integer(3));
    return 0;
}

int createCleanerTriggerNearWalkerBase(E& e) {
    const HostArgs a(e, "createCleanerTriggerNearWalkerBase", 2);
    a.roomFor(triggerList.size(), kMaxScriptMade, "the mission triggers");
    cleanerTrigger::createCleanerTriggerNearYou(a.text(0), a.integer(1), 0);
    return 0;
}

int createMissionBountyTrigger(E& e) {
    const HostArgs a(e, "createMissionBountyTrigger", 6);
    a.roomFor(triggerList.size(), kMaxScriptMade, "the mission triggers");
    missionBountyTrigger::createMissionBountyTrigger(a.text(0), a.text(1), a.integer(2), a.integer(3), a.integer(4),
                                                     a.text(5));
    return 0;
}

// ---- Objects in space ----

// The station a script names; the game ends when there is none.
std::shared_ptr<station> namedStation(const std::string& name) {
    const auto found = findStationByName(name);
    // Callers use the returned pointer without testing it, which holds only because runtimeError
    // does not come back.
    if (!found) platform::runtimeError("Cannot find station " + name);
    return found;
}

// The first cargo container (suspect equipment included) of that name; none when there is none.
std::shared_ptr<cargoContainer> namedContainer(const std::string& name) {
    // The list mixes several kinds of particle, hence the cast. Dead containers still in the list
    // are passed over, and the name must match exactly, including its case.
    for (const auto& particle : particleList)
        if (auto container = std::dynamic_pointer_cast<cargoContainer>(particle);
            container && container->dead == 0 && container->name == name)
            return container;
    return nullptr;
}

int putCargoContainerOutsideStation(E& e) {
    const HostArgs a(e, "putCargoContainerOutsideStation", 3);
    // Only containers are counted, since particleList holds other particles too. Dead containers
    // not yet removed from the list count towards the limit as well.
    a.roomFor(static_cast<size_t>(std::count_if(particleList.begin(), particleList.end(),
                                                [](const auto& p) { return dynamic_cast<cargoContainer*>(p.get()); })),
              kMaxScriptMade, "the cargo containers");
    const std::string name = a.text(0), stationName = a.text(1), owner = a.text(2);
    debugLog("putCargoContainerOutsideStation(" + name + ", " + stationName + ", " + owner + ")");
    const auto at = namedStation(stationName);
    debugLog("making cargo container outside station " + stationName + "...");
    // The container is placed 300 units from the station, within 10 degrees of the station's own
    // angle. For a station at 1000, 1000 with angle 0 and a draw of 0, that is 1300, 1000.
    const double angle = at->angle + platform::Rnd(-10, 10);
    const auto container = cargoContainer::Create(static_cast<float>(at->x + platform::cosDeg(angle) * 300),
                                                  static_cast<float>(at->y + platform::sinDeg(angle) * 300), 1);
    container->name = name;
    container->index = Rand(0, 4);
    container->owner = owner;
    container->rotangel = static_cast<float>(Rand(1, 360));
    return 0;
}

int removeCargoContainer(E& e) {
    const HostArgs a(e, "removeCargoContainer", 1);
    // Only the first live match is removed, so a second container of the same name needs another
    // call. The local shared pointer keeps the object alive while the list drops it.
    if (const auto container = namedContainer(a.text(0))) particleList.remove(container);
    return 0;
}

int ItemIsOutsideStation(E& e) {
    const HostArgs a(e, "ItemIsOutsideStation", 2);
    // The station is looked up before any container, so an unknown station ends the game even when
    // no container has the wanted name.
    const auto at = namedStation(a.text(1));
    const std::string name = a.text(0);
    // Any container of that name counts, not only the first one listed.
    return a.yesNo(std::any_of(particleList.begin(), particleList.end(), [&](const auto& particle) {
        const auto* container = dynamic_cast<const cargoContainer*>(particle.get());
        // The limit of 1200 is well beyond the 300 at which putCargoContainerOutsideStation places
        // a container, so a newly placed one counts, and one that has moved 1200 or more away no
        // longer does.
        return container && container->dead == 0 && container->name == name &&
               getDistance(container->x, container->y, at->x, at->y) < 1200;
    }));
}

int photoContains(E& e) {
    const HostArgs a(e, "photoContains", 1);
    return a.yesNo(anyPhotoContains(a.text(0)) != 0);
}

// ---- Junk ----

int resetJunkDestroyed(E& e) {
    HostArgs(e, "resetJunkDestroyed", 0);
    // This is the counter junkDestroyed reports. A script resets it first and reads it later; the
    // counter is global, so a reset affects every script reading it.
    junkDestroyedCount = 0;
    return 0;
}

int junkDestroyed(E& e) { return HostArgs(e, "junkDestroyed", 0).returns(junkDestroyedCount); }

// ---- Equipment ----

int makeWeaponVisible(E& e) {
    const HostArgs a(e, "makeWeaponVisible", 2);
    weaponAvailability::addWeaponAvailability(a.text(0), a.text(1));
    return 0;
}

int makeUpgradeVisible(E& e) {
    const HostArgs a(e, "makeUpgradeVisible", 2);
    upgradeAvailability::addUpgradeAvailability(a.text(0), a.text(1));
    return 0;
}

// ---- Names, random texts and the puzzle ----

int getRandomName(E& e) { return HostArgs(e, "getRandomName", 0).returns(platform::lower(randomPersonName(1))); }

int getRandomFileFrom(E& e) {
    const HostArgs a(e, "getRandomFileFrom", 1);
    // The script's text becomes a path only through dataFolderPath; when that yields no folder,
    // nothing is read and the script gets an empty text.
    const auto folder = dataFolderPath(a.text(0));
    return a.returns(folder ? pickRandomFile(*folder) : "");
}

// The name of a random entry of the user's desktop folder as a document, or "DOCUMENT".
std::string desktopDocumentName() {
    std::vector<std::string> entries;
    std::error_code error;
    const std::string folder = getSpecialFolderPath(kDesktopFolder);
    // Given an error code, the iterator's constructor does not throw for a folder it cannot open
    // but yields an empty range, which leads to the plain "DOCUMENT" below.
    if (!folder.empty())
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            entries.push_back(entry.path().stem().string());
    if (entries.empty()) return "DOCUMENT";
    // The entries were stored without folder and extension, so "Holiday Plans.txt" becomes
    // "'HOLIDAY PLANS' DOCUMENT". Subfolders are entries too and can be drawn.
    return "'" + platform::upper(entries[static_cast<size_t>(Rand(0, static_cast<int32_t>(entries.size()) - 1))]) +
           "' DOCUMENT";
}

int getDesktopFile(E& e) { return HostArgs(e, "getDesktopFile", 0).returns(desktopDocumentName()); }

int GetRandomPackageName(E& e) {
    return HostArgs(e, "GetRandomPackageName", 0).returns(platform::lower(desktopDocumentName()));
}

int playLineGame(E& e) {
    const HostArgs a(e, "playLineGame", 1);
    // The call requires a text argument that is not looked at afterwards; the script receives only
    // the return value.
    std::string discarded;
    return a.returns(task_linegame::createNewLineGame(1, a.integer(0), discarded));
}

int playRollfray(E& e) {
    const HostArgs a(e, "playRollfray", 1);
    // The number has no influence on the result, which is the same fixed text for any argument.
    a.number(0);
    return a.returns(std::string("Maro"));
}

// Scripts see the names on the left, and Lua tells upper from lower case, so ItemIsOutsideStation
// and GetRandomPackageName need their capitals. A function left out of this table is nil to
// scripts. When renaming an entry, change the name given to HostArgs too.
constexpr HostFunctionEntry kWorldFunctions[] = {
    {"getYourSystem", getYourSystem},
    {"getRandomSystem", getRandomSystem},
    {"getRandomLocalStation", getRandomLocalStation},
    {"getRandomStation", getRandomStation},
    {"getRandomPlanet", getRandomPlanet},
    {"countStationsInSystem", countStationsInSystem},
    {"getNumberOfStationsInSystem", getNumberOfStationsInSystem},
    {"getNumberOfPlanetsInSystem", getNumberOfPlanetsInSystem},
    {"getSunClassOfSystem", getSunClassOfSystem},
    {"getFirstLetterOfSystem", getFirstLetterOfSystem},
    {"getSystemRegion", getSystemRegion},
    {"getDistanceToSystem", getDistanceToSystem},
    {"getDistanceToStation", getDistanceToStation},
    {"findDistance", findDistance},
    {"getEstimatedJourneyTimeFromTo", getEstimatedJourneyTimeFromTo},
    {"makeSystemVisible", makeSystemVisible},
    {"makeNebulaVisible", makeNebulaVisible},
    {"destroyStation", destroyStationFn},
    {"youDockedAtAll", youDockedAtAll},
    {"youDocked", youDocked},
    {"getYourDockedStation", getYourDockedStation},
    {"createPoliceNearWalkerBase", createPoliceNearWalkerBase},
    {"createPirateNearWalkerBase", createPirateNearWalkerBase},
    {"createCargoShip", createCargoShip},
    {"createPirateInAsteroidField", createPirateInAsteroidField},
    {"positionShipAt", positionShipAt},
    {"positionShipAt_Planet", positionShipAtPlanet},
    {"shipWithinRangeOf", shipWithinRangeOf},
    {"shipDisturbed", shipDisturbed},
    {"youHaveKilled", youHaveKilled},
    {"makeShipSpecial", makeShipSpecial},
    {"makeShipUnSpecial", makeShipUnSpecial},
    {"getRandomShipID", getRandomShipID},
    {"countCleanerShips", countCleanerShips},
    {"clearAllCleanerShips", clearAllCleanerShips},
    {"cleanerCapitalShipDestroyed", cleanerCapitalShipDestroyedFn},
    {"createCleanerTrigger", createCleanerTrigger},
    {"createCleanerTriggerNearWalkerBase", createCleanerTriggerNearWalkerBase},
    {"createMissionBountyTrigger", createMissionBountyTrigger},
    {"putCargoContainerOutsideStation", putCargoContainerOutsideStation},
    {"removeCargoContainer", removeCargoContainer},
    {"ItemIsOutsideStation", ItemIsOutsideStation},
    {"photoContains", photoContains},
    {"resetJunkDestroyed", resetJunkDestroyed},
    {"junkDestroyed", junkDestroyed},
    {"makeWeaponVisible", makeWeaponVisible},
    {"makeUpgradeVisible", makeUpgradeVisible},
    {"getRandomName", getRandomName},
    {"getRandomFileFrom", getRandomFileFrom},
    {"getDesktopFile", getDesktopFile},
    {"GetRandomPackageName", GetRandomPackageName},
    {"playLineGame", playLineGame},
    {"playRollfray", playRollfray},
};

}  // namespace

// AddFunction does nothing on a stopped engine and Reset opens a fresh state, so this must run on
// a started engine and again after each Reset.
void registerWorldFunctions(TLuaScriptEngine& engine) {
    for (const auto& entry : kWorldFunctions) engine.AddFunction(entry.function, entry.name);
}

}  // namespace game
