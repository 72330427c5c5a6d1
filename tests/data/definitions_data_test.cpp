// The authored weapon and upgrade definitions of the built data set, loaded through the game's own readers (in
// a scratch copy of the folders they use): every file loads without a warning, its pictures and sounds exist,
// and the names, departments and grades the game asks for are there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "game/base/encoded_data.h"
#include "game/ships/upgrades.h"
#include "game/ships/weapon_images.h"
#include "game/ships/weapons.h"
#include "platform/pixmap.h"
#include "tests/game/trace_capture.h"
#include "tests/platform/temp_folder.h"
#include "tools/data_manifest.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Runs the game's weapon and upgrade loaders over a scratch copy of the built folders, then checks
// the lists they fill against the manifest and against names spelled out in the tests. SetUp reads
// the manifest and copies the folders under a relative data path, the same form of path the tests
// pass to the loaders. The trace member catches the loaders' messages, and the manifest gives the
// number of definitions to expect. TearDown empties the lists, which outlive the fixture, so that
// one test's entries don't reach the next.
class AuthoredDefinitions : public TempFolderTest {
protected:
    void SetUp() override {
        const char* gameDir = std::getenv("GAME_DIR");
        const char* sourceDir = std::getenv("SOURCE_DIR");
        ASSERT_TRUE(gameDir && sourceDir);
        std::string error;
        ASSERT_TRUE(data_manifest::read(std::string(sourceDir) + "/tools/data_manifest.txt", manifest_, error)) << error;
        TempFolderTest::SetUp();
        for (const char* folder : {"weapons", "upgrades", "sounds/weapons", "images/bullets", "images/weapons",
                                   "images/upgrades"}) {
            // Created first because fs::copy makes only the last folder of its target:
            // sounds/weapons would fail without data/sounds. Copying into a folder that exists
            // puts the contents straight into it.
            fs::create_directories(fs::path("data") / folder);
            fs::copy(fs::path(gameDir) / "data" / folder, fs::path("data") / folder, fs::copy_options::recursive);
        }
        // This picture lies directly in data/images, outside the folders copied above; the loop
        // has already made its target folder.
        fs::copy_file(fs::path(gameDir) / "data/images/brokenImage.png", "data/images/brokenImage.png");
    }
    void TearDown() override {
        weaponList.clear();
        upgradeList.clear();
        deleteWeaponImages();
        tempFileList.clear();
        TempFolderTest::TearDown();
    }
    // Counts the entries of one kind whose path begins with the prefix. The callers' closing slash
    // matters: "data/weapons/" doesn't match a path such as "data/weapons2/x".
    size_t listed(const std::string& kind, const std::string& prefix) const {
        return static_cast<size_t>(std::count_if(manifest_.begin(), manifest_.end(), [&](const data_manifest::Entry& e) {
            return e.kind == kind && e.path.rfind(prefix, 0) == 0;
        }));
    }

    std::vector<data_manifest::Entry> manifest_;
    TraceCapture trace_;
};

TEST_F(AuthoredDefinitions, WeaponsLoadWithTheirBulletsSoundsAndShopPictures) {
    loadAllWeapons("data/weapons");
    // Comparing with an empty vector makes a failure print the warnings themselves.
    EXPECT_EQ(trace_.startingWith("warning:"), std::vector<std::string>{});
    // Catches a definition that was dropped without a warning, and stops the test before the loop
    // can pass over an empty list.
    ASSERT_EQ(weaponList.size(), listed("weapon", "data/weapons/"));
    std::set<std::string> names;
    for (const auto& w : weaponList) {
        SCOPED_TRACE(w->name);
        names.insert(w->name);
        EXPECT_TRUE(w->sound1) << w->soundFile;
        EXPECT_TRUE(fs::exists("data/images/weapons/" + w->name + ".png"));
        EXPECT_GT(w->cost, 0);
        EXPECT_GT(w->life, 0);
        EXPECT_GE(w->bulletCount, 1);
        EXPECT_GT(w->ticker, 0);
        if (w->homing) {
            EXPECT_GT(w->turnSpeed, 0);
        }
        // The compiled bullet holds exactly the painted bullet picture's pixels.
        const auto compiled = platform::loadPixmap(w->imageFile);
        // The painted picture is found by the weapon's name, so renaming a weapon means renaming
        // its bullet and shop pictures too.
        const auto painted = platform::loadPixmap("data/images/bullets/" + w->name + ".png");
        ASSERT_TRUE(compiled && painted);
        EXPECT_TRUE(*compiled == *painted);
    }
    for (const char* required : {"plasma cannon", "alecto 5 gattling gun", "ion cannon ii", kPoliceWeaponName})
        EXPECT_TRUE(getWeaponByName(required)) << required;
    EXPECT_TRUE(getRandomHomingWeapon());
    // Every pirate grade has candidates to draw from, and so has "random".
    for (int32_t grade = 1; grade <= 5; ++grade) EXPECT_TRUE(getRandomWeaponOfGrade(grade)) << grade;
}

