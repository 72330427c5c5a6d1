// The factions file (reader and writer) and the nebula positions file, on small files and on the default data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/text.h"
#include "game/universe/factions.h"
#include "game/universe/nebula_positions.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "tests/game/galaxy_fixture.h"
#include "tests/game/trace_capture.h"

namespace game {
namespace {

// Gives each test a reset world and a folder of its own under the system's temporary directory.
// The tests build their input files there byte by byte, so line ends, counts and cut-off records
// are exactly as spelled out.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::resetWorld();
        // The folder takes the running test's name, so different tests of this fixture do not
        // overwrite one another's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("g2_files_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Binary mode keeps "\r\n" and the raw integer bytes as given; text mode would change line
    // ends on Windows. The stream is a temporary, closed at the end of its statement, so the file
    // is complete before its path is returned.
    std::string write(const std::string& name, const std::string& bytes) {
        const auto path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Lowest byte first: 410 (0x19A) gives 9A 01 00 00, and -7 gives F9 FF FF FF. Going through
    // uint32_t keeps the shifts free of sign extension, and the braced list makes a string of
    // exactly four characters, zero bytes included.
    static std::string int32Bytes(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        return {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8 & 0xFF), static_cast<char>(u >> 16 & 0xFF),
                static_cast<char>(u >> 24 & 0xFF)};
    }

    // The caller adds the system to no list, yet the tests find it in universe->systems, in the
    // order of these calls.
    static std::shared_ptr<system> addSystem(const std::string& name) {
        auto s = system::New();
        s->name = name;
        return s;
    }

