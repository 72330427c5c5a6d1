// Upgrade definitions: reading coded upgrade files (fields, incompatibility lists, files that end early), the
// recursive folder walk and its name tests, part numbers, sorting, lookups, loot and release, and the writer.
#include "game/ships/upgrades.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/ui_kit/timed_texts.h"
#include "game/base/encoded_data.h"
#include "game/ships/ship_lists.h"
#include "game/ships/player_ship.h"
#include "game/ships/station.h"
#include "platform/random.h"
#include "tests/game/trace_capture.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

// The plain text of an upgrade file in the format's order, with the given incompatibility lines.
std::string upgradeText(const std::string& name, int cost, const std::vector<std::string>& incompat = {},
                        int avail = 0, const std::string& department = "hud") {
    // The labels after=, cargo= and dept= differ from those the writer puts out. That does no
    // harm, because the reader goes by the position of a line and not by its label.
    std::string text = "name=" + name + "\r\ncost=" + std::to_string(cost) + "\r\nafter=0\r\navail=" +
                       std::to_string(avail) + "\r\ndesc=x\r\nonce=1\r\ncargo=1\r\ndept=" + department +
                       "\r\nvalue=1\r\n[incompat]\r\n";
    for (const auto& d : incompat) text += d + "\r\n";
    return text + "[incompat]\r\nimage=data/images/upgrades/" + name + ".png\r\n";
}

// The files live in a temporary folder that is the working folder during a test, which is why the
// paths are relative. Loading fills the global upgradeList and records decoded files in
// tempFileList, so both are emptied after each test.
class UpgradeTest : public TempFolderTest {
protected:
    void TearDown() override {
        upgradeList.clear();
        tempFileList.clear();
        TempFolderTest::TearDown();
    }
    // Stores a plain text as the coded file the game reads.
    static void putCoded(const std::string& path, const std::string& plain) {
        Bytes coded;
        std::string error;
        // A failed ASSERT leaves only this helper. The calling test goes on and then fails on the
        // definition it does not find.
        ASSERT_TRUE(encodeData(Bytes(plain.begin(), plain.end()), coded, error)) << error;
        put(path, std::string(coded.begin(), coded.end()));
    }
    // Removing the folder first makes sure that exactly one file is there to read. The result is
    // null unless the list ends with one entry, so repeated calls rely on a load replacing the
    // earlier definitions.
    static std::shared_ptr<upgrade> loadOne(const std::string& plain) {
        std::filesystem::remove_all("data/upgrades");
        putCoded("data/upgrades/one.ovl", plain);
        loadUpgradeDefinitions("data/upgrades", nullptr);
        return upgradeList.size() == 1 ? upgradeList[0] : nullptr;
    }
    // Reader warnings are trace lines that start with "warning:", counted since the capture began
    // or its lines were last cleared.
    size_t warnings() const { return trace_.startingWith("warning:").size(); }

    TraceCapture trace_;
};

// The text uses odd labels, bare line feeds and a marker named [anything], and is still read in
// full, because each line's place decides which field it fills.
TEST_F(UpgradeTest, ReadsTheLinesInTheirFixedOrder) {
    const auto u = loadOne(
        "key=Tractor Beam Mk II\ncost=1000\nwhatever=999\navail=1\ndesc=Pulls things=in\nonce=1\ncargo=3\n"
        "dept=tractor beam\nvalue=19.5\n[anything]\n  scanner \nEcm\n[incompat]\npicture=data/images/a b.png\n"
        "lines after the picture are not read\n");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->name, "TRACTOR BEAM MK II");
    EXPECT_EQ(u->cost, 1000);
    // 1000 / 25 = 40: the value is derived from the cost, and the 999 on the third line is passed
    // over.
    EXPECT_EQ(u->availableAfter, 40.0f);
    EXPECT_EQ(u->avail, 1);
    EXPECT_EQ(u->desc, "PULLS THINGS") << "a value ends at a second \"=\"";
    EXPECT_EQ(u->once, 1);
    EXPECT_EQ(u->cargoSpaceTaken, 3);
    EXPECT_EQ(u->department, "TRACTOR BEAM");
    EXPECT_EQ(u->value, 19.5f);
    EXPECT_EQ(u->incompat, (std::vector<std::string>{"SCANNER", "ECM"})) << "both lines, trimmed and upper-cased";
    EXPECT_EQ(u->upgradeImageFile, "data/images/a b.png") << "as written";
    EXPECT_EQ(u->everAvailable, 1);
    EXPECT_EQ(u->minT, 0);
    EXPECT_EQ(u->newValue, 0);
    EXPECT_FALSE(u->image) << "loaded on request only";
    EXPECT_EQ(warnings(), 0u);
}

