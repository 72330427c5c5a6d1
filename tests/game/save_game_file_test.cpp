// The save-game file on its own: every value comes back as written, tags are not checked, and a damaged file
// (cut short anywhere, impossible counts and lengths, another version) is refused with the damaged section
// named instead of being read beyond its end.
#include "game/base/save_game_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/stream.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

// The file does not store these two counts; the reader is told them. The lists in richGame must
// have the same lengths, or everything after them is read from the wrong place.
constexpr size_t kSystems = 3, kStations = 2;

// Fills the lists and most fields with values that differ from the defaults, so a field that is
// skipped or swapped shows up in a comparison. Several tests below depend on its exact texts and
// on its lists not being empty: they search the bytes for "war!" or "HL-E3QW" and change entries
// such as tradeRoutes[0] in place.
SaveGameData richGame() {
    SaveGameData d;
    // The amount -9000000001 lies outside the range of 32 bits, so it comes back only if it is
    // stored wider.
    d.header = {1234567, "Lochu Detra, 17", "9,7,2961", "08:05", "13 Dec 2026", "11:02:03", "MET THE DRONES",
                -9000000001LL, 42, "andinti station", "HL-E3QW", "Lochu Detra", 7, 44, 255};
    d.upgrades = {"AUTOFLY", "RECON CAMERA"};
    d.frontWeapon = "Pulse laser";
    d.missiles = {"Sparrow", "Sparrow"};
    // Runs from -5 in the first slot to 88 in the last, so negative amounts are covered and no two
    // slots are equal.
    for (int i = 0; i < 32; ++i) d.cargo[static_cast<size_t>(i)] = i * 3 - 5;
    d.departments = {100.0f, 12.5f, 0.0f, 99.75f};
    // Empty names between filled ones show that crew members keep their slots and are not moved
    // together.
    d.crew = {"john tamber", "", "mia", "", "li wu"};
    d.crewValues = {-1, 0, 0, 0, 0};
    // One row for each system. Row and column can be told from the value: system 2, good 5 holds
    // {205, 5}.
    d.stock.resize(kSystems);
    for (size_t s = 0; s < kSystems; ++s)
        for (size_t g = 0; g < 32; ++g) d.stock[s][g] = {static_cast<int32_t>(s * 100 + g), static_cast<int32_t>(g)};
    d.tradeRoutes = {{"andinti", "tau ceti", 4, 100, -20}};
    d.captainName = "JOHN TAMBER";
    d.gender = 1;
    // The age takes a single byte in the file; 200 would come back negative if that byte were read
    // as signed.
    d.age = 200;
    d.kills = 12;
    d.lootedDerelicts = 3;
    d.reliable = 0.25f;
    d.possessions = {"a photo"};
    d.criminalRecord = {"SPEEDING$50"};
    d.contacts = {"dr wu \xAC at the station"};
    d.contactsCompleted = {"m1"};
    d.contactsFailed = {"m2", ""};
    d.storyPeople = {{"dr wu", "andinti station", "wu.ovl", ""}};
    d.plotMain = 4;
    d.storyVars[0] = -1;
    d.storyVars[99] = 99;
    d.cluesFound = 2;
    d.readNews = {"war!"};
    d.articles = {{"WAR", "1,2,2961", "jia kun", "body [BR] text"}};
    d.buoys = {{"buoy 1", 1, "12:00", 3600, -5, 5}};
    // The two dimensions 2 and 1 agree with the two pixels in the list. One pixel is -1, all bits
    // set, to show that no value is treated as special.
    d.photographs = {{2, 1, {0x11223344, -1}, {"station"}, "1,1,2961", "10:00", 1, 0, 2, 0}};
    d.playerCounters = {1, 2, 3, 4, 5, 6, 7};
    d.dockedYet = 5;
    d.timesEverDocked = 250;
    d.dataDiscs = {"disc a"};
    d.missionCounters = {3, 2, 1};
    d.missionsAccepted = {"cargo run"};
    d.missionsSucceeded = {"m1"};
    d.missionsFailed = {"m2"};
    d.upgradesOnSale = {{"autofly", 1}, {"ecm", 0}};
    d.nebulaGrid[0] = 1;
    d.nebulaGrid[399] = 7;
    d.systems = {{"andinti", 1, 0}, {"tau ceti", 0, 1}, {"wolf", 0, 0}};
    d.upgradeGrants = {{"ecm", "wolf"}};
    d.stations = {{"andinti station", 0, 0}, {"wolf base", 0, 1}};
    d.wanted = {"john tamber, 250000000, 12, HL-E3QW, andinti"};
    d.battles = {{"wolf", 3, 4, 500, 10, -10}};
    d.moneyHistory = {"BOUNTY,500", "FUEL,-20"};
    return d;
}

