// The start-up loaders against the built default data set, in a scratch copy of the game folder, on the
// recording screen with a fake clock.
#include "game/base/resources.h"
#include "game/app/startup.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "game/base/draw_helpers.h"
#include "game/base/settings.h"
#include "game/frontend/info_pages.h"
#include "game/universe/body.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/chat_client.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/recording_backend.h"
#include "tests/game/galaxy_fixture.h"
#include "tests/game/game_data.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

class StartupLoaders : public TempFolderTest {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("GAME_DIR"), nullptr);
        TempFolderTest::SetUp();
        testing::copyGameData("data");
        platform::setGraphicsDriver(platform::GraphicsDriver::Recording);
        ASSERT_TRUE(platform::openGraphics(800, 600));
        testing::resetWorld();
    }
    void TearDown() override {
        universe.reset();
        platform::closeGraphics();
        TempFolderTest::TearDown();
    }

    static void loadBoth() {
        loadResources();
        loadResources2();
    }

    platform::FakeClock clock_;
};

TEST_F(StartupLoaders, LoadEverythingOfTheDefaultDataSet) {
    put("data/scripts/left_ABCDEF.tmp", "left by a crash");
    put("data/deep/er/x.tmp", "");
    put("data/upper.TMP", "kept");
    put("data/tmp", "kept: no extension");

    loadBoth();

    EXPECT_EQ(missingResources(), std::vector<std::string>{});
    EXPECT_FALSE(std::filesystem::exists("data/scripts/left_ABCDEF.tmp"));
    EXPECT_FALSE(std::filesystem::exists("data/deep/er/x.tmp"));
    EXPECT_TRUE(std::filesystem::exists("data/upper.TMP"));
    EXPECT_TRUE(std::filesystem::exists("data/tmp"));

    ASSERT_TRUE(universe);
    EXPECT_EQ(universe->systems.size(), kSystemTable.size());
    // The universe's own pictures.
    for (const auto& image : universe->backgroundImages) EXPECT_TRUE(image);
    for (const auto& image : universe->planetImages) EXPECT_TRUE(image);
    for (std::size_t i = 1; i <= 9; ++i) EXPECT_TRUE(universe->dust[i]) << i;
    for (std::size_t i = 1; i <= 11; ++i) EXPECT_TRUE(universe->sunFlares[i]) << i;
    EXPECT_TRUE(universe->glow_image && universe->targetImage && universe->shipLightImages[1] && universe->cloudImage);
    ASSERT_EQ(universe->animations.size(), 1u);
    EXPECT_EQ(universe->animations[0]->frameCount(), 16);
    EXPECT_TRUE(blobImages[0] && blobImages[1] && smokeImage);
    EXPECT_EQ(warpImage->frameCount(), 64);  // the effects' strips, centred
    EXPECT_EQ(explosionImages[0]->frameCount(), 9);
    EXPECT_EQ(explosionImages[0]->handleX(), 25);
    EXPECT_EQ(asteroidParticleImages[1]->frameCount(), 31);
    EXPECT_TRUE(nebulaMapImage);
    EXPECT_EQ(cursorImage->handleX(), 0);  // top-left handle
    EXPECT_EQ(screenFrameImage, hudImages[5]);
    EXPECT_EQ(flashyLightImage->handleY(), 64);
    EXPECT_EQ(universe->distantStars->size(), 161u);
    EXPECT_EQ(universe->dustLayer_near.size(), 8u);
}

TEST_F(StartupLoaders, TwoRunsGiveEverySystemTheSameBackgroundFrame) {
    auto frames = [] {
        std::vector<int32_t> found;
        for (const auto& s : universe->systems) found.push_back(s->backgroundFrame);
        return found;
    };
    loadBoth();
    const auto first = frames();
    testing::resetWorld();
    clock_.advance(12345);  // a different time must not change them
    loadBoth();
    EXPECT_EQ(frames(), first);
    EXPECT_NE(std::count(first.begin(), first.end(), first[0]), static_cast<long>(first.size()));
}

// The online chat is built but switched off: the loader clears its flag and binds no chat client, whatever the
// settings file holds.
TEST_F(StartupLoaders, TheOnlineChatStaysOffWhateverTheSettingsHold) {
    const std::string kept = settingsTexts[5];
    settingsTexts[5] = "http://127.0.0.1:1/";
    onlineChatEnabled = 1;
    loadResources();
    settingsTexts[5] = kept;
    EXPECT_EQ(onlineChatEnabled, 0);
    platform::chatLibrary.OLKA__Send(2, "OLKA_Chat.php?option=getchat", 0, 0);
    EXPECT_EQ(platform::chatLibrary.OLKA_GetNumberOfCommandsInQueue(), 0) << "the chat client is not bound";
}

// A missing or empty picture is not found; one that is there but cannot be read says why.
TEST_F(StartupLoaders, AMissingOrDamagedGalaxyMapEndsStartUpSayingWhich) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::filesystem::remove("data/images/hud/nebula_map.png");
    EXPECT_EXIT(loadResources(), ::testing::ExitedWithCode(1),
                "Could not find image\ndata/images/hud/nebula_map.png\nplease reinstall.");
    put("data/images/hud/nebula_map.png", "");
    EXPECT_EXIT(loadResources(), ::testing::ExitedWithCode(1),
                "Could not find image\ndata/images/hud/nebula_map.png\nplease reinstall.");
    put("data/images/hud/nebula_map.png", "\x89PNG\r\n\x1a\n truncated");
    EXPECT_EXIT(loadResources(), ::testing::ExitedWithCode(1),
                "Could not read image\ndata/images/hud/nebula_map.png\n.+\nplease reinstall.");
}

// The purge of left-over temporary files stays inside the data folder: a link to a folder outside is not
// followed, and links that lead back into the folder (even to itself) visit each folder once.
class PurgeTempFiles : public TempFolderTest {};

TEST_F(PurgeTempFiles, FollowsNoLinkOutOfTheFolderAndVisitsEachFolderOnce) {
    namespace fs = std::filesystem;
    put("outside/keep.tmp", "not the game's");
    put("data/sub/left.tmp", "");
    put("data/sub/deeper/left2.tmp", "");
    fs::create_directory_symlink("../outside", "data/away");
    fs::create_directory_symlink(".", "data/a");
    fs::create_directory_symlink(".", "data/b");
    fs::create_directory_symlink("..", "data/sub/deeper/up");
    purgeTempFiles("data");  // used to loop for ever here
    EXPECT_TRUE(fs::exists("outside/keep.tmp"));
    EXPECT_FALSE(fs::exists("data/sub/left.tmp"));
    EXPECT_FALSE(fs::exists("data/sub/deeper/left2.tmp"));
}

}  // namespace
}  // namespace game
