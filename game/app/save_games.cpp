// Loading games: the running game replaced by a save file read whole and checked against this galaxy, and the
// load request of the frame.
#include "game/app/save_games.h"

#include "game/app/game_state.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "game/frontend/pages.h"
#include "game/frontend/loading_screen.h"
#include "game/ships/recon_photographs.h"
#include "game/ui_kit/timed_texts.h"
#include "game/frontend/tutorial.h"
#include "game/base/diagnostics.h"
#include "game/base/galactic_time.h"
#include "game/base/session.h"
#include "game/base/resources.h"
#include "game/base/save_game_file.h"
#include "game/base/music.h"
#include "game/base/screen_shake.h"
#include "game/ships/ship_lists.h"
#include "game/base/text_helpers.h"
#include "game/ships/world_update.h"
#include "game/ships/departments.h"
#include "game/ships/player_ship.h"
#include "game/ships/ship_load_queue.h"
#include "game/ships/space_battles.h"
#include "game/ships/upgrades.h"
#include "game/ships/wanted_list.h"
#include "game/ships/weapons.h"
#include "game/stations/availability_grants.h"
#include "game/stations/missions.h"
#include "game/stations/save_game_reading.h"
#include "game/universe/news.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/ships/station_lookup.h"
#include "game/stations/story_director.h"
#include "game/stations/trade_routes.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/buoys.h"
#include "game/frontend/galaxy_map.h"
#include "game/universe/nebulae.h"
#include "game/universe/particles.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/maths.h"
#include "platform/sound.h"
#include "platform/text.h"