TEST_F(UpgradeTest, AFileThatEndsEarlyKeepsWhatItHolds) {
    // Each case pairs a cut-off text with the incompatibility list and department that should
    // survive. The third stops before the department line, so both are left empty.
    struct Case {
        std::string text;
        std::vector<std::string> incompat;
        std::string department;
    } cases[] = {
        {"name=a\ncost=50\nx=0\navail=1\ndesc=d\nonce=0\ncargo=1\ndept=ecm\nvalue=2\n[incompat]\nhud\ncomms\n",
         {"HUD", "COMMS"}, "ECM"},                                              // before the closing marker
        {"name=a\ncost=50\nx=0\navail=1\ndesc=d\nonce=0\ncargo=1\ndept=ecm\nvalue=2\n[incompat]\nhud\n[incompat]\n",
         {"HUD"}, "ECM"},                                                       // before the picture line
        {"name=a\ncost=50\nx=0\navail=1\ndesc=d\n", {}, ""},                    // in the middle of the values
    };
    for (const auto& c : cases) {
        // All cases share one capture, so the warning of the previous case must go before this one
        // is counted.
        trace_.lines.clear();
        const auto u = loadOne(c.text);
        ASSERT_TRUE(u) << c.text;
        EXPECT_EQ(u->name, "A");
        EXPECT_EQ(u->cost, 50);
        EXPECT_EQ(u->incompat, c.incompat);
        EXPECT_EQ(u->department, c.department);
        EXPECT_EQ(u->upgradeImageFile, "");
        // rfind gives the index of the last dash; adding 1 for the dash and 12 for the characters
        // after it gives the full length. A file that ends early still gets its part number.
        EXPECT_EQ(u->partNumber.size(), u->partNumber.rfind('-') + 13);
        EXPECT_EQ(warnings(), 1u) << c.text;
    }
}

TEST_F(UpgradeTest, WalksTheFolderRecursivelyAndReadsOnlyUpgradeFiles) {
    putCoded("data/upgrades/top.ovl", upgradeText("top", 10));
    putCoded("data/upgrades/hud/deep/er/deep.ovl", upgradeText("deep", 20));
    // The [NEVER] stands in the file name and not in the text, and it turns everAvailable to 0.
    putCoded("data/upgrades/special/buoy [NEVER] one.ovl", upgradeText("buoy", 30));
    // The extension test minds the case, so .OVL is passed over. The next two files have the right
    // extension but carry ds_store in their names, in either case, and are skipped too.
    putCoded("data/upgrades/upper.OVL", upgradeText("upper", 1));
    putCoded("data/upgrades/._DS_Store.ovl", upgradeText("mac", 1));
    putCoded("data/upgrades/folder_ds_store.ovl", upgradeText("mac2", 1));
    put("data/upgrades/notes.txt", "not an upgrade");
    // The link's target counts from the folder that holds it, so ".." leads from hud back to
    // data/upgrades. A walk that followed it would come round to the same files again.
    std::filesystem::create_directory_symlink("..", "data/upgrades/hud/loop");  // a link back up: read once

    loadUpgradeDefinitions("data/upgrades", nullptr);

    std::map<std::string, int32_t> everAvailable;
    for (const auto& u : upgradeList) everAvailable[u->name] = u->everAvailable;
    EXPECT_EQ(everAvailable, (std::map<std::string, int32_t>{{"TOP", 1}, {"DEEP", 1}, {"BUOY", 0}}));
    for (const auto& u : upgradeList) {
        // The last dash is the one that counts, because the prefix I-DD3 has a dash of its own.
        const size_t dash = u->partNumber.rfind('-');
        ASSERT_NE(dash, std::string::npos) << u->partNumber;
        EXPECT_EQ(u->partNumber.size() - dash - 1, 12u) << u->partNumber;
    }
    EXPECT_EQ(warnings(), 0u);
    EXPECT_FALSE(tempFileList.empty()) << "decoded through resolveDataFile, deleted at exit";
}

