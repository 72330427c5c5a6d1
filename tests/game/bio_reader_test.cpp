// The bio reader's panel: a bio drawn from the person's name alone (the same at every scan and every station),
// its columns and lines, the mood by the kind of talker, and the generator left to the clock afterwards.
#include <gtest/gtest.h>

#include <set>

#include "game/stations/bio_reader.h"
#include "game/stations/interior_figures.h"
#include "platform/random.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

// Composes panels for made-up figures with composeBioPanel and checks the returned lines by index,
// so nothing is drawn. The list order is the contract: title, eleven body lines, the record
// heading, then one or more record lines. One test reseeds the shared random generator between
// scans to show that its state does not leak into a bio, and the last checks the state a scan
// leaves behind.
class BioReaderTest : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        // A birthplace can be a station's name, so the galaxy is generated before any panel is
        // composed.
        testing::generateGalaxy();
    }
    static station_person figure(const std::string& name, const std::string& convo) {
        station_person made;
        made.name = name;
        made.convoFile = convo;
        return made;
    }
    // Reduces a panel to its wording, so comparing two panels ignores position and font.
    static std::vector<std::string> texts(const std::vector<BioLine>& lines) {
        std::vector<std::string> found;
        for (const BioLine& line : lines) found.push_back(line.text);
        return found;
    }
};

TEST_F(BioReaderTest, TheSameNameGivesTheSameBioWhereverAndWheneverItIsScanned) {
    const auto first = texts(composeBioPanel(figure("Ada Keel", "freeform")));
    // Disturbs the generator between the two scans; a bio drawn from its current state would
    // differ here.
    platform::seedRandom(999);
    EXPECT_EQ(texts(composeBioPanel(figure("Ada Keel", "freeform"))), first);
    EXPECT_NE(texts(composeBioPanel(figure("Bram Oste", "freeform"))), first);
}

TEST_F(BioReaderTest, ThePanelHasItsColumnsLinesAndTables) {
    const std::set<std::string> moods = {"MOOD: RESERVED", "MOOD: NOT TALKATIVE", "MOOD: QUIET", "MOOD: SILENT",
                                         "MOOD: IN A REVERIE"};
    int records = 0, clean = 0, oldOnPlanet = 0;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "PERSON " + std::to_string(i);
        const auto lines = composeBioPanel(figure(name, i % 2 == 0 ? "freeform" : "data/scripts/bar/x.ovl"));
        // Guards the fixed indexes below and keeps the unsigned size() - 13 from wrapping: 14
        // lines means exactly one record line.
        ASSERT_GE(lines.size(), 14u);
        EXPECT_EQ(lines[0].text, "Bio for " + name);
        EXPECT_TRUE(lines[0].bigFont);
        EXPECT_EQ(lines[0].x, 28);
        EXPECT_EQ(lines[0].y, 374);
        for (std::size_t k = 1; k <= 11; ++k) {
            EXPECT_EQ(lines[k].x, 28);
            EXPECT_EQ(lines[k].y, 399 + 12 * static_cast<int32_t>(k - 1)) << k;
            EXPECT_FALSE(lines[k].bigFont);
        }
        const int32_t age = std::stoi(lines[1].text.substr(5));
        // Age and birthplace are tied: born on a planet means 70 or more, otherwise 19 to 65, so
        // 66 to 69 never appear.
        if (lines[2].text == "BORN: ON PLANET") {
            EXPECT_GE(age, 70);
            ++oldOnPlanet;
        } else {
            EXPECT_LE(age, 65);
            EXPECT_GE(age, 19);
            // "BORN: " is six characters long, so a longer line has a place after it.
            EXPECT_GT(lines[2].text.size(), 6u) << "a station's name";
        }
        // Even numbers carry the freeform conversation and must get one of the five quiet moods;
        // odd ones have a script file and are talkative.
        if (i % 2 == 0) EXPECT_TRUE(moods.contains(lines[4].text)) << lines[4].text;
        else EXPECT_EQ(lines[4].text, "MOOD: TALKATIVE");
        EXPECT_EQ(lines[8].text, std::string(92, '-'));
        EXPECT_EQ(lines[12].text, " CRIMINAL RECORD:");
        EXPECT_EQ(lines[12].x, 480);
        EXPECT_EQ(lines[12].y, 374);
        const std::size_t crimes = lines.size() - 13;
        EXPECT_EQ(lines[13].y, 399);
        if (lines[13].text == "    CLEAN") {
            EXPECT_EQ(crimes, 1u);
            ++clean;
        } else {
            EXPECT_GE(crimes, 1u);
            EXPECT_LE(crimes, 4u);
            for (std::size_t k = 13; k < lines.size(); ++k) EXPECT_EQ(lines[k].text.rfind("   ", 0), 0u);
            ++records;
        }
    }
    EXPECT_GT(records, 30) << "about one in five has a record";
    EXPECT_GT(clean, 200);
    EXPECT_LT(oldOnPlanet, 30);
}

TEST_F(BioReaderTest, TheGeneratorIsLeftToTheClockAfterwards) {
    clock_.set(5000);
    platform::seedRandom(5000);
    const int32_t fromClock = platform::Rand(1, 1000000);
    composeBioPanel(figure("Ada Keel", "freeform"));
    // The first draw after seeding with 5000 must come again. Had the panel left the generator
    // alone, this would be the second draw of that sequence instead.
    EXPECT_EQ(platform::Rand(1, 1000000), fromClock);
}

}  // namespace
}  // namespace game