    std::filesystem::path dir_;
};

TEST_F(FilesTest, FactionLinesMatchNamesIgnoringCaseAndTheLaterLineWins) {
    const auto a = addSystem("Aolol");
    const auto b = addSystem("Chej");
    const auto c = addSystem("Zetia");
    // Three name lines for three systems, although two of the lines name the same one. Then come
    // the label count and, for each label, a text line, x and y.
    const std::string file = "chej=2\r\nAOLOL=4\r\nChej=5\r\n" + int32Bytes(2) + "Taoist\r\n" + int32Bytes(120) +
                             int32Bytes(-7) + "Colonial\r\n" + int32Bytes(300) + int32Bytes(410);
    const TraceCapture trace;
    loadFactions(*universe, write("factions.ovl", file));
    EXPECT_TRUE(trace.has("factions (6) loaded"));
    EXPECT_EQ(a->factionID, 4);
    EXPECT_EQ(b->factionID, 5);
    EXPECT_EQ(c->factionID, 0);  // no line names it
    EXPECT_EQ(regionNames[0], "");
    EXPECT_EQ(regionNames[3], "TAOIST");
    EXPECT_EQ(regionColours[4], 0xFFFF00);
    // ASSERT rather than EXPECT: the lines below index the list, so a wrong size must stop the
    // test here.
    ASSERT_EQ(universe->regionLabels.size(), 2u);
    EXPECT_EQ(universe->regionLabels[0]->txt, "Taoist");
    EXPECT_EQ(universe->regionLabels[0]->y, -7);
    EXPECT_EQ(universe->regionLabels[1]->x, 300);
}

TEST_F(FilesTest, ShortOrMissingFactionFilesAreHandled) {
    addSystem("Aolol");
    addSystem("Chej");
    // One line only, no label part: no crash, no labels.
    loadFactions(*universe, write("short.ovl", "Aolol=1\r\n"));
    EXPECT_EQ(universe->systems[0]->factionID, 1);
    EXPECT_TRUE(universe->regionLabels.empty());
    // A label count far beyond the data: the records present are read, nothing past the end.
    loadFactions(*universe, write("cut.ovl", "Aolol=1\nChej=2\n" + int32Bytes(1000000) + "Only\r\n" +
                                                 int32Bytes(5) + int32Bytes(6) + "Cut\r\n" + int32Bytes(1)));
    // "Only" has its text and both numbers. "Cut" ends after x, so it gives no label at all, not
    // one with a made-up y.
    ASSERT_EQ(universe->regionLabels.size(), 1u);
    EXPECT_EQ(universe->regionLabels[0]->txt, "Only");
    // A count of zero leaves the labels empty.
    universe->regionLabels.clear();
    loadFactions(*universe, write("zero.ovl", "Aolol=1\r\nChej=2\r\n" + int32Bytes(0)));
    EXPECT_TRUE(universe->regionLabels.empty());
    // A file that is short still loads, but one that cannot be opened throws.
    EXPECT_THROW(loadFactions(*universe, (dir_ / "missing.ovl").string()), GalaxyError);
}

TEST_F(FilesTest, WrittenFactionsReadBackTheSame) {
    addSystem("Aolol")->factionID = 3;
    addSystem("Chej")->factionID = 1;
    auto label = std::make_shared<regionLabel>();
    label->txt = "Shou De";
    label->x = 12;
    label->y = 34;
    universe->regionLabels.add(label);
    const auto path = (dir_ / "out.ovl").string();
    ASSERT_TRUE(saveFactions(*universe, path));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Comparing the whole file fixes the layout as well as the values: systems in list order, CRLF
    // after each text, then the count and the numbers as four bytes each.
    EXPECT_EQ(bytes, "Aolol=3\r\nChej=1\r\n" + int32Bytes(1) + "Shou De\r\n" + int32Bytes(12) + int32Bytes(34));

    // Wipe what was just saved, so the values checked below can come only from the file.
    for (const auto& s : universe->systems) s->factionID = 0;
    universe->regionLabels.clear();
    loadFactions(*universe, path);
    EXPECT_EQ(universe->systems[0]->factionID, 3);
    EXPECT_EQ(universe->systems[1]->factionID, 1);
    ASSERT_EQ(universe->regionLabels.size(), 1u);
    EXPECT_EQ(universe->regionLabels[0]->txt, "Shou De");
    // The parent folders do not exist, so the file cannot be created; the writer reports this by
    // returning false, where the reader throws.
    EXPECT_FALSE(saveFactions(*universe, (dir_ / "no" / "such" / "folder.ovl").string()));
}

TEST_F(FilesTest, NebulaLinesGiveCentresAndRadii) {
    // The three lines differ in the radius field: a whole number, a decimal, and none at all.
    nebulaPosition::loadNebulaPositions(write("n0_pos.ovl", "332,236,22\r\n468,288,28.9\n10,20\r\n"));
    ASSERT_EQ(nebulaPositionList.size(), 3u);
    EXPECT_EQ(nebulaPositionList[0]->mapx, 332);
    EXPECT_EQ(nebulaPositionList[0]->mapy, 236);
    EXPECT_EQ(nebulaPositionList[0]->radius, 22.0f);
    EXPECT_EQ(nebulaPositionList[1]->radius, 28.0f);  // the leading digits of the field
    EXPECT_EQ(nebulaPositionList[2]->radius, 0.0f);   // a missing field reads as 0
    EXPECT_EQ(nebulaPositionList[0]->m2, 40);
    EXPECT_THROW(nebulaPosition::loadNebulaPositions((dir_ / "missing.ovl").string()), GalaxyError);
}

TEST_F(FilesTest, WrittenNebulaeReadBackTheSame) {
    nebulaPosition::createNebulaPosition(332, 236, 22);
    nebulaPosition::createNebulaPosition(-4, 610, 0);
    // Index 1 is the second nebula created above, which relies on the list being empty when the
    // test starts.
    nebulaPositionList[1]->radius = 57.5f;  // sized by dragging: written as a decimal number
    const std::string path = (dir_ / "n0_pos.ovl").string();
    ASSERT_TRUE(nebulaPosition::saveNebulaPositions(path));
    std::ifstream in(path, std::ios::binary);
    std::string firstLine;
    std::getline(in, firstLine);
    // getline drops the "\n" but keeps the "\r", as the file is opened in binary. The radius is
    // written with seven decimals even when it is whole.
    EXPECT_EQ(firstLine, "332,236,22.0000000\r");

    nebulaPositionList.clear();
    nebulaPosition::loadNebulaPositions(path);
    ASSERT_EQ(nebulaPositionList.size(), 2u);
    EXPECT_EQ(nebulaPositionList[0]->mapx, 332);
    EXPECT_EQ(nebulaPositionList[0]->mapy, 236);
    EXPECT_EQ(nebulaPositionList[0]->radius, 22.0f);
    EXPECT_EQ(nebulaPositionList[1]->mapx, -4);
    EXPECT_EQ(nebulaPositionList[1]->radius, 57.0f);  // read back by its leading digits
    EXPECT_FALSE(nebulaPosition::saveNebulaPositions((dir_ / "no" / "such" / "folder.ovl").string()));
    // The list is global, so empty it rather than leave these nebulae to whatever runs next.
    nebulaPositionList.clear();
}

// Checks the default data itself. It does not use the fixture, so it has to reset the world on its
// own.
TEST(DefaultData, NameListFactionsAndNebulae) {
    const std::string data = testing::sourceDataFolder();
    testing::resetWorld();
    universe->setupRandomNames(data + "/text/names2.ovl");
    std::set<std::string> seen;
    for (const auto& n : universe->randomNames) {
        EXPECT_FALSE(platform::trim(n).empty());
        // insert().second is false when the lowered name is already in the set, so names differing
        // only in case count as duplicates.
        EXPECT_TRUE(seen.insert(platform::lower(n)).second) << "duplicate name " << n;
    }
    EXPECT_GE(seen.size(), 300u);

    testing::generateGalaxy(data);
    for (const auto& s : universe->systems) {
        // 0 is what a system keeps when no faction line names it, so the lower bound catches a
        // system left without a faction.
        EXPECT_GE(s->factionID, 1) << s->name;
        EXPECT_LE(s->factionID, 5) << s->name;
    }
    EXPECT_EQ(universe->regionLabels.size(), 5u);
    for (const auto& label : universe->regionLabels) {
        EXPECT_GE(label->x, 0);
        EXPECT_LT(label->x, 800);
    }

    nebulaPosition::loadNebulaPositions(data + "/text/n0_pos.ovl");
    // Without this an empty list would pass, since the loop below would check nothing.
    ASSERT_FALSE(nebulaPositionList.empty());
    for (const auto& n : nebulaPositionList) {
        // A missing radius field reads as 0, so the strict bound also catches an incomplete line.
        EXPECT_GT(n->radius, 0.0f);
        EXPECT_GE(n->mapx, 0);
        EXPECT_LT(n->mapx, 800);
    }
}

}  // namespace
}  // namespace game
