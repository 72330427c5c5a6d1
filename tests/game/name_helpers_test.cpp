// Seeds from texts, ship seed texts, Roman numerals, person names and ship registrations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "game/base/diagnostics.h"
#include "game/base/name_helpers.h"
#include "game/ships/registrations.h"
#include "game/ships/ship_lists.h"
#include "game/ships/small_ship.h"
#include "platform/random.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

TEST(NameHelpers, SeedFromString) {
    // The value is the sum of the character codes times 2336: (97 + 98 + 99) * 2336 = 294 * 2336 =
    // 686784.
    EXPECT_EQ(seedFromString("abc"), 686784);
    EXPECT_EQ(seedFromString(""), 0);
    EXPECT_EQ(seedFromString("Andinti"), seedFromString("Andinti"));
    EXPECT_NE(seedFromString("Andinti"), seedFromString("andinti"));
    // Characters above 127 count as their byte value, and long texts wrap in 32 bits instead of failing.
    EXPECT_EQ(seedFromString("\xE9"), 0xE9 * 2336);
    // 100000 characters of 255 times 2336 come to 59568000000, far past 32 bits. The check asks
    // only that the wrapped result is repeatable.
    const std::string longText(100000, '\xFF');
    EXPECT_EQ(seedFromString(longText), seedFromString(longText));
}

TEST(NameHelpers, RandomSeedTextDrawsItsLengthThenEachDigit) {
    platform::seedRandom(4242);
    const std::string text = randomSeedText();
    // Saved before the generator is seeded again; comparing it with the state after the replay
    // shows that the function made no draw beyond those listed.
    const int32_t after = platform::randomState();

    platform::seedRandom(4242);
    const int32_t k = platform::Rand(1, 90);
    std::string expected = "random-";
    // The loop includes k, so k + 1 digits follow the 7 characters of "random-": k = 1 gives 2
    // digits and a length of 9, k = 90 gives 98.
    for (int32_t i = 0; i <= k; ++i) expected += static_cast<char>('0' + platform::Rand(0, 9));
    EXPECT_EQ(text, expected);
    EXPECT_EQ(platform::randomState(), after);
    EXPECT_EQ(text.size(), 7u + static_cast<std::size_t>(k) + 1);
}

TEST(NameHelpers, ToRoman) {
    // The cases cover the subtractive pairs and both ends of the range: 3000 still converts, while
    // 3001, zero and negative numbers give an empty text.
    const struct {
        int32_t n;
        const char* text;
    } cases[] = {{1, "I"},       {4, "IV"},        {9, "IX"},   {14, "XIV"}, {40, "XL"},   {90, "XC"},
                 {400, "CD"},    {1999, "MCMXCIX"}, {3000, "MMM"}, {3001, ""},   {0, ""},      {-5, ""}};
    for (const auto& c : cases) EXPECT_EQ(toRoman(c.n), c.text) << c.n;
}

// Person names and ship registrations: these run in a temporary folder, with the name lists of the built game
// folder when it has them and a small fixture otherwise.
class PersonNames : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        const char* gameDir = std::getenv("GAME_DIR");
        // Without GAME_DIR this path stays empty, and joining it with a relative name gives that
        // same relative name, so the line count at the end of SetUp then reads the fixture's own
        // file.
        const std::filesystem::path built = gameDir ? std::filesystem::path(gameDir) : std::filesystem::path();
        if (gameDir && std::filesystem::exists(built / "data/text/male.ovl")) {
            std::filesystem::current_path(built);
            loadPersonNameLists();
            // Back to the temporary folder before anything is created, or the new folder and file
            // would land in the built game folder.
            std::filesystem::current_path(folder_);
            std::filesystem::create_directories("data/text");
            std::filesystem::copy_file(built / "data/text/specialNames.ovl", "data/text/specialNames.ovl");
        } else {
            std::string male, female, last;
            // Exactly kMaleNameCount names are written because the index alone separates the two
            // groups: entries below that number are male, and the female names follow.
            for (int i = 0; i < kMaleNameCount; ++i) male += "male" + std::to_string(i) + "\r\n";
            for (int i = 0; i < 5; ++i) female += "female" + std::to_string(i) + "\r\n";
            for (int i = 0; i < 7; ++i) last += "surname" + std::to_string(i) + "\n";  // LF only is read too
            put("data/text/male.ovl", male);
            put("data/text/female.ovl", female);
            put("data/text/surnames.ovl", last);
            // The later entries carry outer spaces and CRLF endings, so a drawn name must be
            // trimmed as well as put in capitals: "  Old Timer  " becomes "OLD TIMER".
            put("data/text/specialNames.ovl", "HEADER NEVER TAKEN\r\nCaptain Special\r\n  Old Timer  \r\n");
            loadPersonNameLists();
        }
        std::ifstream male(std::filesystem::exists(built / "data/text/male.ovl") ? built / "data/text/male.ovl"
                                                                                 : "data/text/male.ovl");
        for (std::string line; std::getline(male, line);) ++maleLines_;
    }
    void TearDown() override {
        // A test may have installed a callback that refers to its local trace, which is gone by
        // now, so it must be removed before more output is sent.
        setDebugOutput(nullptr);
        // registrationTaken looks at both the ships and the destroyed names, so entries left in
        // either list would change which registrations later tests get.
        currentShips.clear();
        destroyedShipNames.clear();
        TempFolderTest::TearDown();
    }

    // A seed whose next randomPersonName draws the special-name chance (or not).
    static int32_t seedWithSpecialDraw(bool special) {
        // Tries seeds from 1 upwards, so the same argument gives the same seed every time. The
        // search has used up the first draw of that seed, so callers must seed again before they
        // draw a name.
        for (int32_t seed = 1;; ++seed) {
            platform::seedRandom(seed);
            if ((platform::Rand(1, 1000) == 1) == special) return seed;
        }
    }

    int maleLines_ = 0;
};

