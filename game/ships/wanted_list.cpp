// The wanted-pirate board: generating, drifting, sorting and drawing its entries, and bringing its pirates into
// the systems the player enters.
#include "game/ships/registrations.h"
#include "game/ships/system_stations.h"
#include "game/ships/wanted_list.h"

#include <algorithm>
#include <array>
#include <vector>

#include "game/ui_kit/widgets.h"
#include "game/base/name_helpers.h"
#include "game/ships/ship_lists.h"
#include "game/base/text_helpers.h"
#include "game/ships/npc_plans.h"
#include "game/ships/pirate.h"
#include "game/ships/player_ship.h"
#include "game/ships/police.h"
#include "game/ships/ship_kinds.h"
#include "game/ships/ship_load_queue.h"
#include "game/ships/person.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/random_pick.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"

namespace game {

using platform::Rand;

namespace {

// Far above the 345,000 or so at which a new pirate's entry can start, which puts the player at
// the top when the board is sorted.
constexpr int32_t kPlayerBounty = 250000000;

constexpr std::array<const char*, 25> kFixedNames = {
    "VORN KESSLER",   "MAGDA ORTLE",   "SILAS GRIM",      "RUSK HALVERSON", "TAVA NIX",
    "JORO BLACKWELL", "ESK MARROW",    "PELL DRAVEN",     "KITO VANCE",     "ODRIC SLATE",
    "NELLA CROWE",    "BRAM TOLLIVER", "ZEKE ANDARRO",    "CASS VEY",       "HOLT RAMIREZ",
    "LUDO FENN",      "IRA QUELL",     "DANTE MORRICK",   "SABLE OKONJO",   "WIN TARRASK",
    "GRETA VOSS",     "OBI HALLORAN",  "MERRICK DUSK",    "TESS CALLOWAY",  "RHYS KORBEN",
};

// Field n of an entry as split at the commas: fields 1 to 4 keep the blank after their comma.
std::string splitField(const std::string& entry, int32_t n) { return getStringField(entry, ",", n); }
// The trimmed form is for comparing and rebuilding; splitField is used where the raw text goes to
// the screen or onto a ship.
std::string field(const std::string& entry, int32_t n) { return platform::trim(splitField(entry, n)); }

// Looks for the player's name anywhere in the first field, in any case, so the upper-case entry of
// addPlayerEntry and the lower-case one of freshPlayerEntry are both recognised.
bool isPlayerEntry(const std::string& entry) {
    return platform::lower(field(entry, 0)).find("john tamber") != std::string::npos;
}

// Trims each part before adding the separators, so an entry that is split and joined many times
// gathers no extra blanks.
std::string joinEntry(const std::string& name, const std::string& bounty, const std::string& kills,
                      const std::string& ship, const std::string& seen) {
    return platform::trim(name) + ", " + platform::trim(bounty) + ", " + platform::trim(kills) + ", " +
           platform::trim(ship) + ", " + platform::trim(seen);
}

std::string playerSystemName() {
    const auto here = yourShip ? yourShip->sys.lock() : nullptr;
    return here ? here->name : "";
}

std::string freshPlayerEntry() {
    return joinEntry("john tamber", platform::intToText(kPlayerBounty), platform::intToText(you ? you->kills : 0),
                     yourShip ? yourShip->name : "", playerSystemName());
}

// The danger level goes into the kills field. Fields are found by counting commas, so a comma
// inside a name would shift all that follow it.
std::string newEntry(const pirateWantedList& board) {
    int32_t bounty = 0, danger = 0;
    board.getRandomDangerLevel(bounty, danger);
    return board.getPirateName() + ", " + platform::intToText(bounty) + ", " + platform::intToText(danger) + ", " +
           generateShipRegistration(-1) + ", " + board.getLastSeenSystem();
}

// One entry drifted: a random value of a pirate's entry, or the player's entry brought up to date.
std::string drifted(const pirateWantedList& board, const std::string& entry) {
    // All five fields are read first and joined again at the end, so whatever the drift does not
    // touch is carried over. A "$" before the bounty is lost on the way, which wantedNumber allows
    // for.
    const std::string name = field(entry, 0);
    int32_t bounty = wantedNumber(entry, 1), kills = wantedNumber(entry, 2);
    std::string ship = field(entry, 3), seen = field(entry, 4);
    if (isPlayerEntry(entry)) {
        kills = you ? you->kills : 0;
        seen = playerSystemName();
        ship = yourShip ? yourShip->name : "";
        bounty = kPlayerBounty;
    } else {
        // Each case has 1 chance in 4. The last one changes the registration only 1 time in 10, so
        // 9 drifts in 40 leave the entry as it was. Bounty and kills can only rise here.
        switch (Rand(1, 4)) {
            case 1: bounty += Rand(100, 2400); break;
            case 2: kills += Rand(1, 4); break;
            case 3: seen = board.getLastSeenSystem(); break;
            default:
                if (Rand(1, 10) == 1) ship = generateShipRegistration(-1);
                break;
        }
    }
    return joinEntry(name, platform::intToText(bounty), platform::intToText(kills), ship, seen);
}

void sendPoliceAfter(const std::shared_ptr<pirate>& raider, const std::shared_ptr<system>& in) {
    const auto stations = compileStationsHere(*in, 1);
    if (stations.empty()) return;
    // The draw is made once, as the loop starts, so one or two officers come, each from a station
    // picked anew.
    for (int32_t i = Rand(1, 2); i > 0; --i) {
        auto officer = smallShip::New<police>();
        officer->createAt(nullptr, in, getShipKindByName("police viper"), 1);
        const auto& from = pickRandomEntry(stations);
        // Places the officer at distance d from the station in direction a: 90 degrees and 200
        // give an offset of 0, 200. The heading a - 180 is the direction opposite to that offset.
        const int32_t a = Rand(1, 360), d = Rand(130, 1200);
        officer->positionShip(static_cast<int32_t>(from->x + platform::cosDeg(a) * d),
                              static_cast<int32_t>(from->y + platform::sinDeg(a) * d), 1);
        officer->angle = static_cast<float>(a - 180);
        officer->setActive();
        // Must come before orderAttack, or it would clear away the order just given.
        officer->clearAllTasks();
        orderAttack(*officer, raider);
        shipToLoadFromPipe::setShip(officer);
    }
}

}  // namespace

bool crimePutsPlayerOnBoard(std::string_view crime) {
    return platform::lower(crime).find("dead/alive") != std::string::npos;
}

// Takes the "$" out before reading the number, so " $5000" and "5000" both give 5000. Sorting,
// drawing and drifting all read the numbers through here.
int32_t wantedNumber(const std::string& entry, int32_t n) {
    return platform::textToInt(platform::replace(field(entry, n), "$", ""));
}

// The names already on the board are not consulted, so two entries can carry the same name.
std::string pirateWantedList::getPirateName() const {
    if (Rand(1, 30) == 1) return pickRandomEntry(kFixedNames);
    return randomPersonName(1);
}

std::string pirateWantedList::getLastSeenSystem() const {
    if (!universe) return "";
    // The limit of 0.6 lies below the 0.61 tested in loadSystemAndThinkAboutIt, so a system picked
    // here passes there too unless it has changed since. With no such system the field stays
    // empty.
    const auto seen = pickRandomWhere(universe->systems,
                                      [](const system& s) { return s.technology < 0.6f && s.destroyed == 0; });
    return seen ? seen->name : "";
}

// In the usual case r cancels out of the danger, leaving the second draw times 50 / 345444. With r
// = 0.5 and a draw of 100000 the bounty is 50000 and the danger 14.
void pirateWantedList::getRandomDangerLevel(int32_t& bounty, int32_t& danger) const {
    const auto r = static_cast<float>(platform::Rnd(0.3411, 0.999));
    bounty = static_cast<int32_t>(r * static_cast<float>(Rand(12009, 345444)));
    // Here the bounty no longer comes from r, so r does not cancel below: r = 0.4 with a new
    // bounty of 2300 gives 0.83, cut to a danger of 0.
    if (bounty < 5000) bounty = Rand(2300, 5600);
    danger = static_cast<int32_t>(50.0f / (r * 345444.0f) * static_cast<float>(bounty));
}

// Compares the whole name in any case but trims neither side, so a caller must pass it without
// blanks around it.
int32_t pirateWantedList::isOnTheWantedList(const std::string& name) const {
    const std::string wantedName = platform::lower(name);
    for (const auto& entry : wanted)
        if (platform::lower(getStringField(entry, ",", 0)) == wantedName) return 1;
    return 0;
}

// Trims both sides, removes only the first match and passes over the player's entry, so the player
// cannot be struck off this way.
void pirateWantedList::removePossiblePirate(const std::string& captain) {
    const std::string name = platform::lower(platform::trim(captain));
    const auto found = std::find_if(wanted.begin(), wanted.end(), [&](const std::string& entry) {
        return !isPlayerEntry(entry) && platform::lower(field(entry, 0)) == name;
    });
    if (found != wanted.end()) wanted.erase(found);
}

void pirateWantedList::jiggle(int32_t touchAll, int32_t replaceOne) {
    // Walks over a copy, because the body erases from and inserts into `wanted`, which would
    // invalidate the iterators of a loop over the board itself.
    for (const std::string& entry : platform::TextList(wanted)) {
        const bool drawn = Rand(1, 450) == 1;
        if (touchAll == 0 && !drawn) continue;
        const std::string changed = drifted(*this, entry);
        platform::removeFirst(wanted, entry);
        // Going in at the front upsets the order, which the sort at the end of the function
        // restores.
        wanted.insert(wanted.begin(), changed);
    }
    const bool drawn = Rand(1, 3500) == 1;
    // The test for an empty board keeps the index draw below from running on the range 0 to -1.
    if ((replaceOne != 0 || drawn) && !wanted.empty()) {
        const auto pick = static_cast<std::size_t>(Rand(0, static_cast<int32_t>(wanted.size()) - 1));
        // When the pick falls on the player nothing is replaced in this call. Otherwise one entry
        // goes and one comes, so the board keeps its length.
        if (!isPlayerEntry(wanted[pick])) {
            wanted.erase(wanted.begin() + static_cast<std::ptrdiff_t>(pick));
            wanted.push_back(newEntry(*this));
        }
    }
    sortByBounty();
}

void pirateWantedList::loadSystemAndThinkAboutIt(const system& entered) {
    if (entered.technology > 0.61f || entered.destroyed != 0) return;
    // createAt is given a non-const shared pointer, so the const is cast away here.
    // shared_from_this needs the system to be held by a shared_ptr already and throws otherwise.
    const auto in = std::const_pointer_cast<system>(entered.shared_from_this());
    const std::string here = platform::lower(entered.name);
    for (const auto& entry : platform::TextList(wanted)) {
        // Pirates are matched by the name of the system they were last seen in, ignoring case.
        // Several entries can name the same system, and each then brings its own ship.
        if (isPlayerEntry(entry) || platform::lower(field(entry, 4)) != here) continue;
        // A system without a belt has nowhere for the pirate to hide: it does not turn up.
        const auto belt = entered.getRandomRoidBelt();
        if (!belt) continue;
        auto raider = smallShip::New<pirate>();
        raider->createAt(nullptr, in, nullptr, 1);
        raider->reSetup(Rand(4, 5));
        raider->positionShip(static_cast<int32_t>(belt->x), static_cast<int32_t>(belt->y), 1);
        raider->angle = 0;
        raider->setActive();
        raider->decideWhatToDo(1, {}, "");
        raider->bounty = wantedNumber(entry, 1);
        // Taken untrimmed, so the ship's name begins with the blank after the comma, while the
        // captain's name, being the first field, has none put before it.
        raider->name = splitField(entry, 3);
        raider->crew_captain = splitField(entry, 0);
        raider->securityAdd = 0.09f;
        shipToLoadFromPipe::setShip(raider);
        if (Rand(1, 10) == 1) sendPoliceAfter(raider, in);
    }
}

// Makes 7 to 10 pirates and no entry for the player, which has to be added separately through
// addPlayerEntry.
void pirateWantedList::generate() {
    wanted.clear();
    for (int32_t i = Rand(7, 10); i > 0; --i) wanted.push_back(newEntry(*this));
    sortByBounty();
}

void pirateWantedList::drawWantedList(const station& /*at*/, int32_t x, int32_t y) const {
    struct Column {
        int32_t dx, width;
        const char* header;
    };
    constexpr std::array<Column, 5> kColumns = {{{40, 148, "NAME"},
                                                 {190, 128, "BOUNTY"},
                                                 {320, 64, "KILLS"},
                                                 {386, 84, "SHIP ID"},
                                                 {472, 128, "LAST SEEN IN"}}};
    platform::setColor(120, 120, 120);
    for (const auto& c : kColumns) drawTextBox(x + c.dx, y, c.width, 16, c.header, 0, 0, 0, 0);
    const auto n = static_cast<float>(wanted.size());
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const std::string& entry = wanted[i];
        // Colours run from red at the top towards green. Of 10 entries the first is 255, 0, 0, the
        // sixth 127, 127, 0 and the last 25, 229, 0, so pure green is not reached. An empty board
        // skips the loop, so its division by zero does not arise.
        const float step = 255.0f / n * static_cast<float>(i);
        platform::setColor(static_cast<int32_t>(255.0f - step), static_cast<int32_t>(step), 0);
        const std::array<std::string, 5> cells = {splitField(entry, 0), formatMoney(wantedNumber(entry, 1)),
                                                  platform::intToText(wantedNumber(entry, 2)), splitField(entry, 3),
                                                  splitField(entry, 4)};
        // Rows are 18 apart for boxes 16 high, which leaves a gap of 2; the first starts 20 below
        // the headers.
        const int32_t rowY = y + 20 + static_cast<int32_t>(i) * 18;
        for (std::size_t c = 0; c < kColumns.size(); ++c)
            drawTextBox(x + kColumns[c].dx, rowY, kColumns[c].width, 16, cells[c], 0, 0, -1, 0);
    }
}

