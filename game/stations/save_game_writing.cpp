// Writing the running game to a save file: what of the game a save keeps, gathered into the file's records.
#include "game/stations/save_game_writing.h"

#include <algorithm>
#include <ctime>

#include "game/base/diagnostics.h"
#include "game/base/galactic_time.h"
#include "game/base/save_game_file.h"
#include "game/base/saved_game_values.h"
#include "game/base/session.h"
#include "game/base/text_helpers.h"
#include "game/ships/person.h"
#include "game/ships/police.h"
#include "game/ships/player_ship.h"
#include "game/ships/recon_photographs.h"
#include "game/ships/ship_lists.h"
#include "game/ships/space_battles.h"
#include "game/ships/station.h"
#include "game/ships/upgrades.h"
#include "game/ships/wanted_list.h"
#include "game/ships/weapons.h"
#include "game/stations/availability_grants.h"
#include "game/stations/missions.h"
#include "game/base/story_state.h"
#include "game/stations/trade_routes.h"
#include "game/universe/buoys.h"
#include "game/universe/nebulae.h"
#include "game/universe/news.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/files.h"
#include "platform/maths.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace game {

namespace {

// The local date or time in the given format. strftime returns the number of characters written,
// or 0 when the text does not fit, so a format that is too long gives an empty string, not a cut
// one.
std::string clockText(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[kLongestSavedRealClock + 1];
    return std::string(text, std::strftime(text, sizeof text, format, &local));
}

// Cuts the fraction and keeps the low eight bits: 99.7 is stored as 99, but 300 would become 44,
// so only values from 0 to 255 survive a save. The step through int32_t matters because converting
// an out-of-range float straight to a byte is undefined.
uint8_t lowByte(float value) { return static_cast<uint8_t>(static_cast<int32_t>(value) & 0xFF); }

// An empty mount is written as the given placeholder text, so the field in the file is not left
// blank.
std::string weaponName(const std::shared_ptr<weapon>& w, const char* none) { return w ? w->name : none; }

// A list stored with a one-byte count keeps its newest (last) entries, as many as the count can say: a longer
// list never stops a save.
platform::TextList newestOfByteCount(const platform::TextList& list) {
    // Copies from the end backwards by the count kept: a list one entry over the limit loses its
    // first entry, and a shorter list is copied whole.
    const size_t kept = std::min(list.size(), kMaxSavedByteListLength);
    return {list.end() - static_cast<std::ptrdiff_t>(kept), list.end()};
}

// A line of the criminal record that a save must keep: one that puts the player on the wanted board, or the
// officer-kill rung, which the police climb where it was first written, near the oldest lines.
bool recordLineMustStay(const std::string& entry) { return crimePutsPlayerOnBoard(entry) || isOfficerKillRung(entry); }

// The criminal record as its one-byte count can hold it: a longer record (each unpaid docking fee and each
// dumping near a station adds a line) keeps every line that must stay and, in the room left, its newest other
// lines, all in record order.
platform::TextList recordLinesForSaving(const platform::TextList& record) {
    if (record.size() <= kMaxSavedByteListLength) return record;
    // Splits the room in two. If the limit were 5 and a record of 7 lines had 2 that must stay,
    // `staying` would be 2 and `others` 3: the newest three of the five other lines are kept and
    // the two oldest dropped.
    const auto mustStay = static_cast<size_t>(std::count_if(record.begin(), record.end(), recordLineMustStay));
    // When the lines that must stay alone exceed the limit, they take all the room and the oldest
    // of them are dropped.
    size_t staying = std::min(mustStay, kMaxSavedByteListLength);
    size_t others = kMaxSavedByteListLength - staying;
    std::vector<bool> kept(record.size());
    // Goes from the newest line to the oldest, so that the room runs out on old lines. The index
    // is unsigned, so it is tested before it is lowered; a plain i >= 0 would never end the loop.
    for (size_t i = record.size(); i-- > 0;) {
        // A reference, so that lowering `room` uses up the count of the line's own group.
        size_t& room = recordLineMustStay(record[i]) ? staying : others;
        if (room == 0) continue;
        kept[i] = true;
        --room;
    }
    // The lines were marked from the back; this second pass runs forwards to put them out in their
    // old order.
    platform::TextList lines;
    for (size_t i = 0; i < record.size(); ++i)
        if (kept[i]) lines.push_back(record[i]);
    return lines;
}

// A criminal record entry "crime$fine$...": commas in its fine field would break the record's readers.
std::string recordEntryForSaving(const std::string& entry) {
    // Only a comma in the fine field triggers the change, but then the whole entry loses its
    // commas: "THEFT$1,500$X" becomes "THEFT$1500$X", while "THEFT, ARSON$200$X" stays as it is.
    if (getStringField(entry, "$", 1).find(',') == std::string::npos) return entry;
    return platform::replace(entry, ",", "");
}

// Later headlines equal to an earlier one, ignoring case, leave the list.
void removeRepeatedHeadlines(std::vector<std::string>& headlines) {
    // The first spelling and the order stay: "War", "Peace", "WAR" becomes "War", "Peace".
    std::vector<std::string> kept;
    for (const auto& headline : headlines) {
        bool seen = false;
        for (const auto& earlier : kept) seen = seen || equalsIgnoreCase(earlier, headline);
        if (!seen) kept.push_back(headline);
    }
    headlines = std::move(kept);
}

// The player's record as a saved game holds it.
void gatherRecord(const PlayerRecord& r, SaveGameData& d) {
    d.header.plotPoint = r.plotPoint;
    d.cluesFound = r.cluesFound;
    // The counters are stored by position, not by name, so their order here must match what the
    // reader of the file expects.
    d.playerCounters = {r.bulletsFired, r.missilesFired, r.bulletsHit, r.missilesHit,
                        r.WarpedTimes,  r.minedFor,      r.dockedTimes};
    d.dataDiscs = newestOfByteCount(r.ownedDataDiscs);
    d.missionCounters = {r.missionsAccepted, r.missionsCompleted, r.missionsCancelled};
    d.moneyHistory = r.moneyHistory;
}

// Copies the running game into plain records before any file is touched. It uses the universe
// unchecked, so writeSaveGame must have tested it first.
SaveGameData gatherSaveGame(const playerControlled& ship, const man& player) {
    SaveGameData d;
    gatherRecord(ship.record, d);
    SaveGameHeader& h = d.header;
    h.money = ship.money;
    h.kindAndExperience = ship.shipLoaderName + ", " + platform::intToText(ship.getExperience());
    h.date = platform::intToText(galacticTime->galactic_day) + "," + platform::intToText(galacticTime->galactic_month) +
             "," + platform::intToText(galacticTime->galactic_year);
    h.time = galacticTime->getTime(0);
    h.realDate = clockText("%d %b %Y");
    h.realTime = clockText("%H:%M:%S");
    h.globalX = static_cast<int64_t>(globalX);
    h.globalY = static_cast<int64_t>(globalY);
    // A load looks this station up by name, and the ship kind below as well, and refuses the file
    // when either is unknown.
    h.dockedAt = ship.stationDockedName;
    h.shipName = ship.name;
    h.shipKind = ship.shipLoaderName;
    h.fuel = static_cast<int32_t>(ship.fuel);
    h.shield = lowByte(ship.shield);
    h.hull = lowByte(ship.hull);

    d.upgrades = ship.upgrades;
    d.frontWeapon = weaponName(ship.currentWeapon, "NO WEAPON");
    d.turretWeapon = weaponName(ship.turretWeapon, "NO TURRET");
    // Taken in the order on board, so when there are more than the count can hold, the missiles at
    // the front of the racks are the ones left out.
    for (const auto& missile : ship.missilesOnBoard) d.missiles.push_back(missile->name);
    d.missiles = newestOfByteCount(d.missiles);
    // The size of the file's record sets how many are copied; the ship's cargo must hold at least
    // that many entries.
    std::copy_n(ship.cargo.begin(), d.cargo.size(), d.cargo.begin());
    // The file has its own order of departments: slot i holds the status of the department that
    // kSavedDepartments names at i.
    for (size_t i = 0; i < kSavedDepartments.size(); ++i)
        d.departments[i] = ship.systemStatus[static_cast<size_t>(kSavedDepartments[i])];
    d.crew = {ship.crew_captain, ship.crew_navigator, ship.crew_engineer, ship.crew_tactical, ship.crew_pilot};

    // Stock and system flags are filled in one pass, so entry i of both lists belongs to the same
    // system. The stock carries no name and can be matched by position only. A load also checks
    // the file against the number of systems.
    for (const auto& s : universe->systems) {
        auto& goods = d.stock.emplace_back();
        for (size_t i = 0; i < goods.size(); ++i) goods[i] = {s->stock_BaseAvail[i], s->stock_BaseCost[i]};
        d.systems.push_back({s->name, static_cast<uint8_t>(s->visible), static_cast<uint8_t>(s->destroyed)});
    }
    // A route is kept only while both its stations still exist, since the file knows them by name
    // alone.
    for (const auto& route : tradeRoutes) {
        const auto from = route->fromStation.lock();
        const auto to = route->toStation.lock();
        if (from && to) d.tradeRoutes.push_back({from->name, to->name, route->carryingIndex, route->life, route->profit});
    }

    d.captainName = captainName;
    d.gender = static_cast<uint8_t>(player.gender);
    d.age = static_cast<uint8_t>(player.age);
    d.kills = player.kills;
    d.lootedDerelicts = player.lootedDerelicts;
    d.reliable = player.reliable;
    d.possessions = player.poss;
    // Lines are chosen on their full text first and lose their commas afterwards, so the cleaning
    // cannot change which lines are recognised as having to stay.
    for (const auto& entry : recordLinesForSaving(player.crim_record))
        d.criminalRecord.push_back(recordEntryForSaving(entry));
    d.contacts = player.contacts;
    d.contactsCompleted = player.successfullyCompletedMissions;
    d.contactsFailed = player.failedMissions;

    for (const auto& p : missionAddPeople) d.storyPeople.push_back({p.name, p.statName, p.script, p.preImage});
    d.plotMain = storyVars[kStoryStage];
    std::copy_n(storyVars.begin(), d.storyVars.size(), d.storyVars.begin());

    // This shortens the running game's own list and not just the saved copy.
    removeRepeatedHeadlines(readNews);
    d.readNews = readNews;
    // Of the current news only the last article is saved; without news the list stays empty.
    if (!currentNews.empty()) {
        const newsArticle& latest = *currentNews.back();
        d.articles.push_back({latest.subject, latest.date, latest.writtenBy, latest.data});
    }

    d.dockedYet = dockedYet;
    d.timesEverDocked = static_cast<uint8_t>(timesEverDocked & 0xFF);
    for (const auto& photo : photos) d.photographs.push_back(photo->toSaved());
    d.missionsAccepted = player.recentlyAcceptedMissions;
    // The same two lists were stored above as the completed and failed contacts; the file's
    // records hold them in both places.
    d.missionsSucceeded = player.successfullyCompletedMissions;
    d.missionsFailed = player.failedMissions;

    for (const auto& definition : upgradeList)
        d.upgradesOnSale.emplace_back(definition->name, static_cast<uint8_t>(definition->avail));
    for (const auto& grant : upgradeAvailabilityList) d.upgradeGrants.emplace_back(grant.upgradeName, grant.system);
    // Has to walk the same list whose length readCheckedSaveGame hands to the reader, or the
    // number of stations would not match on loading.
    for (const auto& st : shipsOfClass<station>(specialShips2))
        d.stations.push_back({st->name, 0, static_cast<uint8_t>(st->destroyed)});
    d.wanted = wantedList.wanted;
    // Unlike a trade route, a battle whose system is gone is still written, with an empty system
    // name.
    for (const auto& battle : spaceBattleList) {
        const auto at = battle->sys.lock();
        d.battles.push_back({at ? at->name : "", battle->n_police, battle->n_pirates, battle->life, battle->x,
                             battle->y});
    }
    // Flattens the grid column by column: each copy starts where the last one ended, so the first
    // cell of column 1 follows the last of column 0. The saved array must have room for all cells.
    // Without a grid it keeps its initial values.
    if (nebulaGrid) {
        auto cell = d.nebulaGrid.begin();
        for (const auto& column : nebulaGrid->grid) cell = std::copy(column.begin(), column.end(), cell);
    }
    // The bodies are of mixed types, and the cast picks out the buoys. One whose dropper no longer
    // exists counts as not dropped by the player.
    for (const auto& b : universe->bodies) {
        const auto* dropped = dynamic_cast<const buoy*>(b.get());
        if (!dropped) continue;
        const uint8_t byThePlayer = dropped->droppedBy.lock().get() == &ship ? 1 : 0;
        d.buoys.push_back({dropped->name, byThePlayer, dropped->start, dropped->maxLife, platform::toInt(dropped->x),
                           platform::toInt(dropped->y)});
    }
    return d;
}

}  // namespace

// Returns false with the cause in `reason`, which may be null, and logs it in either case.
bool writeSaveGame(const std::string& path, std::string* reason) {
    const auto refuse = [&](const std::string& why) {
        logError("Could not write the save game " + path + ": " + why);
        if (reason) *reason = why;
        return false;
    };
    if (!yourShip || !you || !universe) return refuse("there is no game to save");
    // Has to come before gatherSaveGame, which copies whatever photographs are still listed.
    clearAllPhotos();  // a save never keeps the recon photographs
    const SaveGameData data = gatherSaveGame(*yourShip, *you);
    // A path without a folder part needs no folder made.
    const std::string folder = platform::folderPart(platform::resolvePath(path));
    if (!folder.empty()) platform::createFolder(folder);
    std::string why;
    // The callback passes on whether the records were written, so a failure there also ends in
    // refuse and not in a reported success.
    if (!platform::writeFileAtomically(
            path, [&](platform::Stream& stream) { return writeSaveGameData(stream, data); }, &why))
        return refuse(why);
    debugLog("Wrote " + path + " save game. size: " + platform::intToText(platform::fileSize(path)));
    return true;
}

}  // namespace game