// Writes through a real file in the temporary folder but reads from memory, so a test can cut or
// alter the bytes in between.
class SaveGameFileTest : public TempFolderTest {
protected:
    static std::string bytesOf(const SaveGameData& data) {
        {
            // The inner braces destroy the stream before get() opens the same file; otherwise
            // bytes still buffered could be absent from the result.
            const auto out = platform::Stream::open("game.2961", platform::OpenMode::Write);
            // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
            // function that returns a string.
            EXPECT_TRUE(writeSaveGameData(*out, data));
        }
        return get("game.2961");
    }
    // Reads the bytes as a save file; the error, or "" when it was read.
    static std::string readBack(std::string bytes, SaveGameData& data) {
        // fmemopen may refuse a size of zero, so an empty temporary file stands in for empty
        // content. The bytes are taken by value because fmemopen wants a writable pointer, and as
        // a parameter they outlive the stream that reads from them.
        std::FILE* file = bytes.empty() ? std::tmpfile() : fmemopen(bytes.data(), bytes.size(), "rb");
        platform::Stream in(file, static_cast<int64_t>(bytes.size()));
        std::string error;
        return readSaveGameData(in, kSystems, kStations, data, error) ? "" : error;
    }
    // The bytes with the int32 that follows the first occurrence of `after` replaced.
    static std::string patchInt(std::string bytes, const std::string& after, int32_t value, size_t skip = 0) {
        // The first occurrence counts, so `after` has to be a text that does not appear earlier in
        // the file. `skip` passes over the bytes between that text and the integer to replace.
        const size_t at = bytes.find(after);
        EXPECT_NE(at, std::string::npos) << after;
        // Copied bytewise because the place in the file need not be aligned for an int32.
        std::memcpy(bytes.data() + at + after.size() + skip, &value, 4);
        return bytes;
    }
};

TEST_F(SaveGameFileTest, EveryValueComesBackAsWritten) {
    for (const SaveGameData& original : {richGame(), SaveGameData{}}) {
        // A default game has no systems or stations, yet the reader will read kSystems and
        // kStations entries. The lists are brought to those lengths first; for richGame this
        // changes nothing.
        SaveGameData empty = original;
        empty.stock.resize(kSystems);
        empty.systems.resize(kSystems);
        empty.stations.resize(kStations);
        SaveGameData back;
        EXPECT_EQ(readBack(bytesOf(empty), back), "");
        EXPECT_TRUE(back == empty);
    }
}

TEST_F(SaveGameFileTest, TheFileStartsWithTheVersionTagAndAnEmptyGameWritesOnlyCountsOfZero) {
    SaveGameData empty;
    empty.stock.resize(kSystems);
    empty.systems.resize(kSystems);
    empty.stations.resize(kStations);
    const std::string bytes = bytesOf(empty);
    // 0x13 is 19, the length of the tag text. The explicit length 4 keeps the zero bytes, since a
    // string built from the bare literal would end at the first of them.
    EXPECT_EQ(bytes.substr(0, 4 + 19), std::string("\x13\0\0\0", 4) + "2961VOIDRENDSAVE_27");
    // No missiles: a count byte of 0 and no names follow, straight to the 32 cargo values.
    const size_t ship = bytes.find("[SHIP]") + 6;
    const size_t afterKind = ship + 4 + 4 + 4 + 1 + 1;  // two empty texts, fuel, shield, hull
    const size_t missileCount = afterKind + 4 + 4 + 9 + 4 + 9;  // no upgrades, "NO WEAPON", "NO TURRET"
    // Skips the four bytes of the upgrade count and the four of the weapon's length. This confirms
    // the offsets before the missile count, 30 bytes after afterKind, is looked at.
    EXPECT_EQ(bytes.substr(afterKind + 8, 9), "NO WEAPON");
    EXPECT_EQ(bytes[missileCount], '\0');
    // 15 is the length of the tag and 4 the size of its zero count.
    EXPECT_EQ(bytes.size(), bytes.rfind("[MONEY HISTORY]") + 15 + 4) << "the file ends with the empty history";
}