TEST(UpgradePartNumbers, PrefixDashAndLettersOrDigits) {
    const std::set<std::string> prefixes = {"A", "B", "R", "C", "DFFD", "I-DD3", "DH", "BS", "P", "W"};
    // The fixed seed makes the 2000 numbers the same on every run, so the checks on sets and
    // shares below cannot fail by chance now and then.
    platform::seedRandom(77);
    std::set<std::string> prefixesSeen;
    std::set<size_t> lengths;
    int letters = 0, digits = 0;
    for (int i = 0; i < 2000; ++i) {
        // Odd turns ask for 12 characters. Even turns pass -1, which leaves the length to chance
        // between 3 and 5, and together they give the set {3, 4, 5, 12} expected below.
        const std::string number = upgrade::getPartNumber(i % 2 ? 12 : -1);
        const size_t dash = number.rfind('-');
        ASSERT_NE(dash, std::string::npos);
        prefixesSeen.insert(number.substr(0, dash));
        const std::string tail = number.substr(dash + 1);
        lengths.insert(tail.size());
        for (char ch : tail) {
            // The cast is needed because the character tests are undefined for negative values,
            // which a plain char can hold.
            ASSERT_TRUE(std::isupper(static_cast<unsigned char>(ch)) || std::isdigit(static_cast<unsigned char>(ch))) << number;
            (std::isdigit(static_cast<unsigned char>(ch)) ? digits : letters)++;
        }
    }
    EXPECT_EQ(prefixesSeen, prefixes);
    EXPECT_EQ(lengths, (std::set<size_t>{3, 4, 5, 12}));
    // Three quarters of the characters are letters. The 1000 long tails alone give 12000
    // characters and the short ones at least 3000 more, so chance moves the share by well under
    // the 0.02 allowed.
    EXPECT_NEAR(static_cast<double>(letters) / (letters + digits), 0.75, 0.02);
}

// These tests put bare definitions straight into the list, without files, and inherit the clean-up
// that empties it again.
class UpgradeList : public UpgradeTest {
protected:
    std::shared_ptr<upgrade> add(const std::string& name, int32_t cost, int32_t avail = 0, int32_t everAvailable = 1) {
        auto u = std::make_shared<upgrade>();
        // The same rule as in the reader, cost / 25, so a cost of 500 gives 20.
        u->name = name, u->cost = cost, u->availableAfter = static_cast<float>(cost) / 25.0f;
        u->avail = avail, u->everAvailable = everAvailable;
        upgradeList.add(u);
        return u;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& u : upgradeList) out.push_back(u->name);
        return out;
    }
};

TEST_F(UpgradeList, CompareAndTheStartUpSortPutTheCheapestFirstKeepingEquals) {
    const auto a = add("A", 500), b = add("B", 100), c = add("C", 500), d = add("D", 100), e = add("E", 0);
    EXPECT_EQ(a->compare(c.get()), 0);
    // The sign is the reverse of the usual one: a cheaper upgrade compared with a dearer one gives
    // 1. Anyone who sorts with compare has to allow for that.
    EXPECT_EQ(b->compare(a.get()), 1) << "the other's is larger";
    EXPECT_EQ(a->compare(b.get()), -1);
    EXPECT_EQ(a->compare(nullptr), 0);
    sortUpgradeList();
    // The sort is stable: B stays before D at 100 and A before C at 500, in the order they were
    // added.
    EXPECT_EQ(names(), (std::vector<std::string>{"E", "B", "D", "A", "C"}));
}

TEST_F(UpgradeList, LookupsByUpperCaseNameAndIgnoringCase) {
    // Two entries differ only in case. Both lookups give the cost of 1, the first by its exact
    // match with the upper-cased argument, the second because it meets this entry first.
    add("AUTOPILOT", 1);
    add("autopilot", 2);
    EXPECT_EQ(findUpgradeDefinition("autoPilot")->cost, 1);
    EXPECT_EQ(getUpgradeByName("AutoPilot")->cost, 1);
    upgradeList.clear();
    add("autopilot", 2);  // not upper case: findUpgradeDefinition compares with the upper-cased argument
    EXPECT_FALSE(findUpgradeDefinition("autopilot"));
    EXPECT_EQ(getUpgradeByName("AUTOPILOT")->cost, 2);
    // The whole name has to match; the beginning of one is not enough.
    EXPECT_FALSE(getUpgradeByName("auto"));
}

