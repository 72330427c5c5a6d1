// The default data set's ship kinds, read from the built data folder by the game's own reader: every definition
// loads with no warning, and the kinds the game names, draws at random or gives to pirates are there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "game/base/encoded_data.h"
#include "game/ships/ship_kinds.h"
#include "platform/text.h"
#include "tests/platform/temp_folder.h"
#include "tools/data_manifest.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The kinds are read from a copy of the built data/ships (the reader writes decoded copies beside the files).
class ShipKindData : public TempFolderTest {
protected:
    void SetUp() override {
        const char* gameDir = std::getenv("GAME_DIR");
        const char* sourceDir = std::getenv("SOURCE_DIR");
        ASSERT_TRUE(gameDir && sourceDir);
        TempFolderTest::SetUp();
        fs::create_directories("data");
        fs::copy(fs::path(gameDir) / "data/ships", "data/ships");
        std::string error;
        ASSERT_TRUE(data_manifest::read((fs::path(sourceDir) / "tools/data_manifest.txt").string(), manifest_, error))
            << error;
    }
    void TearDown() override {
        shipKinds.clear();
        tempFileList.clear();
        TempFolderTest::TearDown();
    }

    // The definitions the manifest lists: coded files of data/ships whose names hold no "_".
    std::vector<std::string> definitions() const {
        std::vector<std::string> paths;
        for (const auto& e : manifest_)
            if (e.kind == "coded" && e.path.rfind("data/ships/", 0) == 0 && e.path.find('_') == std::string::npos)
                paths.push_back(e.path);
        return paths;
    }

    std::vector<data_manifest::Entry> manifest_;
};

TEST_F(ShipKindData, EveryDefinitionLoadsWithNoWarningAndIsComplete) {
    const auto paths = definitions();
    EXPECT_GE(paths.size(), 12u);
    std::set<std::string> names;
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        std::vector<std::string> warnings;
        const auto kind = loadShipKind(path, &warnings);
        EXPECT_EQ(warnings, std::vector<std::string>{});
        EXPECT_TRUE(names.insert(platform::lower(kind->ShipName)).second) << "repeats the name " << kind->ShipName;
        ASSERT_TRUE(kind->image);
        EXPECT_EQ(kind->image->frameCount(), 5);
        EXPECT_EQ(kind->proximityLights.size(), 3u) << "a red, a green and a white running light";
        EXPECT_FALSE(kind->thrusterPositions.empty());
        for (const std::string* text : {&kind->desc, &kind->company, &kind->produced, &kind->trivia})
            EXPECT_FALSE(text->empty());
        EXPECT_GT(kind->turnSpeed, 0);
        EXPECT_GT(kind->enginePower, 0);
    }
}

TEST_F(ShipKindData, TheKindsTheGameNamesAndDrawsAreThere) {
    loadAllShipKinds("data/ships");
    EXPECT_EQ(shipKinds.size(), definitions().size()) << "every definition of the folder, and nothing else";
    for (const char* name : {"Lochu Detra", "police viper", "cleaner scout", "cleaner capital"})
        EXPECT_EQ(platform::lower(getShipKindByName(name)->ShipName), platform::lower(name));
    EXPECT_EQ(getCleanerScoutKind()->everAvailable, 0);
    EXPECT_EQ(getCleanerCapitalKind()->everAvailable, 0);
    EXPECT_GT(getShipKindByName("Lochu Detra")->warpSpeed, 0) << "the player starts with a split drive";
    std::set<std::string> splitDriveKinds, pirateKinds;
    for (int i = 0; i < 400; ++i) {
        splitDriveKinds.insert(platform::lower(getRandomShipKind(1)->ShipName));
        pirateKinds.insert(platform::lower(getRandomPirateShipKind()->ShipName));
    }
    for (const char* excluded : {"shuttle", "cleaner scout", "cleaner capital"})
        EXPECT_FALSE(splitDriveKinds.count(excluded)) << excluded;
    EXPECT_GE(splitDriveKinds.size(), 5u);
    EXPECT_EQ(pirateKinds, (std::set<std::string>{"caroliiam attack ship", "f-bill", "bac mk iv", "police viper"}));
}

}  // namespace
}  // namespace game