namespace game {

namespace {

// A contact of the first plot script was once stored under a misspelt script name.
constexpr const char* kMisspeltPlotScript = "data/scripts/plot/gerihge/gerighe1.ovl";

// The running game goes whole, its player character and every ship with it.
void dropTheRunningGame() {
    for (const auto channel : warpLoopChannels) platform::soundMixer().pause(channel);
    platform::soundMixer().pause(warpChannels[0]);
    wantedList.preparePirateWantedList();
    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
    for (const auto& ship : specialShips2.snapshot())
        if (ship->partOfASpaceBattle != 0) specialShips2.remove(ship);
    resetGameState();
    currentShips.clear();
    you.reset();
    captainName.clear();
}

void makeThePlayer(const SaveGameData& d) {
    you = std::make_shared<man>();
    you->setupYou();
    you->name = "JOHN TAMBER";
    you->generate("none", 0, -1, 0);
    you->age = 0;
    you->gender = 0;
    you->job = "captain";
    you->money = d.header.money;
}

void setTheCalendar(const SaveGameHeader& h) {
    galacticTime->setDate(platform::textToInt(getStringField(h.date, ",", 0)),
                          platform::textToInt(getStringField(h.date, ",", 1)),
                          platform::textToInt(getStringField(h.date, ",", 2)));
    // A hand-edited clock is brought back onto the dial.
    galacticTime->setTime(std::clamp(platform::textToInt(getStringField(h.time, ":", 0)), 0, 23),
                          std::clamp(platform::textToInt(getStringField(h.time, ":", 1)), 0, 59), 0);
}

void placeAtStation(playerControlled& ship, const std::shared_ptr<station>& at) {
    ship.nearestStation = at;
    ship.sys = at->sys;
}

void makeTheShip(const CheckedSaveGame& save) {
    const SaveGameData& d = save.data;
    const SaveGameHeader& h = d.header;
    yourShip = smallShip::New<playerControlled>();
    playerControlled& ship = *yourShip;
    ship.makeSpecial();
    placeAtStation(ship, save.dockedAt);
    ship.positionShip(platform::toInt(save.dockedAt->x), platform::toInt(save.dockedAt->y), 1);
    ship.setupYourShip(save.kind);
    ship.generateUp();
    ship.money = you->money;
    ship.changeMoney(0, "NONE");
    ship.make_it_so = 0;
    ship.fuel = static_cast<float>(ship.fuelcells);
    ship.addCrewmember(you->name, "captain", -1);
    ship.setActive();
    globalX = ship.x;
    globalY = ship.y;
    ship.record.plotPoint = h.plotPoint;
    loadGameWorld();

    ship.docked = 0;
    ship.name = h.shipName;
    ship.fuel = static_cast<float>(h.fuel);
    ship.shield = h.shield;
    ship.hull = h.hull;
    ship.gridx = ship.gridy = 0;
    ship.money = you->money;
    if (!currentShips.contains(yourShip)) currentShips.add(yourShip);
    if (!isInSpecialShips2(yourShip.get())) addToSpecialShips2(yourShip);
    placeAtStation(ship, save.dockedAt);

    ship.clearUpgrades();
    for (const auto& upgradeName : d.upgrades)
        if (platform::lower(upgradeName).find("camera") == std::string::npos) givePlayerUpgrade(upgradeName, 1);
    if (d.frontWeapon != "NO WEAPON") ship.setMainWeaponByName(d.frontWeapon);
    if (d.turretWeapon != "NO TURRET") ship.setTurretWeaponByName(d.turretWeapon);
    ship.update();
    loadGameWorld();
    for (const auto& missileName : d.missiles)
        if (const auto missile = getWeaponByName(missileName)) ship.missilesOnBoard.add(missile);
    std::copy(d.cargo.begin(), d.cargo.end(), ship.cargo.begin());
    // A condition is 0 to 100 (one above 100 is only the passing step of an in-flight repair, whose order no
    // save keeps); a file's other values are held to that, so that no sum or price made of them overflows.
    for (size_t i = 0; i < kSavedDepartments.size(); ++i)
        ship.systemStatus[static_cast<size_t>(kSavedDepartments[i])] =
            std::clamp(d.departments[i], 0.0f, static_cast<float>(kPerfectCondition));
    for (size_t post = 0; post < d.crew.size(); ++post)
        ship.addCrewmember(d.crew[post], kSavedCrewPosts[post], d.crewValues[post]);
}

// The criminal record as the game keeps it: each entry one line. The game never writes a line break into an
// entry, but a save edited by hand may hold one; the police officer's fines talk quotes the first entry in a
// dialogue script, where a line of its own would run as a command, so each line break becomes a blank.
platform::TextList recordOnOneLineEach(platform::TextList record) {
    for (std::string& entry : record)
        std::replace_if(entry.begin(), entry.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return record;
}

platform::TextList withoutExtensions(const platform::TextList& scripts) {
    platform::TextList stripped;
    for (const auto& script : scripts) stripped.push_back(platform::stripExtension(script));
    return stripped;
}

void restoreThePlayer(const SaveGameData& d) {
    man& player = *you;
    captainName = d.captainName;
    player.name = d.captainName;
    player.job = "captain";
    player.gender = d.gender;
    player.age = d.age;
    player.kills = d.kills;
    player.lootedDerelicts = d.lootedDerelicts;
    player.reliable = d.reliable;
    player.poss = d.possessions;
    player.crim_record = recordOnOneLineEach(d.criminalRecord);
    player.contacts.clear();
    for (const auto& contact : d.contacts)
        player.contacts.push_back(contact.find(kMisspeltPlotScript) == std::string::npos
                                      ? contact
                                      : platform::replace(contact, "gerighe1", "gerihge1"));
    player.recentlyAcceptedMissions = withoutExtensions(d.missionsAccepted);
    player.successfullyCompletedMissions = withoutExtensions(d.missionsSucceeded);
    player.failedMissions = withoutExtensions(d.missionsFailed);
}

// The player's record from a saved game, but for the plot point, which the new ship takes as it is made.
void restoreRecord(const SaveGameData& d, PlayerRecord& r) {
    r.cluesFound = d.cluesFound;
    std::tie(r.bulletsFired, r.missilesFired, r.bulletsHit, r.missilesHit, r.WarpedTimes, r.minedFor,
             r.dockedTimes) = std::tie(d.playerCounters[0], d.playerCounters[1], d.playerCounters[2],
                                       d.playerCounters[3], d.playerCounters[4], d.playerCounters[5],
                                       d.playerCounters[6]);
    r.ownedDataDiscs = d.dataDiscs;
    std::tie(r.missionsAccepted, r.missionsCompleted, r.missionsCancelled) =
        std::tie(d.missionCounters[0], d.missionCounters[1], d.missionCounters[2]);
    r.moneyHistory = d.moneyHistory;
}

void restoreTheWorld(const CheckedSaveGame& save) {
    const SaveGameData& d = save.data;
    tradeRoutes.clear();
    for (const auto& r : d.tradeRoutes) {
        const auto from = universe->getSystemByName(r.fromSystem);
        const auto to = universe->getSystemByName(r.toSystem);
        if (!from || !to) continue;
        // The stored life and profit stand, whatever the loaded prices say now.
        const auto route = goodTradeRoute::create(from, to, r.good);
        route->life = r.life;
        route->profit = r.profit;
    }
    // Making a route only reads its systems' prices for a profit, which the saved one replaces; the saved
    // markets go to the system the file names at that place, like the systems' flags below.
    for (size_t i = 0; i < d.stock.size() && i < save.systems.size(); ++i) {
        system& s = *save.systems[i];
        for (size_t good = 0; good < d.stock[i].size(); ++good)
            std::tie(s.stock_BaseAvail[good], s.stock_BaseCost[good]) = d.stock[i][good];
    }
    overlord->buildImportExportList();  // the export goods are restocked and the import goods emptied

    restoreThePlayer(d);
    // The plot starts again in the loaded game, its player and ship in place; the story people the file holds
    // take the place of any its start added.
    overlord->restartPlotMissionScript();
    missionAddPeople.clear();
    for (const auto& p : d.storyPeople) {
        missionAddPeople.push_back({p.name, findStationInShipLists(p.station), p.station, p.script, p.preImage});
        checkStoryPersonFiles(missionAddPeople.back());
    }
    storyVars[kStoryStage] = d.plotMain;
    std::copy(d.storyVars.begin(), d.storyVars.end(), storyVars.begin());

    readNews = d.readNews;
    for (const auto& a : d.articles) {
        auto article = std::make_shared<newsArticle>();
        article->subject = a.subject;
        article->date = a.date;
        article->writtenBy = a.writtenBy;
        article->newsHeaderFrame = newsHeaderFrameOf(a.writtenBy);
        article->data = a.body;
        addSomeNews(article, 0);
    }

    dockedYet = d.dockedYet;
    timesEverDocked = d.timesEverDocked;
    // The camera holds kMaxPhotos; a damaged file may list more.
    for (size_t i = 0; i < std::min(d.photographs.size(), kMaxPhotos); ++i)
        photos.add(photograph::fromSaved(d.photographs[i]));

    for (const auto& [name, avail] : d.upgradesOnSale)
        if (const auto definition = findUpgradeDefinition(name)) definition->avail = avail;
    for (size_t i = 0; i < d.systems.size(); ++i) {
        save.systems[i]->visible = d.systems[i].visible;
        save.systems[i]->destroyed = d.systems[i].destroyed;
    }
    upgradeAvailabilityList.clear();
    for (const auto& [upgradeName, systemName] : d.upgradeGrants)
        upgradeAvailability::addUpgradeAvailability(upgradeName, systemName);
    for (const auto& record : d.stations)
        if (const auto st = findStationInShipLists(record.name)) st->destroyed = record.destroyed;
    restoreRecord(d, yourShip->record);
    wantedList.loadFromEntries(d.wanted);
    // A battle of an unknown system, or of a system that has one already, cannot be rebuilt and is left out.
    for (const auto& record : d.battles) {
        const auto battle = createSpaceBattle(getSystemFromName(record.system));
        if (!battle) continue;
        std::tie(battle->life, battle->x, battle->y) = std::tie(record.life, record.x, record.y);
        // Each count spawns that many ships on arrival: a damaged file could ask for billions.
        battle->n_police = std::clamp(record.police, kFewestBattleShips, kMostBattlePolice);
        battle->n_pirates = std::clamp(record.pirates, kFewestBattleShips, kMostBattlePirates);
    }
    if (nebulaGrid) {
        auto cell = d.nebulaGrid.begin();
        for (auto& column : nebulaGrid->grid) {
            std::copy_n(cell, column.size(), column.begin());
            cell += static_cast<std::ptrdiff_t>(column.size());
        }
    }
    for (const auto& record : d.buoys) {
        auto placed = std::make_shared<buoy>();
        placed->name = record.name;
        if (record.droppedByPlayer != 0) placed->droppedBy = yourShip;
        placed->startedAt(record.start);
        placed->maxLife = record.maxLife;
        placed->x = record.x;
        placed->y = record.y;
        placed->s = getClosestSystemToPoint(record.x, record.y);
        universe->addBody(placed);
    }
}

// The running game replaced by the checked save, docked at its station (processPendingLoad then docks the ship).
void putInPlace(const CheckedSaveGame& save) {
    const int32_t started = platform::millisecs();
    const SaveGameData& data = save.data;
    // The running game's missions clean up against the game they belong to, before it goes.
    stopAllMissions();
    freeTutorial();
    shipToLoadFromPipe::loadAllShipsInPipe();
    dropTheRunningGame();
    pendingLoadFile.clear();
    makeThePlayer(data);
    setTheCalendar(data.header);
    globalX = static_cast<double>(data.header.globalX);
    globalY = static_cast<double>(data.header.globalY);
    makeTheShip(save);
    restoreTheWorld(save);
    lastSaveGameFrom = saveGamePlayingFrom = data.header.dockedAt;
    yourShip->generateDown();
    yourShip->generateUp();
    debugLog("loaded save game " + save.path + " in " +
             platform::intToText(platform::wrapSub(platform::millisecs(), started)) + " ms");
    resetGalaxyMapView();
    fadeOutTexties(0);
    fadeOutHintTexties(1);
}

}  // namespace

bool readSaveGame(const std::string& path, std::string& error) {
    const auto save = readCheckedSaveGame(path, error);
    if (!save) return false;
    putInPlace(*save);
    return true;
}

void processPendingLoad() {
    if (pendingLoadFile.empty()) return;
    const std::string path = pendingLoadFile;
    // The load page read and checked the file when it was chosen; a request made otherwise reads it now.
    auto save = std::exchange(checkedPendingLoad, nullptr);
    platform::flushKeys();
    updateScreenShake(0);
    updateMusic();
    showLoadingScreen("");
    std::string error;
    if (!save || save->path != path) save = readCheckedSaveGame(path, error);
    // A refused file leaves the running game whole: a damaged save is refused with a message instead of ending
    // the program.
    if (!save) {
        pendingLoadFile.clear();
        loadQueued = 0;  // the running game goes on: its next undocking shows the launch
        reportRefusedLoad(path, error);
        return;
    }
    putInPlace(*save);
    yourShip->record.footsteps.clear();
    redockingAfterLoad = 1;
    const auto here = yourShip->sys.lock();
    for (const auto& ship : specialShips2.snapshot())
        if (ship != yourShip && ship->sys.lock() == here) shipToLoadFromPipe::setShip(ship);
    // Docked again, the station's interior runs until the player leaves.
    if (const auto at = yourShip->nearestStation.lock()) at->dock(yourShip, 0);
    for (const auto& ship : shipsOfClass<playerControlled>(currentShips)) currentShips.remove(ship);
    if (here) here->loadSystem();
    activeScreen = kNoPage;
}

}  // namespace game
