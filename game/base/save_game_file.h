// The save-game file: every value it holds (SaveGameData), and its binary layout. The file is a stream of
// little-endian values and sized texts in a fixed order, opened by the version tag; the section tags are read
// but never compared, so the order alone fixes the layout. Two lists carry no count (the systems' flags and the
// stations' flags): their reader is told how many records the running galaxy has.
//
// Reading never trusts the file: a short file, a negative or oversized count or text length (a text longer than
// the game writes in its place is refused before it is read), or an impossible value makes the read fail with the
// name of the section it broke in, having filled nothing the caller uses.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/text.h"

namespace platform {
class Stream;
}

namespace game {

inline constexpr const char* kSaveGameVersionTag = "2961VOIDRENDSAVE_27";
// The start every version's tag shares: a file whose tag has it but differs is a save of another version.
inline constexpr const char* kSaveGameTagStem = "2961VOIDRENDSAVE_";
// The most entries any counted list of a save holds; the game's own lists stay far below. A file claiming more
// is damaged, so that no count makes the reader walk or allocate more than a save can hold.
inline constexpr int64_t kMaxSavedListLength = 65535;
// The most entries of the lists a save counts in one byte (the criminal record, missiles, data discs).
inline constexpr size_t kMaxSavedByteListLength = 255;
// The most characters the save list keeps of a text it reads (the header's fields, the captain's name): the
// rest of a longer text is passed over unread, so a huge text in a file costs the listing nothing.
inline constexpr size_t kLongestListedText = 256;

// The longest texts the game writes into a save, field by field: a file holding a longer one is damaged, and
// loading refuses it before reading the text. Each is the sum of the pieces the game makes the field of:
// - a name (of a ship kind, a station, a system, a person, a ship, an upgrade, a weapon, a data disc or a news
//   file; a possession, a criminal record line or a plot stage; a file's path), from the game's data, whose lines
//   are far shorter, or from a script, whose texts the script host holds to this many bytes as the system holds
//   a path;
inline constexpr size_t kLongestSavedName = 4096;
// - a whole number in decimal ("-2147483648");
inline constexpr size_t kLongestSavedNumber = 11;
// - a line of a news article file, which the news reader holds to this size, and an article's body: the file's
//   lines after the first two, each followed by " [BR] " (at most six characters for each byte of the file), or a
//   story the police or a murder make of a few names.
inline constexpr size_t kLongestSavedArticleLine = 64 << 10;
inline constexpr size_t kLongestSavedArticleBody = 8 * kLongestSavedArticleLine;
// The fields made of those pieces:
// the ship kind and the experience ("kind, 12");
inline constexpr size_t kLongestSavedKindAndExperience = kLongestSavedName + 2 + kLongestSavedNumber;
// the galactic date as the header keeps it ("day,month,year"), and as an article or a photograph does ("day MON
// year"); the galactic clock ("hh:mm");
inline constexpr size_t kLongestSavedDate = 3 * kLongestSavedNumber + 2;
inline constexpr size_t kLongestSavedCalendarDate = 2 * kLongestSavedNumber + 5;
inline constexpr size_t kLongestSavedClock = 2 * kLongestSavedNumber + 1;
// the computer's date or time, written through a buffer of this many characters and its end mark;
inline constexpr size_t kLongestSavedRealClock = 31;
// a contact: a name, its three-character separator, then a script's text or a station's name, " in " and the
// name of the station's system;
inline constexpr size_t kLongestSavedContact = kLongestSavedName + 3 + 2 * kLongestSavedName + 4;
// a mission's record: its script's path without the extension, "_" and up to 12 letters;
inline constexpr size_t kLongestSavedMissionRecord = kLongestSavedName + 1 + 12;
// a wanted-board line: name, "$" and the bounty, kills, ship and system, joined by ", ";
inline constexpr size_t kLongestSavedWantedLine = 3 * kLongestSavedName + 1 + 2 * kLongestSavedNumber + 4 * 2;
// a money-history line: its reason (a name after at most "PURCHASE OF SHIP "), "," and the amount.
inline constexpr size_t kLongestSavedMoneyLine = 17 + kLongestSavedName + 1 + kLongestSavedNumber;

inline constexpr const char* kSaveGameFolder = "save/";
inline constexpr const char* kSaveGameExtension = ".2961";

// The values the load and save pages show, from the start of the file.
struct SaveGameHeader {
    int32_t money = 0;
    std::string kindAndExperience;  // ship kind + ", " + experience
    std::string date;               // "day,month,year"
    std::string time;               // "hh:mm"
    std::string realDate, realTime;
    std::string plotPoint;
    int64_t globalX = 0, globalY = 0;
    std::string dockedAt;  // station name
    std::string shipName;  // registration
    std::string shipKind;
    int32_t fuel = 0;
    uint8_t shield = 0, hull = 0;
    bool operator==(const SaveGameHeader&) const = default;
};

struct SavedTradeRoute {
    std::string fromSystem, toSystem;
    int32_t good = 0, life = 0, profit = 0;
    bool operator==(const SavedTradeRoute&) const = default;
};

struct SavedStoryPerson {
    std::string name, station, script, preImage;
    bool operator==(const SavedStoryPerson&) const = default;
};

struct SavedArticle {
    std::string subject, date, writtenBy, body;
    bool operator==(const SavedArticle&) const = default;
};

struct SavedBuoy {
    std::string name;
    uint8_t droppedByPlayer = 0;
    std::string start;
    int32_t maxLife = 0, x = 0, y = 0;
    bool operator==(const SavedBuoy&) const = default;
};

struct SavedPhotograph {
    int32_t width = 0, height = 0;
    std::vector<int32_t> pixels;  // ARGB, column by column
    platform::TextList objectsIn;
    std::string dateTaken, timeTaken;
    uint8_t ofGoods = 0, ofShips = 0, ofPolice = 0, ofUpgrades = 0;
    bool operator==(const SavedPhotograph&) const = default;
};

struct SavedNameFlags {
    std::string name;
    uint8_t visible = 0;  // unused for stations
    uint8_t destroyed = 0;
    bool operator==(const SavedNameFlags&) const = default;
};

struct SavedSpaceBattle {
    std::string system;
    int32_t police = 0, pirates = 0, life = 0, x = 0, y = 0;
    bool operator==(const SavedSpaceBattle&) const = default;
};

// The crew posts in file order, with the value saved after each name (the captain has none).
inline constexpr std::array<const char*, 5> kSavedCrewPosts = {"captain", "navigator", "engineer", "tactical",
                                                              "pilot"};
// The department conditions in file order: engineering, piloting, navigation, weapons.
inline constexpr std::array<int, 4> kSavedDepartments = {3, 1, 2, 4};

struct SaveGameData {
    SaveGameHeader header;
    // The rest of the ship.
    platform::TextList upgrades;
    std::string frontWeapon = "NO WEAPON", turretWeapon = "NO TURRET";
    platform::TextList missiles;  // at most 255
    std::array<int32_t, 32> cargo{};
    std::array<float, 4> departments{};
    std::array<std::string, 5> crew;   // by kSavedCrewPosts
    std::array<int32_t, 5> crewValues{-1, 0, 0, 0, 0};  // the captain's is not stored: -1
    // The economy: per system, per good, base availability and base cost.
    std::vector<std::array<std::pair<int32_t, int32_t>, 32>> stock;
    std::vector<SavedTradeRoute> tradeRoutes;
    // The player character.
    std::string captainName;
    uint8_t gender = 0, age = 0;
    int32_t kills = 0, lootedDerelicts = 0;
    float reliable = 0;
    platform::TextList possessions, criminalRecord;  // at most 255 record entries
    platform::TextList contacts, contactsCompleted, contactsFailed;
    std::vector<SavedStoryPerson> storyPeople;
    int32_t plotMain = 0;
    std::array<int32_t, 100> storyVars{};
    int32_t cluesFound = 0;
    platform::TextList readNews;
    std::vector<SavedArticle> articles;  // the latest article, when there is one
    std::vector<SavedBuoy> buoys;
    std::vector<SavedPhotograph> photographs;
    std::array<int32_t, 7> playerCounters{};  // bullets and missiles fired and hit, splits, mined, dockings
    int32_t dockedYet = 0;
    uint8_t timesEverDocked = 0;
    platform::TextList dataDiscs;  // at most 255
    std::array<int32_t, 3> missionCounters{};  // accepted, completed, cancelled
    platform::TextList missionsAccepted, missionsSucceeded, missionsFailed;
    std::vector<std::pair<std::string, uint8_t>> upgradesOnSale;
    std::array<int32_t, 400> nebulaGrid{};
    std::vector<SavedNameFlags> systems;
    std::vector<std::pair<std::string, std::string>> upgradeGrants;  // upgrade, system
    std::vector<SavedNameFlags> stations;
    platform::TextList wanted;
    std::vector<SavedSpaceBattle> battles;
    platform::TextList moneyHistory;
    bool operator==(const SaveGameData&) const = default;
};

// Writes the whole file. False when a list is too long for its count (one byte, or kMaxSavedListLength) or a
// write failed.
bool writeSaveGameData(platform::Stream& stream, const SaveGameData& data);

// Reads the file the running galaxy can take: `systemCount` records of system flags and `stationCount` records
// of station flags. On failure returns false and `error` names what was wrong ("not a save game", or the
// section that is damaged); `data` is then unspecified.
bool readSaveGameData(platform::Stream& stream, size_t systemCount, size_t stationCount, SaveGameData& data,
                      std::string& error);

// Reads only the header (up to the ship's hull), each text cut to kLongestListedText. False for a wrong version
// tag or a damaged header.
bool readSaveGameHeader(platform::Stream& stream, SaveGameHeader& header);

// Reads from the start of the file up to the captain's name (the player section, cut to kLongestListedText),
// keeping nothing else and walking `systemCount` systems' goods. False when the file breaks before it.
bool readSaveGameCaptain(platform::Stream& stream, size_t systemCount, std::string& captain);

// True when the file starts with the version tag of another version of the game: a save the game cannot load
// but that is no damaged file either.
bool isOtherVersionSave(platform::Stream& stream);

}  // namespace game