TEST_F(SaveGameFileTest, AlteredTagsDoNotMatter) {
    std::string bytes = bytesOf(richGame());
    // Two characters replace two, so "[GOODS]" becomes "[zzODS]" and nothing behind it moves. A
    // change of length would damage the file instead of testing the tags.
    for (const char* tag : {"[GOODS]", "[NEWS]", "[MONEY HISTORY]"}) bytes.replace(bytes.find(tag) + 1, 2, "zz");
    SaveGameData back;
    EXPECT_EQ(readBack(bytes, back), "");
    EXPECT_TRUE(back == richGame());
}

TEST_F(SaveGameFileTest, AFileCutShortAnywhereIsRefused) {
    const std::string bytes = bytesOf(richGame());
    // Tries each proper prefix, from no bytes at all to one byte short. The full length is left
    // out because that file reads back without an error.
    for (size_t length = 0; length < bytes.size(); ++length) {
        SaveGameData back;
        // ASSERT stops at the first length accepted by mistake, where EXPECT might report
        // thousands.
        ASSERT_NE(readBack(bytes.substr(0, length), back), "") << "cut after " << length << " bytes";
    }
}

TEST_F(SaveGameFileTest, DamagedFilesAreRefusedWithTheSectionNamed) {
    const std::string good = bytesOf(richGame());
    std::string otherVersion = good;
    // Four length bytes, then index 18, the last character of the version text: "_27" becomes
    // "_26" and the length stays right.
    otherVersion[4 + 18] = '6';
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    // The skips follow the file's layout. The upgrade count comes 6 bytes after the ship kind:
    // fuel 4, shield 1, hull 1. The search text there is 7 + 4 + 11 = 22 bytes, given explicitly
    // because it holds zeros. The reliability lies 25 bytes after [YOU]: name length 4, "JOHN
    // TAMBER" 11, gender 1, age 1, kills 4, derelicts 4; 0x7FC00000 is the bit pattern of a float
    // NaN. The photograph's dimensions follow a count byte, at 1 and 5.
    const Case cases[] = {
        {"another version", otherVersion, "not a save game"},
        {"no file content", "", "not a save game"},
        {"a negative text length", patchInt(good, "[YOU]", -5), "[YOU] is damaged or cut short"},
        {"a text longer than the file", patchInt(good, "[YOU]", 0x7FFFFFFF), "[YOU] is damaged or cut short"},
        {"a huge upgrade count", patchInt(good, std::string("HL-E3QW\x0B\0\0\0Lochu Detra", 22), 0x7FFFFFF0, 6),
         "[SHIP] is damaged or cut short"},
        {"a reliability that is not a number", patchInt(good, "[YOU]", 0x7FC00000, 4 + 11 + 1 + 1 + 4 + 4),
         "[YOU] is damaged or cut short"},
        {"a negative route count", patchInt(good, "[TRADE_ROUTES]", -1), "[TRADE_ROUTES] is damaged or cut short"},
        {"two news articles", patchInt(good, "war!", 2), "[NEWS] is damaged or cut short"},
        {"a photograph of 2^30 x 2^30 pixels",
         patchInt(patchInt(good, "[RECON_PHOTOS]", 1 << 30, 1), "[RECON_PHOTOS]", 1 << 30, 5),
         "[RECON_PHOTOS] is damaged or cut short"},
        {"a huge count of wanted pirates", patchInt(good, "[PIRATE WANTED LIST]", 0x40000000),
         "[PIRATE WANTED LIST] is damaged or cut short"},
    };
    // The big numbers are chosen to catch size checks done in 32 bits. 0x40000000 wanted lines
    // with at least a 4-byte length apiece need 2^32 bytes, which wraps to 0, and 2^30 x 2^30
    // pixels wrap to 0 as well. In "two news articles" the count after "war!" goes from 1 to 2.
    for (const Case& c : cases) {
        SaveGameData back;
        EXPECT_EQ(readBack(c.bytes, back), c.error) << c.what;
    }
}