TEST_F(UpgradeList, LootIsNeverANeverUpgradeOrAFreeOneAndIsReleasedByBeingPicked) {
    add("RELEASED", 100, 1);
    add("HIDDEN", 200, 0);
    add("NEVER", 300, 0, 0);
    // This one is marked as released but has everAvailable 0, and that alone keeps it out of the
    // loot.
    add("NEVER RELEASED", 300, 1, 0);
    add("FREE", 0, 1);
    platform::seedRandom(5);
    std::map<std::string, int> picked;
    // At 1 in 142 a draw, missing HIDDEN 3000 times in a row has a chance of roughly e to the
    // power of -21. Once picked it counts as released and can come up in ordinary draws as well.
    for (int i = 0; i < 3000; ++i) ++picked[pickLootUpgradeName()];
    // The sum also rules out empty results, since those would be counted under the empty name.
    EXPECT_EQ(picked["RELEASED"] + picked["HIDDEN"], 3000) << "never a [never] upgrade, a free one or none";
    EXPECT_GT(picked["HIDDEN"], 0) << "a 1 in 142 chance of an unreleased one, which is then released";
    EXPECT_EQ(findUpgradeDefinition("HIDDEN")->avail, 1);
    EXPECT_EQ(findUpgradeDefinition("NEVER")->avail, 0);

    // What is left fails one condition each: the first has everAvailable 0, the second costs
    // nothing.
    upgradeList.clear();
    add("NEVER", 300, 1, 0);
    add("FREE", 0, 1);
    EXPECT_EQ(pickLootUpgradeName(), "") << "no upgrade qualifies";

    // With nothing released, loot is empty until the 1 in 142 draw picks an unreleased one and releases it.
    upgradeList.clear();
    add("ONLY UNRELEASED", 100, 0);
    // The count bounds the loop below, which would otherwise run for ever if the upgrade were
    // never released. 5000 misses in a row at 1 in 142 are practically impossible.
    int empty = 0;
    while (pickLootUpgradeName().empty()) ASSERT_LT(++empty, 5000);
    EXPECT_GT(empty, 0);
    EXPECT_EQ(findUpgradeDefinition("ONLY UNRELEASED")->avail, 1);
    // After its release the upgrade is the only candidate and comes up in every draw, so loot is
    // no longer empty.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(pickLootUpgradeName(), "ONLY UNRELEASED");
}

TEST_F(UpgradeList, ReleaseMakesOneUnreleasedOfferableUpgradeAvailable) {
    add("ON SALE", 100, 1);
    add("NEVER", 300, 0, 0);
    add("FREE", 0, 0);
    // Both candidates cost the same, so the message differs only in the name, whichever is drawn.
    // The three above are out: one is already released, one is never offered and one is free.
    add("NEW", 2000, 0);
    add("NEWER", 2000, 0);
    platform::seedRandom(9);
    clearInformation();
    // Something has to be on the ticker already, or the check for a single message would not show
    // that the old one was cleared.
    postInformation("an earlier message", 0, 0);
    releaseRandomUpgrade();
    ASSERT_EQ(informationList.size(), 1u) << "an important message clears the ticker";
    // The draw decides which one goes first, so the test reads it from avail and expects the other
    // one in the second release.
    const std::string released = findUpgradeDefinition("NEW")->avail ? "NEW" : "NEWER";
    EXPECT_EQ(informationList[0]->txt, "A NEW UPGRADE HAS BECOME AVAILABLE. " + released +
                                           " WILL COST AROUND $2,000 AND MAY BE AVAILABLE AT A STATION NEAR YOU.               ");
    EXPECT_EQ(informationList[0]->important, 1);
    // With a player's ship near a station, the station offers it at once.
    yourShip = smallShip::New<playerControlled>();
    // The station is tied to the ship by hand through nearestStation, so no positions or distances
    // are involved.
    const auto near = smallShip::New<station>();
    yourShip->nearestStation = near;
    releaseRandomUpgrade();
    ASSERT_EQ(near->upgradesAvailableToBuy.size(), 1u);
    EXPECT_EQ(near->upgradesAvailableToBuy[0]->name, released == "NEW" ? "NEWER" : "NEW");
    yourShip.reset();
    // Ships made with New stay in the shared list until they are taken out, so both the player's
    // ship and the station are cleared here.
    currentShips.clear();
    EXPECT_EQ(findUpgradeDefinition("NEW")->avail + findUpgradeDefinition("NEWER")->avail, 2);
    // NEW and NEWER are both out by now. The call must then leave the two unsuitable upgrades as
    // they are, not fall back on one of them.
    releaseRandomUpgrade();  // nothing left to release
    EXPECT_EQ(findUpgradeDefinition("NEVER")->avail, 0);
    EXPECT_EQ(findUpgradeDefinition("FREE")->avail, 0);
    clearInformation();
}