TEST_F(AuthoredDefinitions, UpgradesLoadWithTheirPicturesAndTheNamesAndDepartmentsTheGameUses) {
    loadUpgradeDefinitions("data/upgrades", nullptr);
    EXPECT_EQ(trace_.startingWith("warning:"), std::vector<std::string>{});
    ASSERT_EQ(upgradeList.size(), listed("coded", "data/upgrades/"));
    std::set<std::string> departments;
    std::map<std::string, std::shared_ptr<upgrade>> byName;
    int withTwoIncompat = 0;
    for (const auto& u : upgradeList) {
        SCOPED_TRACE(u->name);
        // emplace refuses a name already in the map and keeps the first definition, so a duplicate
        // shows up here.
        EXPECT_TRUE(byName.emplace(u->name, u).second) << "two definitions of one name";
        departments.insert(u->department);
        EXPECT_TRUE(fs::exists(u->upgradeImageFile)) << u->upgradeImageFile;
        EXPECT_FALSE(u->desc.empty());
        EXPECT_GT(u->cost, 0);
        // The comparison adds 1 or 0, so this counts the upgrades with at least two
        // incompatibilities.
        withTwoIncompat += u->incompat.size() >= 2;
    }
    // The spellings mix cases: "standard buoy" here is the key "STANDARD BUOY" further down, so
    // the lookup has to ignore case. The department check that follows is an exact match.
    for (const char* name :
         {"basic split collapse accelerator", "show mission in map", "autofly", "low fuel reminder", "expert hud mode",
          "standard buoy", "research buoy", "range asteroid scanner", "autopilot", "spark boost", "credit history",
          "recon camera", "M2 auto missile reloader", "advanced combat ship scanner", "combat ship scanner",
          "local field dampner", "SPLIT SIGNIATURE READER", "BIO READER", "haggling skills", "translator",
          "pilot imager", "system planet viewer", "target imager", "whos docking", "whos targetting me"})
        EXPECT_TRUE(findUpgradeDefinition(name)) << name;
    for (const char* department :
         {"AFTER BURNER", "ASTEROID SCANNER", "CARGO SCANNER", "COMMS", "ECM", "FUEL CONSUMPTION", "FUEL SCOOP",
          "LATERAL THRUSTER", "SPLIT COMPUTER", "SPLIT SETTINGS", "THRUSTER", "TRACTOR BEAM", "CARGO EXPANDER",
          "SHIELD RECHARGER"})
        EXPECT_TRUE(departments.count(department)) << department;
    std::set<float> tractorValues;
    for (const auto& u : upgradeList)
        if (u->department == "TRACTOR BEAM") tractorValues.insert(u->value);
    // A set drops repeats, so this demands that 18, 19 and 20 each occur and no other value does;
    // two tractor beams sharing 19 would still pass. Whole numbers this small are exact as floats,
    // so plain equality works.
    EXPECT_EQ(tractorValues, (std::set<float>{18, 19, 20}));
    EXPECT_GE(withTwoIncompat, 1);
    // The buoys come only from the tractor beam: never loot, never released.
    EXPECT_EQ(byName["STANDARD BUOY"]->everAvailable, 0);
    EXPECT_EQ(byName["RESEARCH BUOY"]->everAvailable, 0);
    for (const auto& u : upgradeList) {
        // Pictures are loaded only now, as a separate step after the definitions, and a null one
        // ends the test before its width is read.
        u->loadUpgradeImage();
        ASSERT_TRUE(u->image);
        EXPECT_EQ(u->image->width(), 96) << "the upgrade's own picture, not the broken-image one";
    }
}

}  // namespace
}  // namespace game