// Compares numbers and not text, so 10000 ranks above 9000. Entries with equal bounties keep their
// order.
void pirateWantedList::sortByBounty() {
    std::stable_sort(wanted.begin(), wanted.end(), [](const std::string& a, const std::string& b) {
        return wantedNumber(a, 1) > wantedNumber(b, 1);
    });
}

// `entries` must not be the board's own list, since that is emptied before the first entry is
// read.
void pirateWantedList::loadFromEntries(const platform::TextList& entries) {
    wanted.clear();
    for (const auto& entry : entries) {
        // What the entry held for the player is dropped and rebuilt from the current kills, ship
        // and system. The whole line is searched here, not just the name field.
        if (platform::lower(entry).find("john tamber") != std::string::npos)
            wanted.insert(wanted.begin(), freshPlayerEntry());
        else wanted.push_back(entry);
    }
    sortByBounty();
}

// Appends without sorting or looking for an earlier entry, so the line stays last until the next
// sortByBounty.
void pirateWantedList::addPlayerEntry() {
    wanted.push_back("JOHN TAMBER, $" + platform::intToText(kPlayerBounty) + ", " +
                     platform::intToText(you ? you->kills : 0) + ", " + (yourShip ? yourShip->name : "") + ", " +
                     playerSystemName());
}

// Starts from a fresh board, so everything on the previous one goes, the player's entry included.
void pirateWantedList::preparePirateWantedList() {
    wantedList = pirateWantedList();
    wantedList.generate();
}

}  // namespace game