TEST_F(UpgradeTest, TheWriterWritesWhatTheReaderReads) {
    upgrade u;
    // The name is in mixed case: the writer keeps it as given, and it is the reader that turns it
    // into capitals.
    u.name = "Range Asteroid Scanner";
    u.cost = 9400;
    u.avail = 1;
    u.desc = "Shades asteroids by worth.";
    u.once = 1;
    u.cargoSpaceTaken = 2;
    u.department = "asteroid scanner";
    // A small value shows that the writer keeps enough decimals: it must appear as 0.0005 and read
    // back as exactly the same float.
    u.value = 0.0005f;
    u.incompat = {"asteroid scanner", "tractor beam"};
    u.upgradeImageFile = "data/images/upgrades/range asteroid scanner.png";
    std::string error;
    std::filesystem::create_directories("data/upgrades/scanners");
    ASSERT_TRUE(writeUpgradeFile("data/upgrades/scanners/range.ovl", u, true, error)) << error;
    // The third argument chooses between the coded form, which the loader reads below, and plain
    // text, which can be compared line by line.
    ASSERT_TRUE(writeUpgradeFile("plain.ovl", u, false, error)) << error;
    // availableAfter is not set in u, yet the file holds 376: the writer derives it from the cost,
    // 9400 / 25. Lines end in a carriage return and a line feed, the last one included.
    EXPECT_EQ(get("plain.ovl"),
              "name=Range Asteroid Scanner\r\ncost=9400\r\navailableAfter=376\r\navail=1\r\n"
              "desc=Shades asteroids by worth.\r\nonce=1\r\ncargoSpaceTaken=2\r\ndepartment=asteroid scanner\r\n"
              "value=0.0005\r\n[incompat]\r\nasteroid scanner\r\ntractor beam\r\n[incompat]\r\n"
              "image=data/images/upgrades/range asteroid scanner.png\r\n");

    loadUpgradeDefinitions("data/upgrades", nullptr);
    ASSERT_EQ(upgradeList.size(), 1u);
    const auto& back = *upgradeList[0];
    EXPECT_EQ(back.name, "RANGE ASTEROID SCANNER");
    EXPECT_EQ(back.cost, 9400);
    EXPECT_EQ(back.avail, 1);
    EXPECT_EQ(back.desc, "SHADES ASTEROIDS BY WORTH.");
    EXPECT_EQ(back.once, 1);
    EXPECT_EQ(back.cargoSpaceTaken, 2);
    EXPECT_EQ(back.department, "ASTEROID SCANNER");
    EXPECT_EQ(back.value, 0.0005f);
    EXPECT_EQ(back.incompat, (std::vector<std::string>{"ASTEROID SCANNER", "TRACTOR BEAM"}));
    // The picture path is the one text that keeps its case on reading, since a file system may
    // tell upper from lower case.
    EXPECT_EQ(back.upgradeImageFile, u.upgradeImageFile);

    // The loop goes through the text fields by member pointer. The reader ends a value at a second
    // equals sign, so "a=b" would come back as "a", and the writer refuses it instead of losing
    // the rest.
    for (auto bad : {&upgrade::name, &upgrade::desc, &upgrade::department, &upgrade::upgradeImageFile}) {
        upgrade broken = u;
        broken.*bad = "a=b";
        EXPECT_FALSE(writeUpgradeFile("bad.ovl", broken, true, error));
    }
    upgrade marker = u;
    // An entry that looks like the marker would close the list early when read, and the lines
    // after it would land in the wrong fields.
    marker.incompat = {"[incompat]"};
    EXPECT_FALSE(writeUpgradeFile("bad.ovl", marker, true, error));
    // A refusal must come before the file is created, so that no half-written definition is left
    // behind.
    EXPECT_FALSE(std::filesystem::exists("bad.ovl"));
}

TEST_F(UpgradeTest, TheDisplayPictureFallsBackToTheBrokenImage) {
    std::filesystem::create_directories("data/images/upgrades");
    // The two pictures differ in size, so the width alone tells which one was loaded: 20 for the
    // upgrade's own, 6 for the stand-by.
    ASSERT_TRUE(platform::savePixmapPNG(platform::Pixmap(6, 4), "data/images/brokenImage.png"));
    ASSERT_TRUE(platform::savePixmapPNG(platform::Pixmap(20, 10), "data/images/upgrades/x.png"));
    upgrade u;
    u.upgradeImageFile = "data/images/upgrades/x.png";
    u.loadUpgradeImage();
    ASSERT_TRUE(u.image);
    EXPECT_EQ(u.image->width(), 20);
    // The handle is in the middle of the picture: half of the height of 10.
    EXPECT_EQ(u.image->handleY(), 5.0f);
    EXPECT_EQ(u.image->flags(), platform::kFilteredImage | platform::kMipmappedImage);
    u.upgradeImageFile = "data/images/upgrades/missing.png";
    // The second load on the same object has to replace the picture already there; keeping the old
    // one would leave the width at 20.
    u.loadUpgradeImage();
    ASSERT_TRUE(u.image);
    EXPECT_EQ(u.image->width(), 6);
}

}  // namespace
}  // namespace game