// Every text the game writes has a longest form: at it the file reads back, one character more and the file is
// damaged in that text's section, refused from the text's length before the text is read.
TEST_F(SaveGameFileTest, ATextLongerThanTheGameWritesInItsPlaceIsRefused) {
    using D = SaveGameData;
    using T = const std::string&;
    struct Case {
        const char* text;
        const char* section;
        size_t longest;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(D&, T);
    };
    // A setter either replaces a whole list by one entry or changes one that richGame already
    // filled. The section must be the one where the text is read, which need not match the
    // structure: registration and ship kind sit in the header structure but are reported under
    // [SHIP]. Parts without a tag are named in words, as in "the systems' flags". A new text in
    // the file needs a row here.
    const Case cases[] = {
        {"ship kind, experience", "the header", kLongestSavedKindAndExperience,
         [](D& d, T t) { d.header.kindAndExperience = t; }},
        {"date", "[TIME/DATE]", kLongestSavedDate, [](D& d, T t) { d.header.date = t; }},
        {"clock", "[TIME/DATE]", kLongestSavedClock, [](D& d, T t) { d.header.time = t; }},
        {"real date", "[TIME/DATE]", kLongestSavedRealClock, [](D& d, T t) { d.header.realDate = t; }},
        {"real time", "[TIME/DATE]", kLongestSavedRealClock, [](D& d, T t) { d.header.realTime = t; }},
        {"plot stage", "[TIME/DATE]", kLongestSavedName, [](D& d, T t) { d.header.plotPoint = t; }},
        {"station", "[POSITION]", kLongestSavedName, [](D& d, T t) { d.header.dockedAt = t; }},
        {"registration", "[SHIP]", kLongestSavedName, [](D& d, T t) { d.header.shipName = t; }},
        {"ship kind", "[SHIP]", kLongestSavedName, [](D& d, T t) { d.header.shipKind = t; }},
        {"upgrade", "[SHIP]", kLongestSavedName, [](D& d, T t) { d.upgrades = {t}; }},
        {"front weapon", "[SHIP]", kLongestSavedName, [](D& d, T t) { d.frontWeapon = t; }},
        {"turret weapon", "[SHIP]", kLongestSavedName, [](D& d, T t) { d.turretWeapon = t; }},
        {"missile", "[SHIP]", kLongestSavedName, [](D& d, T t) { d.missiles = {t}; }},
        {"crew member", "[SHIP]", kLongestSavedName, [](D& d, T t) { d.crew[4] = t; }},
        {"route's source", "[TRADE_ROUTES]", kLongestSavedName, [](D& d, T t) { d.tradeRoutes[0].fromSystem = t; }},
        {"route's destination", "[TRADE_ROUTES]", kLongestSavedName, [](D& d, T t) { d.tradeRoutes[0].toSystem = t; }},
        {"captain", "[YOU]", kLongestSavedName, [](D& d, T t) { d.captainName = t; }},
        {"possession", "[YOU]", kLongestSavedName, [](D& d, T t) { d.possessions = {t}; }},
        {"criminal record", "[YOU]", kLongestSavedName, [](D& d, T t) { d.criminalRecord = {t}; }},
        {"contact", "[YOU]", kLongestSavedContact, [](D& d, T t) { d.contacts = {t}; }},
        {"contact's mission done", "[YOU]", kLongestSavedMissionRecord, [](D& d, T t) { d.contactsCompleted = {t}; }},
        {"contact's mission failed", "[YOU]", kLongestSavedMissionRecord, [](D& d, T t) { d.contactsFailed = {t}; }},
        {"story person", "[SPECIALPEOPLE]", kLongestSavedName, [](D& d, T t) { d.storyPeople[0].name = t; }},
        {"story person's station", "[SPECIALPEOPLE]", kLongestSavedName,
         [](D& d, T t) { d.storyPeople[0].station = t; }},
        {"story person's talk", "[SPECIALPEOPLE]", kLongestSavedName, [](D& d, T t) { d.storyPeople[0].script = t; }},
        {"story person's picture", "[SPECIALPEOPLE]", kLongestSavedName,
         [](D& d, T t) { d.storyPeople[0].preImage = t; }},
        {"headline read", "[NEWS]", kLongestSavedName, [](D& d, T t) { d.readNews = {t}; }},
        {"article's subject", "[NEWS]", kLongestSavedArticleLine, [](D& d, T t) { d.articles[0].subject = t; }},
        {"article's date", "[NEWS]", kLongestSavedCalendarDate, [](D& d, T t) { d.articles[0].date = t; }},
        {"article's source", "[NEWS]", kLongestSavedArticleLine, [](D& d, T t) { d.articles[0].writtenBy = t; }},
        {"article's body", "[NEWS]", kLongestSavedArticleBody, [](D& d, T t) { d.articles[0].body = t; }},
        {"buoy", "[BUOYS]", kLongestSavedName, [](D& d, T t) { d.buoys[0].name = t; }},
        {"buoy's start", "[BUOYS]", kLongestSavedClock, [](D& d, T t) { d.buoys[0].start = t; }},
        {"photographed", "[RECON_PHOTOS]", kLongestSavedName, [](D& d, T t) { d.photographs[0].objectsIn = {t}; }},
        {"photograph's date", "[RECON_PHOTOS]", kLongestSavedCalendarDate,
         [](D& d, T t) { d.photographs[0].dateTaken = t; }},
        {"photograph's time", "[RECON_PHOTOS]", kLongestSavedClock, [](D& d, T t) { d.photographs[0].timeTaken = t; }},
        {"data disc", "[DATA_DISCS]", kLongestSavedName, [](D& d, T t) { d.dataDiscs = {t}; }},
        {"mission accepted", "[MISSIONS_ACCEPTED]", kLongestSavedMissionRecord,
         [](D& d, T t) { d.missionsAccepted = {t}; }},
        {"mission done", "[MISSIONS_SUCCESS]", kLongestSavedMissionRecord,
         [](D& d, T t) { d.missionsSucceeded = {t}; }},
        {"mission failed", "[MISSIONS_FAIL]", kLongestSavedMissionRecord, [](D& d, T t) { d.missionsFailed = {t}; }},
        {"upgrade on sale", "[UPGRADES]", kLongestSavedName, [](D& d, T t) { d.upgradesOnSale[0].first = t; }},
        {"system's flags", "the systems' flags", kLongestSavedName, [](D& d, T t) { d.systems[2].name = t; }},
        {"upgrade granted", "[AVAIL UPGRADES]", kLongestSavedName, [](D& d, T t) { d.upgradeGrants[0].first = t; }},
        {"system granted", "[AVAIL UPGRADES]", kLongestSavedName, [](D& d, T t) { d.upgradeGrants[0].second = t; }},
        {"station's flag", "[STATION DESTROYED]", kLongestSavedName, [](D& d, T t) { d.stations[1].name = t; }},
        {"wanted pirate", "[PIRATE WANTED LIST]", kLongestSavedWantedLine, [](D& d, T t) { d.wanted = {t}; }},
        {"battle's system", "[SPACE BATTLES]", kLongestSavedName, [](D& d, T t) { d.battles[0].system = t; }},
        {"money history", "[MONEY HISTORY]", kLongestSavedMoneyLine, [](D& d, T t) { d.moneyHistory = {t}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Fresh copies for each row, so the text under test is the one difference from a game
        // known to read back.
        SaveGameData longest = richGame(), tooLong = richGame();
        c.set(longest, std::string(c.longest, 'x'));
        c.set(tooLong, std::string(c.longest + 1, 'x'));
        SaveGameData back;
        EXPECT_EQ(readBack(bytesOf(longest), back), "");
        EXPECT_TRUE(back == longest);
        // bytesOf expects the writer to succeed, so the limit is enforced on reading: the overlong
        // text does get into the file and is refused there.
        EXPECT_EQ(readBack(bytesOf(tooLong), back), std::string(c.section) + " is damaged or cut short");
    }
}

TEST_F(SaveGameFileTest, TheUncountedListsFollowTheRunningGalaxy) {
    // A galaxy with one system more than the file's reads beyond it and fails; the header alone still reads.
    const std::string bytes = bytesOf(richGame());
    put("read.2961", bytes);
    SaveGameData back;
    std::string error;
    // With one system more, the reader takes the bytes after the third stock row for a fourth, and
    // all that follows is shifted. The file holds no count that could reveal the difference
    // earlier.
    EXPECT_FALSE(readSaveGameData(*platform::Stream::open("read.2961", platform::OpenMode::Read), kSystems + 1,
                                  kStations, back, error));
    SaveGameHeader header;
    // Opened anew so that reading starts at the first byte again. The header comes before the
    // lists that depend on the galaxy, so it needs neither count.
    ASSERT_TRUE(readSaveGameHeader(*platform::Stream::open("read.2961", platform::OpenMode::Read), header));
    EXPECT_TRUE(header == richGame().header);
}

TEST_F(SaveGameFileTest, ListsTooLongForTheirByteCountAreNotWritten) {
    SaveGameData d = richGame();
    // 256 is the first length that a count byte cannot hold. Cut down to a byte it would be 0, and
    // the names after it would be read as cargo, so the writer has to report failure.
    d.missiles.assign(256, "Sparrow");
    const auto out = platform::Stream::open("game.2961", platform::OpenMode::Write);
    EXPECT_FALSE(writeSaveGameData(*out, d));
}

}  // namespace
}  // namespace game