TEST_F(PersonNames, ListsHoldTheMaleNamesFirst) {
    EXPECT_EQ(maleLines_, kMaleNameCount);
    // Strictly greater, because at least one female name has to follow the male ones.
    ASSERT_GT(firstNames.size(), static_cast<std::size_t>(kMaleNameCount));
    EXPECT_FALSE(surnames.empty());
}

TEST_F(PersonNames, PlainNamesFollowTheirDraws) {
    for (int32_t male : {1, 0}) {
        const int32_t seed = seedWithSpecialDraw(false);
        platform::seedRandom(seed);
        const std::string name = randomPersonName(male);
        const int32_t after = platform::randomState();

        platform::seedRandom(seed);
        // The draw for a special name comes first and uses up a number even when it fails; without
        // this line the replay would be one draw behind.
        platform::Rand(1, 1000);
        // One list serves both groups through separate index ranges. With the fixture's five
        // female names, a female draw runs from kMaleNameCount to kMaleNameCount + 4.
        const int32_t first = male ? platform::Rand(0, kMaleNameCount - 1)
                                   : platform::Rand(kMaleNameCount, static_cast<int32_t>(firstNames.size()) - 1);
        const int32_t last = platform::Rand(0, static_cast<int32_t>(surnames.size()) - 1);
        EXPECT_EQ(name, platform::upper(platform::trim(firstNames[first] + " " + surnames[last])));
        EXPECT_EQ(platform::randomState(), after);
        EXPECT_EQ(male != 0, first < kMaleNameCount);
        EXPECT_EQ(name, platform::upper(name));
    }
}

TEST_F(PersonNames, SpecialNamesComeFromAfterTheFirstLine) {
    std::vector<std::string> trace;
    setDebugOutput([&](const std::string& line) { trace.push_back(line); });
    std::ifstream file("data/text/specialNames.ovl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        // getline removes only the line feed, so the carriage return is taken off here; trimming
        // and capitals then bring the line to the form of a returned name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(platform::upper(platform::trim(line)));
    }
    ASSERT_GE(lines.size(), 2u);
    // Several seeds with the special draw: every name is one of the later lines, never the first.
    int32_t seed = 0;
    for (int round = 0; round < 5; ++round) {
        // The search goes on from the seed after the last hit, so the five rounds use five
        // different seeds.
        for (++seed;; ++seed) {
            platform::seedRandom(seed);
            if (platform::Rand(1, 1000) == 1) break;
        }
        platform::seedRandom(seed);
        const std::string name = randomPersonName(1);
        const auto at = std::find(lines.begin(), lines.end(), name);
        ASSERT_NE(at, lines.end()) << name;
        EXPECT_NE(at, lines.begin());
    }
    // One line of output is expected for each special name drawn.
    ASSERT_EQ(trace.size(), 5u);
    EXPECT_EQ(trace[0].rfind("Getting random special name: ", 0), 0u) << trace[0];
    // The reported total counts the first line too, although it is never chosen: the fixture's
    // three lines give " of 3".
    EXPECT_NE(trace[0].find(" of " + std::to_string(lines.size())), std::string::npos) << trace[0];
}

