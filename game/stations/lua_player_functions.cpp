// Lua host functions for the player and the story: money and statistics, the player's ship and character, the
// story variables, conversations and files, countdown timers, the player's missions and messages. A name the
// script gives that the game cannot find fails the script call with a clear message, except where the script cannot
// go on without it (a person to talk to, a file to run, a ship kind to become): that ends the game naming it.
#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

#include "game/ui_kit/dialogs.h"
#include "game/ui_kit/notifications.h"
#include "game/ui_kit/timed_texts.h"
#include "game/stations/countdown_timers.h"
#include "game/base/data_paths.h"
#include "game/base/diagnostics.h"
#include "game/base/requests.h"
#include "game/base/resources.h"
#include "game/base/text_helpers.h"
#include "game/ships/player_death.h"
#include "game/ships/player_ship.h"
#include "game/ships/registrations.h"
#include "game/ships/ship_kinds.h"
#include "game/ships/shooter.h"
#include "game/ships/upgrades.h"
#include "game/ships/wanted_list.h"
#include "game/stations/conversations.h"
#include "game/base/goods_table.h"
#include "game/stations/interior_figures.h"
#include "game/stations/lua_host_args.h"
#include "game/stations/mission_engine.h"
#include "game/stations/missions.h"
#include "game/universe/news.h"
#include "game/ships/person.h"
#include "game/stations/story_director.h"
#include "game/ships/station.h"
#include "game/ships/station_lookup.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/program.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {
namespace {

using E = TLuaScriptEngine;

// Both sides are lowered before the search, so "JunkRun.txt" holds "junk". An empty part is found
// in every text, so a caller that passes one on from the script gets a match each time.
bool containsIgnoringCase(const std::string& text, const std::string& part) {
    return platform::lower(text).find(platform::lower(part)) != std::string::npos;
}

// The story variable at a script's index; none outside 0..199.
int32_t* storyVar(int32_t index) {
    // The range is checked before the cast, since a negative index would turn into a huge size_t.
    // The callers differ on the null this gives: getStoryVar reads it as 0, setStoryVar logs it
    // and writes nothing.
    if (index < 0 || index >= static_cast<int32_t>(storyVars.size())) return nullptr;
    return &storyVars[static_cast<size_t>(index)];
}

// How a file the script names must be found: there and not empty (run or shown now), or inside the data folder
// but perhaps not there (a conversation or a scene, opened when it starts and taking a missing file itself).
enum class Need { NonEmpty, InsideOnly };

// The game path of a file the script names inside the data folder (see dataFilePath); none when the path leads
// outside it or the file is not there as needed.
std::optional<std::string> foundDataFile(const std::string& path, Need need) {
    auto file = dataFilePath(path, need == Need::InsideOnly);
    // A size of 0 or below counts as not found, so runFile and releaseNewsStory treat an empty
    // file like a missing one.
    if (file && need == Need::NonEmpty && platform::fileSize(*file) <= 0) return std::nullopt;
    return file;
}

// The same, a script error naming `what` when there is none.
std::string scriptDataFile(const std::string& path, const char* what, Need need) {
    const auto file = foundDataFile(path, need);
    // The text of `what` must end with a space because the path is joined straight on:
    // "conversation file " and "data/a.txt" give "Cannot find conversation file data/a.txt." The
    // exception is caught in TLuaScriptEngine::callHostFunction, which raises it as a Lua error in
    // the calling script.
    if (!file) throw std::runtime_error(std::string("Cannot find ") + what + path + ".");
    return *file;
}

// ---- Money, statistics and reputation ----

int getMoney(E& e) { return HostArgs(e, "getMoney", 0).returns(scriptPlayerShip().money); }

int givePlayerMoney(E& e) {
    const HostArgs a(e, "givePlayerMoney", 1);
    const int32_t amount = a.integer(0);
    debugLog("LUA is giving you " + formatMoney(amount) + ".");
    scriptPlayerShip().changeMoney(amount, "MISSION BASED");
    // The int a host function returns is the number of results it has left on the Lua stack, which
    // callHostFunction hands on to Lua. With 0 the script gets nothing back.
    return 0;
}

int takePlayerMoney(E& e) {
    const HostArgs a(e, "takePlayerMoney", 1);
    const int32_t amount = a.integer(0);
    debugLog("LUA is taking " + formatMoney(amount) + ".");
    // -2147483648 has no positive counterpart in 32 bits and negating it would overflow, so that
    // one amount becomes 2147483647 instead. Every other amount is simply negated, which means a
    // negative amount from the script adds money.
    scriptPlayerShip().changeMoney(amount == INT32_MIN ? INT32_MAX : -amount, "MISSION BASED");
    // Taking more than the player owns leaves a balance of 0, not a debt. The script is not told
    // that the full amount was not there.
    if (scriptPlayerShip().money < 0) scriptPlayerShip().money = 0;
    return 0;
}

int getKills(E& e) { return HostArgs(e, "getKills", 0).returns(scriptPlayer().kills); }
int getExperience(E& e) { return HostArgs(e, "getExperience", 0).returns(scriptPlayerShip().getExperience()); }

int getPlayerRep(E& e) {
    const HostArgs a(e, "getPlayerRep", 0);
    const playerControlled& s = scriptPlayerShip();
    // This also keeps the division below from dividing by zero.
    if (s.record.missionsAccepted == 0) return a.returns(0.0);  // no mission taken yet: no reputation either way
    // The share of accepted missions that were completed, in percent: with 8 accepted and 6
    // completed, 100.0 / 8 is 12.5, and times 6 gives 75. Starting from 100.0 keeps the division
    // in floating point; in whole numbers 100 / 8 would already have lost the half.
    return a.returns(platform::toInt(100.0 / s.record.missionsAccepted * s.record.missionsCompleted));
}

int timesDocked(E& e) { return HostArgs(e, "timesDocked", 0).returns(scriptPlayerShip().record.dockedTimes); }
int cluesFound(E& e) { return HostArgs(e, "cluesFound", 0).returns(scriptPlayerShip().record.cluesFound); }

int addOneToCluesFound(E& e) {
    HostArgs(e, "addOneToCluesFound", 0);
    ++scriptPlayerShip().record.cluesFound;
    return 0;
}

// ---- The player's ship ----

int changeFuel(E& e) {
    const HostArgs a(e, "changeFuel", 1);
    // This sets the fuel to the given value and does not add to it, whatever the name suggests. It
    // differs from setShipFuel in reading the argument as a number, so a fraction such as 12.5 is
    // kept.
    scriptPlayerShip().fuel = static_cast<float>(a.number(0));
    return 0;
}

int setShipFuel(E& e) {
    const HostArgs a(e, "setShipFuel", 1);
    scriptPlayerShip().fuel = static_cast<float>(a.integer(0));
    return 0;
}

int setShipHull(E& e) {
    const HostArgs a(e, "setShipHull", 2);
    // The script gives the shield first and the hull second, though the name speaks of the hull
    // alone. Both values replace the present ones, and no upper limit is applied here.
    scriptPlayerShip().shield = static_cast<float>(a.integer(0));
    scriptPlayerShip().hull = static_cast<float>(a.integer(1));
    return 0;
}

int giveCargo(E& e) {
    const HostArgs a(e, "giveCargo", 2);
    // An unknown good's name gives good 0. A script taking back more than is aboard (sold meanwhile) empties the
    // entry; it never goes below 0.
    int32_t& held = scriptPlayerShip().cargo[static_cast<size_t>(getGoodIndex(a.text(0)))];
    // The amount comes as text, and a negative one takes cargo away: 5 held and "-8" make -3,
    // which is held at 0. The sum is made in 64 bits so that adding to a nearly full entry stops
    // at INT32_MAX and does not overflow before the clamp sees it.
    held = static_cast<int32_t>(std::clamp<int64_t>(int64_t{held} + platform::textToInt(a.text(1)), 0, INT32_MAX));
    return 0;
}

int getCargoFree(E& e) { return HostArgs(e, "getCargoFree", 0).returns(scriptPlayerShip().getCargoFree()); }

int getFreeCabins(E& e) {
    const HostArgs a(e, "getFreeCabins", 0);
    const playerControlled& ship = scriptPlayerShip();
    // The size is made signed before the subtraction. With 4 quarters and 1 entry the answer is 3;
    // with 2 quarters and 3 entries it is -1, where unsigned arithmetic would give a huge count of
    // free cabins.
    return a.returns(ship.passenger_quarters - static_cast<int32_t>(ship.crew_passengers.size()));
}

int getMaxCrew(E& e) { return HostArgs(e, "getMaxCrew", 0).returns(scriptPlayerShip().maxCrew); }
int countCrew(E& e) { return HostArgs(e, "countCrew", 0).returns(scriptPlayerShip().countCrewOnBoard()); }

int addCrew(E& e) {
    const HostArgs a(e, "addCrew", 1);
    scriptPlayerShip().addNextAvailableCrew(a.text(0));
    return 0;
}

int addPassenger(E& e) {
    const HostArgs a(e, "addPassenger", 1);
    scriptPlayerShip().addCrewmember(a.text(0), "passenger", -1);
    return 0;
}

int removePassenger(E& e) {
    const HostArgs a(e, "removePassenger", 1);
    // Only the name is handed on. The role "passenger" that addPassenger gives is not looked at
    // here.
    scriptPlayerShip().removeCrewMember(a.text(0));
    return 0;
}

int hasUpgrade(E& e) {
    const HostArgs a(e, "hasUpgrade", 1);
    return a.yesNo(scriptPlayerShip().hasUpgrade(a.text(0)) != 0);
}

int giveUpgrade(E& e) {
    const HostArgs a(e, "giveUpgrade", 1);
    const std::string name = a.text(0);
    debugLog("attempting to give " + name + " upgrade from LUA");
    // givePlayerUpgrade is not handed a ship, so this call, whose result is dropped, is the one
    // place where the function goes through scriptPlayerShip like its neighbours. removeUpgrade
    // does the same.
    scriptPlayerShip();
    givePlayerUpgrade(name, 1);
    return 0;
}

int removeUpgrade(E& e) {
    const HostArgs a(e, "removeUpgrade", 1);
    scriptPlayerShip();
    removeUpgradeFromPlayer(a.text(0));
    return 0;
}

// Turns the player's ship into another kind in place: the same object is emptied, repaired and
// made over, so its money and record are not touched by the steps here. The clearing has to come
// before makeThisOfShipKind, because anything that call fits to the new ship would be lost if the
// clearing came after it.
int changeShipTo(E& e) {
    const HostArgs a(e, "changeShipTo", 1);
    playerControlled& s = scriptPlayerShip();
    const auto kind = getShipKindByName(a.text(0));  // an unknown kind ends the game
    s.clearCargo();
    s.clearUpgrades();
    s.repair();
    // This entry is emptied by name in addition to clearCargo. Using kGoodCount itself as an index
    // means that cargo must have at least kGoodCount + 1 entries.
    s.cargo[kGoodCount] = 0;
    s.currentWeapon.reset();
    s.turretWeapon.reset();
    s.missilesOnBoard.clear();
    s.makeThisOfShipKind(kind);
    s.name = generateShipRegistration(-1);
    return 0;
}

int killPlayerBlownUpByBomb(E& e) {
    HostArgs(e, "killPlayerBlownUpByBomb", 0);
    scriptPlayerShip().dieExplosion();
    reportPlayerDeath(Shooter(), 1);
    return 0;
}

// ---- The player character ----

int youHavePoss(E& e) {
    const HostArgs a(e, "youHavePoss", 1);
    const std::string item = platform::lower(a.text(0));
    const auto& poss = scriptPlayer().poss;
    // The whole name must match, apart from case: "gold ring" finds "Gold Ring", but "ring" does
    // not. removePoss compares more loosely, so a text that removes a possession need not be one
    // that finds it here.
    return a.yesNo(std::any_of(poss.begin(), poss.end(), [&](const auto& p) { return platform::lower(p) == item; }));
}

int giveYouPoss(E& e) {
    const HostArgs a(e, "giveYouPoss", 1);
    // The size is checked before the list grows, so a script that loops cannot fill it without
    // end. Duplicates are kept: an item given twice is there twice, and removePoss takes away one
    // entry per call.
    a.roomFor(scriptPlayer().poss.size(), kMaxScriptMade, "the possessions");
    scriptPlayer().poss.push_back(a.text(0));
    return 0;
}

// Removes the first entry for which `matches` holds.
template <class Match>
void removeFirstWhere(platform::TextList& list, Match matches) {
    const auto it = std::find_if(list.begin(), list.end(), matches);
    // Erasing at end() is undefined, so a list without a match is left as it is and the script
    // gets no error.
    if (it != list.end()) list.erase(it);
}

int removePoss(E& e) {
    const HostArgs a(e, "removePoss", 1);
    const std::string text = a.text(0);
    // The possession's name must lie inside the script's text, not the other way round. "the gold
    // ring" removes "Gold Ring", while "ring" alone does not. removeContact searches in the
    // opposite direction.
    removeFirstWhere(scriptPlayer().poss, [&](const std::string& p) { return containsIgnoringCase(text, p); });
    return 0;
}

int addContact(E& e) {
    const HostArgs a(e, "addContact", 2);
    a.roomFor(scriptPlayer().contacts.size(), kMaxScriptMade, "the contacts");
    scriptPlayer().addContact(a.text(0), a.text(1));
    return 0;
}

int removeContact(E& e) {
    const HostArgs a(e, "removeContact", 1);
    const std::string text = a.text(0);
    // Here part of the contact is enough: "master" removes the first contact that contains it,
    // such as "Dock Master". A short text may therefore hit an earlier contact than the one meant.
    removeFirstWhere(scriptPlayer().contacts, [&](const std::string& c) { return containsIgnoringCase(c, text); });
    return 0;
}

int clearContacts(E& e) {
    HostArgs(e, "clearContacts", 0);
    scriptPlayer().contacts.clear();
    return 0;
}

int addCriminalRecord(E& e) {
    const HostArgs a(e, "addCriminalRecord", 1);
    const std::string offence = a.text(0);
    const std::string entry = platform::upper(offence);
    // Offences are stored in capitals, so "Theft" and "THEFT" make one entry between them.
    if (!platform::contains(scriptPlayer().crim_record, entry)) scriptPlayer().crim_record.push_back(entry);
    // This does not depend on whether the record above grew: an offence already on record can
    // still bring the player onto the wanted list. The test for 0 prevents a second entry. The
    // offence is passed as the script wrote it, not in capitals.
    if (crimePutsPlayerOnBoard(offence) && wantedList.isOnTheWantedList("john tamber") == 0)
        wantedList.addPlayerEntry();
    return 0;
}

int clearCriminalRecord(E& e) {
    HostArgs(e, "clearCriminalRecord", 0);
    // Only the record is emptied. A wanted list entry made by addCriminalRecord is not removed
    // here.
    scriptPlayer().crim_record.clear();
    return 0;
}

int youHaveCriminalRecord(E& e) {
    const HostArgs a(e, "youHaveCriminalRecord", 0);
    return a.yesNo(!scriptPlayer().crim_record.empty());
}

int youTalkedTo(E& e) {
    const HostArgs a(e, "youTalkedTo", 1);
    // Part of the name is enough, so a script can ask for a surname alone. The answer stays yes
    // until another person is spoken to or clearYouTalkedTo empties the name.
    return a.yesNo(containsIgnoringCase(scriptPlayerShip().lastPersonYouSpokeTosName, a.text(0)));
}

int clearYouTalkedTo(E& e) {
    HostArgs(e, "clearYouTalkedTo", 0);
    scriptPlayerShip().lastPersonYouSpokeTosName.clear();
    return 0;
}

int talkedToPoliceStopped(E& e) {
    const HostArgs a(e, "talkedToPoliceStopped", 0);
    // Unlike youTalkedTo, this compares the whole name, so a longer name that merely contains
    // these words does not count.
    return a.yesNo(platform::lower(scriptPlayerShip().lastPersonYouSpokeTosName) == "officer orse");
}

int giveDataDisc(E& e) {
    const HostArgs a(e, "giveDataDisc", 1);
    const std::string disc = a.text(0);
    // Leaving before the picture and the message means that a script may give the same disc again
    // and the player notices nothing.
    if (platform::contains(scriptPlayerShip().record.ownedDataDiscs, disc)) return 0;
    notifyImage(youInfoImage, 2500);
    scriptPlayerShip().record.ownedDataDiscs.push_back(disc);
    postInformation("A new data disc has been added to your catalogue.", 0, 0);
    return 0;
}

// ---- Story state, people and files ----

int getStoryVar(E& e) {
    const HostArgs a(e, "getStoryVar", 1);
    const int32_t* value = storyVar(a.integer(0));
    // An index out of range reads as 0 without an error, so the script cannot tell it from a
    // variable that holds 0. In Lua the number 0 counts as true, so a script has to compare the
    // value and not just test it.
    return a.returns(value ? *value : 0);
}

int setStoryVar(E& e) {
    const HostArgs a(e, "setStoryVar", 2);
    const int32_t index = a.integer(0), value = a.integer(1);
    int32_t* slot = storyVar(index);
    // A write outside the range is logged and dropped, and the script carries on as if it had
    // worked. The log is the only trace of a wrong index.
    if (!slot) {
        debugLog("story Var " + platform::intToText(index) + " is out of bounds.");
        return 0;
    }
    *slot = value;
    debugLog("************ >>>>>>>>>> STORYVAR[" + platform::intToText(index) + "] = " + platform::intToText(value));
    return 0;
}

int setPoliceOfficerActive(E& e) {
    HostArgs(e, "setPoliceOfficerActive", 0);
    // This is the slot scripts reach as story variable 1, so getStoryVar(1) sees the change and
    // setStoryVar(1, 0) undoes it. setTaoistPasswordActive uses variable 2 in the same way, so
    // neither number is free for other story use.
    storyVars[1] = 1;
    return 0;
}

int setTaoistPasswordActive(E& e) {
    HostArgs(e, "setTaoistPasswordActive", 0);
    storyVars[2] = 1;
    return 0;
}

int isSpecialPerson(E& e) {
    const HostArgs a(e, "isSpecialPerson", 1);
    const std::string name = platform::lower(a.text(0));
    // The station is held weakly, and lock() gives null when there is none or it is gone. The
    // shared pointer keeps the station alive while the list is searched.
    const auto nearest = scriptPlayerShip().nearestStation.lock();
    const std::string stationName = nearest ? platform::lower(nearest->name) : "";
    const auto& people = missionAddPeople;
    return a.yesNo(std::any_of(people.begin(), people.end(), [&](const addPersonProtocol1& p) {
        // Name and station must both match in full, apart from case. Testing `nearest` matters
        // because stationName is then empty and would otherwise equal the empty station name of a
        // person who has none.
        return platform::lower(p.name) == name && nearest && platform::lower(p.statName) == stationName;
    }));
}

int getMissionAnswer(E& e) { return HostArgs(e, "getMissionAnswer", 0).returns(overlord->getMissionAnswer(1)); }

int setMissionAnswer(E& e) {
    const HostArgs a(e, "setMissionAnswer", 1);
    overlord->setMissionAnswer(a.integer(0));
    return 0;
}

int addPersonToStation(E& e) {
    const HostArgs a(e, "addPersonToStation", 3);
    a.roomFor(missionAddPeople.size(), kMaxScriptMade, "the story people");
    // The arguments are worked out before the call is made, so a conversation path that is refused
    // throws first and no person is added.
    overlord->addPersonProtocol(a.text(0), findStationByName(a.text(1)),
                                scriptDataFile(a.text(2), "conversation file ", Need::InsideOnly), "");
    return 0;
}

int removePersonFromStation(E& e) {
    const HostArgs a(e, "removePersonFromStation", 2);
    overlord->removeAddPersonProtocol(a.text(0), a.text(1));
    return 0;
}

int setPersonLocation(E& e) {
    const HostArgs a(e, "setPersonLocation", 2);
    // The station goes on as plain text here, while addPersonToStation looks it up with
    // findStationByName first.
    overlord->setPersonProtocolLocation(a.text(0), a.text(1));
    return 0;
}

int setPersonScriptFile(E& e) {
    const HostArgs a(e, "setPersonScriptFile", 2);
    // A refused path throws before the call, so the person keeps the conversation they had.
    overlord->setPersonProtocolScript(a.text(0), scriptDataFile(a.text(1), "conversation file ", Need::InsideOnly));
    return 0;
}

int startCutScene(E& e) {
    const HostArgs a(e, "startCutScene", 2);
    // The program plays the scene here, and the script goes on once it has ended. A scene file that is missing
    // plays as an empty scene, as a missing section is an empty one; a path that leads outside the data folder is
    // refused.
    const std::string path = a.text(0);
    std::string file;
    // The missing file is dealt with first, leaving `file` empty. What reaches scriptDataFile is
    // then a path it can either resolve or refuse with a script error.
    if (missingDataFile(path)) debugLog("cut scene " + path + " is missing: the scene plays empty");
    else file = scriptDataFile(path, "scene file ", Need::InsideOnly);
    gameRequests.runScene(RequestKind::PlayCutScene, file, a.text(1));
    return 0;
}

int releaseNewsStory(E& e) {
    const HostArgs a(e, "releaseNewsStory", 1);
    const std::string file = scriptDataFile(a.text(0), "file ", Need::NonEmpty);
    const auto story = newsArticle::Create(file);
    // A second way to fail, apart from the lookup above: the file is there and not empty, but no
    // article could be made from it. It is a script error too, so the game goes on.
    if (!story) throw std::runtime_error("Cannot read file " + file + ".");
    addSomeNews(story, 1);
    return 0;
}

int startConversation(E& e) {
    const HostArgs a(e, "startConversation", 2);
    const std::string name = a.text(0);
    const auto person = findStationPerson(name);
    // The person is used below without another check, which relies on runtimeError not returning.
    // A refused conversation path on the next statement is milder: it only fails the script call.
    if (!person) platform::runtimeError("Cannot find person " + name);
    topic::Create(scriptDataFile(a.text(1), "conversation file ", Need::InsideOnly), nullptr, person, "none", 0, -1,
                  0);
    return 0;
}

int runFile(E& e) {
    const HostArgs a(e, "runFile", 2);
    const std::string path = a.text(0);
    const auto file = foundDataFile(path, Need::NonEmpty);
    // As in startConversation, the code below depends on this call not returning, since it
    // dereferences `file`.
    if (!file) platform::runtimeError("Cannot find file " + path + ".");
    // runLuaFile runs the file in a fresh engine and then calls its main with this argument, so
    // main must compare it with lower-case words. Lua globals are not shared with the calling
    // script, and an error inside the file or its main does not come back to it. Files that run
    // each other too deeply do fail this call, because runLuaFile throws for that.
    runLuaFile(*file, platform::lower(a.text(1)));
    return 0;
}

// ---- Countdown timers ----

int createTimer(E& e) {
    const HostArgs a(e, "createTimer", 3);
    a.roomFor(gameTimer::timers.size(), kMaxScriptMade, "the timers");
    const std::string name = a.text(0), description = a.text(1), countdown = a.text(2);
    debugLog("Creating timer with name: " + name + ", desc: " + description + ", time: " + countdown);
    // The timer is made with 0 and gets its real time from the countdown text on the next line.
    // That has to happen before start(), or it would start from 0.
    const auto timer = gameTimer::Create(name, description, 0);
    timer->setCountDownFromString(countdown);
    timer->start();
    timer->update();
    return 0;
}

// The timer the script names; none when there is no such timer.
std::shared_ptr<gameTimer> namedTimer(const HostArgs& a) { return gameTimer::getTimerFromName(a.text(0)); }

int pauseTimer(E& e) {
    if (const auto timer = namedTimer(HostArgs(e, "pauseTimer", 1))) timer->pause();
    return 0;
}

int resumeTimer(E& e) {
    if (const auto timer = namedTimer(HostArgs(e, "resumeTimer", 1))) timer->unpause();
    return 0;
}

int destroyTimer(E& e) {
    // The shared pointer held here keeps the timer alive until removeTimer returns, even if that
    // call drops the last other reference. A name without a timer is passed over without an error,
    // as in pauseTimer and resumeTimer.
    if (const auto timer = namedTimer(HostArgs(e, "destroyTimer", 1))) timer->removeTimer();
    return 0;
}

int timerFinished(E& e) {
    const HostArgs a(e, "timerFinished", 1);
    const auto timer = namedTimer(a);
    // A name without a timer counts as finished, so a script that waits for the end is not left
    // waiting for a timer that does not exist. The null test must stay first, since the second
    // half uses the pointer.
    return a.yesNo(!timer || timer->isFinished() != 0);
}

int updateTimerDescription(E& e) {
    const HostArgs a(e, "updateTimerDescription", 2);
    // The text is written straight into the field, so the change to capitals has to be made here.
    if (const auto timer = namedTimer(a)) timer->desc = platform::upper(a.text(1));
    return 0;
}

// ---- Missions ----

int canGivePlayerMissionFn(E& e) {
    // The Fn ending keeps this host function apart from the game function it calls. Scripts use
    // the name without it, as given in kPlayerFunctions.
    const HostArgs a(e, "canGivePlayerMission", 1);
    return a.returns(canGivePlayerMission(a.text(0)));
}

int givePlayerMissionFn(E& e) {
    const HostArgs a(e, "givePlayerMission", 1);
    givePlayerMission(a.text(0));
    return 0;
}

int removePlayerMissionFn(E& e) {
    const HostArgs a(e, "removePlayerMission", 1);
    removePlayerMission(a.text(0));
    return 0;
}

int countPlayerMissions(E& e) {
    // This counts entries, so an empty slot would be included, although activeMissionFileHolds
    // passes over such slots.
    return HostArgs(e, "countPlayerMissions", 0).returns(static_cast<double>(playerMissions.size()));
}

// 1 when an active mission's file name holds the word.
bool activeMissionFileHolds(const std::string& word) {
    // A slot may be null and is tested before its file name is read. The word may stand anywhere
    // in the stored name, so renaming a mission file can change what haveJunkMission and
    // stillHavePhotoMission answer.
    for (size_t i = 0; i < playerMissions.size(); ++i)
        if (playerMissions[i] && containsIgnoringCase(playerMissions[i]->filename, word)) return true;
    return false;
}

int haveJunkMission(E& e) { return HostArgs(e, "haveJunkMission", 0).yesNo(activeMissionFileHolds("junk")); }

int stillHavePhotoMission(E& e) {
    return HostArgs(e, "stillHavePhotoMission", 0).yesNo(activeMissionFileHolds("photo"));
}

int missionHasFinishedFn(E& e) {
    const HostArgs a(e, "missionHasFinished", 1);
    return a.returns(missionHasFinished(a.text(0)));
}

// ---- Messages and remarks ----

int info(E& e) {
    const HostArgs a(e, "info", 1);
    a.roomFor(informationList.size(), kMaxScriptMade, "the information lines");
    postInformation(a.text(0), 0, 0);
    return 0;
}

int info2(E& e) {
    const HostArgs a(e, "info2", 1);
    // Unlike info, which posts a line, this puts up a question with "ok" as its one answer. The
    // answer is not passed back to the script.
    askQuestion(a.text(0), {"ok"}, 1, 0);
    return 0;
}

int getGenericThanksQuote(E& e) {
    const HostArgs a(e, "getGenericThanksQuote", 1);
    // The amount is kept beside its money text because one of the quotes uses the bare number.
    const int32_t amount = a.integer(0);
    const std::string money = formatMoney(amount);
    const std::array<std::string, 15> quotes{
        "Hey! Thanks a lot!",
        "Thank you very much. Bless you.",
        "I will pray for you. You have succeeded well. And deserve the " + money + ".",
        "Perhaps " + money + " is not enough. You have done well. thanks.",
        "I am grateful to you.",
        "Well done. you are very good at what you do.",
        "That's " + money + " well spent.",
        "I thank you. I will recommend you to my friends.",
        "God, if he exists, bless you.",
        "My friend, my friend. I am indebited to you.",
        "I do not know what to say. Perhaps " + platform::intToText(amount) + " thank you's?",
        "It is rare to find someone who acts as you have. well done.",
        "Thanks.",
        "Many compliments. Thank you!",
        "Cheers, mate."};
    // The draw runs from 1 to 15 and the index from 0 to 14: a 1 gives the first quote, a 15 the
    // last. When a quote is added or removed, the array size and this upper bound must change
    // together.
    return a.returns(quotes[static_cast<size_t>(platform::Rand(1, 15) - 1)]);
}

int getGenericDisappointmentQuote(E& e) {
    const HostArgs a(e, "getGenericDisappointmentQuote", 1);
    const std::string money = formatMoney(a.integer(0));
    const std::array<std::string, 30> quotes{
        "Thanks for nothing. you were no help.",
        "I'm never hiring you again.",
        "you really let me down. there won't be a next time.",
        "Now I have to get someone else to handle this.",
        "I'm disappointed. Very disappointed.",
        "I hope you never contact me again. I'll have to get someone else to do this now.",
        "Great, now I have to get someone else to do this.",
        "Thanks for nothing.",
        "Well, you won't be getting my " + money + ".",
        "You just lost yourself some money... " + money + " to be exact.",
        "I hope for your sake you don't fail all your missions.",
        "May I suggest you think before taking jobs. You just lost some money and respect.",
        "Brilliant! You failed me.",
        "What a failure. A timewaster too.",
        "What a waste of time you are. Thanks for nothing.",
        "Timewasting is not a good thing these days. I'm a wanted man.",
        "You have made an enemy today. I really needed this doing but you failed me.",
        "Dear dear. I trusted you'd get this done and you failed me.",
        "No skin off my back, I'll just get someone else to do it.",
        "Nevermind, I'll just get someone else to do this for me.",
        "I'll be getting this done whether you help or not.",
        "Thanks for your lack of help.",
        "I should report you for failing but unfortunately there isn't any to help people like me.",
        "I hope you realise you've really put me in an uncomfortable situation.",
        "I hear you're supposed to be reliable. I was misinformed.",
        "My friend will hear of this. You won't be asked again by me.",
        money + " was a lot of money to offer. I don't have it. I'm kida glad you failed.",
        "You won't be seeing any of that " + money + ".",
        "That's " + money + " less for you, my friend.",
        "Thanks for nothing. You're a time waster, my friend."};
    // As with the thanks, the bound of 30 must equal the array size: a 30 gives index 29, the last
    // quote.
    return a.returns(quotes[static_cast<size_t>(platform::Rand(1, 30) - 1)]);
}

int LUAworking(E& e) {
    HostArgs(e, "LUAworking", 0);
    // Nothing is drawn here. On about half of the calls the drawing settings go back to white,
    // normal scale, full opacity and no rotation, and they stay so for whatever is drawn next. The
    // other calls change no setting but still use up a random number.
    if (platform::Rand(1, 2) == 1) {
        platform::setColor(255, 255, 255);
        platform::setScale(1, 1);
        platform::setAlpha(1);
        platform::setRotation(0);
    }
    return 0;
}

// The text on the left is the global name the script calls, and the function beside it is what
// runs. A function written above stays out of a script's reach until it has a row here, and
// renaming a text breaks the scripts that use it.
constexpr HostFunctionEntry kPlayerFunctions[] = {
    {"getMoney", getMoney},
    {"givePlayerMoney", givePlayerMoney},
    {"takePlayerMoney", takePlayerMoney},
    {"getKills", getKills},
    {"getExperience", getExperience},
    {"getPlayerRep", getPlayerRep},
    {"timesDocked", timesDocked},
    {"cluesFound", cluesFound},
    {"addOneToCluesFound", addOneToCluesFound},
    {"changeFuel", changeFuel},
    {"setShipFuel", setShipFuel},
    {"setShipHull", setShipHull},
    {"giveCargo", giveCargo},
    {"getCargoFree", getCargoFree},
    {"getFreeCabins", getFreeCabins},
    {"getMaxCrew", getMaxCrew},
    {"countCrew", countCrew},
    {"addCrew", addCrew},
    {"addPassenger", addPassenger},
    {"removePassenger", removePassenger},
    {"hasUpgrade", hasUpgrade},
    {"giveUpgrade", giveUpgrade},
    {"removeUpgrade", removeUpgrade},
    {"changeShipTo", changeShipTo},
    {"killPlayerBlownUpByBomb", killPlayerBlownUpByBomb},
    {"youHavePoss", youHavePoss},
    {"giveYouPoss", giveYouPoss},
    {"removePoss", removePoss},
    {"addContact", addContact},
    {"removeContact", removeContact},
    {"clearContacts", clearContacts},
    {"addCriminalRecord", addCriminalRecord},
    {"clearCriminalRecord", clearCriminalRecord},
    {"youHaveCriminalRecord", youHaveCriminalRecord},
    {"youTalkedTo", youTalkedTo},
    {"clearYouTalkedTo", clearYouTalkedTo},
    {"talkedToPoliceStopped", talkedToPoliceStopped},
    {"giveDataDisc", giveDataDisc},
    {"getStoryVar", getStoryVar},
    {"setStoryVar", setStoryVar},
    {"setPoliceOfficerActive", setPoliceOfficerActive},
    {"setTaoistPasswordActive", setTaoistPasswordActive},
    {"isSpecialPerson", isSpecialPerson},
    {"getMissionAnswer", getMissionAnswer},
    {"setMissionAnswer", setMissionAnswer},
    {"addPersonToStation", addPersonToStation},
    {"removePersonFromStation", removePersonFromStation},
    {"setPersonLocation", setPersonLocation},
    {"setPersonScriptFile", setPersonScriptFile},
    {"startCutScene", startCutScene},
    {"releaseNewsStory", releaseNewsStory},
    {"startConversation", startConversation},
    {"runFile", runFile},
    {"createTimer", createTimer},
    {"pauseTimer", pauseTimer},
    {"resumeTimer", resumeTimer},
    {"destroyTimer", destroyTimer},
    {"timerFinished", timerFinished},
    {"updateTimerDescription", updateTimerDescription},
    {"canGivePlayerMission", canGivePlayerMissionFn},
    {"givePlayerMission", givePlayerMissionFn},
    {"removePlayerMission", removePlayerMissionFn},
    {"countPlayerMissions", countPlayerMissions},
    {"haveJunkMission", haveJunkMission},
    {"stillHavePhotoMission", stillHavePhotoMission},
    {"missionHasFinished", missionHasFinishedFn},
    {"info", info},
    {"info2", info2},
    {"getGenericThanksQuote", getGenericThanksQuote},
    {"getGenericDisappointmentQuote", getGenericDisappointmentQuote},
    {"LUAworking", LUAworking},
};

}  // namespace

// The engine must be started first, as AddFunction does nothing on one that is not. Reset builds a
// new Lua state without these globals, so they have to be registered again after it. Each closure
// keeps the engine's address, so the engine must stay where it is while its state lives. A name
// registered twice ends up with the later function.
void registerPlayerFunctions(TLuaScriptEngine& engine) {
    for (const auto& entry : kPlayerFunctions) engine.AddFunction(entry.function, entry.name);
}

}  // namespace game