TEST_F(PersonNames, ShortListsGiveShortNamesNotFaults) {
    firstNames = {"Solo"};
    // With no surnames and a single first name, both parts of a drawn name can be out of range;
    // each then adds nothing, and trimming the joining space leaves an empty text.
    surnames.clear();
    platform::seedRandom(seedWithSpecialDraw(false));
    EXPECT_EQ(randomPersonName(0), "");
    // The fixed seed matters here, since a male draw of 0 would find the one entry and give
    // "SOLO".
    platform::seedRandom(seedWithSpecialDraw(false));
    EXPECT_EQ(randomPersonName(1), "");  // a male draw past the one entry
}

TEST_F(PersonNames, RegistrationsFollowTheirTables) {
    const std::set<std::string> prefixes = {"6#", "GR", "R",  "PV",  "CT", "HL", "DH", "BS", "PC",
                                            "OW", "MR", "JN", "AT2", "ND", "OA", "MN", "MG"};
    platform::seedRandom(5);  // the digit counts below are a sample: the same one in any order of tests
    std::map<char, int> digits;
    for (int i = 0; i < 400; ++i) {
        // A length of -1 lets the generator choose the tail, which must come out at 3 to 5
        // characters.
        const std::string reg = generateShipRegistration(-1);
        const auto dash = reg.find('-');
        ASSERT_NE(dash, std::string::npos) << reg;
        EXPECT_TRUE(prefixes.count(reg.substr(0, dash))) << reg;
        const std::string tail = reg.substr(dash + 1);
        EXPECT_GE(tail.size(), 3u);
        EXPECT_LE(tail.size(), 5u);
        for (char c : tail) {
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)));
            if (std::isdigit(static_cast<unsigned char>(c))) ++digits[c];
        }
    }
    const std::string seven = generateShipRegistration(7);
    // The count includes the dash: 1 + 7 characters = 8.
    EXPECT_EQ(seven.size() - seven.find('-'), 8u) << seven;
    // The digit table holds 1, 2, 5, 7, 8 and 9 twice: each of them comes out clearly more often than 3, 4, 6, 0.
    for (char twice : std::string("125789"))
        for (char once : std::string("3460")) EXPECT_GT(digits[twice], digits[once]) << twice << once;
}

TEST_F(PersonNames, RegistrationsInUseAreNotGivenOut) {
    platform::seedRandom(99);
    const std::string first = generateShipRegistration(3);
    // The same seed with that name on a ship, then among the destroyed names: a different registration.
    auto ship = smallShip::New<smallShip>();
    // Stored in lower case to show that the comparison with registrations in use ignores case.
    ship->name = platform::lower(first);
    EXPECT_EQ(registrationTaken(first), 1);
    // The same seed brings up the same first candidate, so a different result means that the taken
    // one was refused and another drawn.
    platform::seedRandom(99);
    EXPECT_NE(generateShipRegistration(3), first);
    // The local pointer still holds the ship, so the 0 below shows that only ships in the list
    // count.
    currentShips.clear();
    EXPECT_EQ(registrationTaken(first), 0);
    destroyedShipNames.push_back(platform::lower(first));
    EXPECT_EQ(registrationTaken(first), 1);
    platform::seedRandom(99);
    EXPECT_NE(generateShipRegistration(3), first);
}

TEST_F(PersonNames, SixTakenAttemptsGiveTheFallbackRegistration) {
    // Length 0 leaves only the 17 prefixes + "-": with all of them taken, every attempt fails.
    for (const char* p : {"6#", "GR", "R", "PV", "CT", "HL", "DH", "BS", "PC", "OW", "MR", "JN", "AT2", "ND", "OA",
                          "MN", "MG"})
        destroyedShipNames.push_back(platform::lower(std::string(p) + "-"));
    // With a tail of length 0 each candidate is a bare prefix and dash, such as "GR-", and all 17
    // of those are now taken.
    const std::string reg = generateShipRegistration(0);
    const auto ab = reg.find("AB");
    ASSERT_NE(ab, std::string::npos) << reg;
    EXPECT_EQ(reg.find('-'), std::string::npos);
    // Skips the two letters and reads the number after them, so "AB12" gives 12, the lowest value
    // accepted.
    const int number = std::stoi(reg.substr(ab + 2));
    EXPECT_GE(number, 12);
    EXPECT_LE(number, 23);
}

}  // namespace
}  // namespace game
