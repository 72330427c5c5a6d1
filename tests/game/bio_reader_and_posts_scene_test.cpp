// The bio reader's panel over the station interior and a column of message posts with a typed line, drawn in a
// real window (the test run provides a virtual display) with the game's fonts. The frames are checked by reading
// the back buffer; with VOIDREND_SCENE_SHOTS naming a folder they are also saved there as PNG pictures.
#include <gtest/gtest.h>

#include "game/stations/interior_figures.h"
#include "game/stations/message_posts.h"
#include "game/ships/person.h"
#include "game/frontend/station_visit.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "tests/game/interior_fixture.h"
#include "tests/game/scene_shots.h"
#include "tests/game/scripted_input.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

using testing::kSceneHeight;
using testing::kSceneWidth;

class StationTextsSceneTest : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        testing::openSceneWindow({}, kSceneWidth, kSceneHeight);
        platform::setInputSource(input_);
    }
    void TearDown() override {
        clearStationScene();
        hintTexties.clear();
        clearMessagePosts();
        platform::setInputSource(nullptr);
        you = nullptr;
        testing::closeSceneWindow();
        ShipTest::TearDown();
    }
    std::shared_ptr<platform::ScriptedInputSource> input_ = std::make_shared<platform::ScriptedInputSource>();
};

TEST_F(StationTextsSceneTest, TheBioPanelStandsInWhiteBoxesOverTheInterior) {
    testing::copyInteriorData();
    auto player = makePlayer();
    player->upgrades.push_back("BIO READER");
    you = std::make_shared<man>();
    you->name = "JOHN TAMBER";
    StationVisit visit(testing::dockAtKorva(player, {"ADA KEEL"}));
    ASSERT_TRUE(testing::faceFigureOnTheRight(visit, *input_, clock_, "ADA KEEL"));
    const int before = testing::countPixels(28, 380, 300, 150, testing::nearWhite);
    ASSERT_TRUE(testing::visitFrame(visit, *input_, clock_, testing::keyHitsFrame({platform::key::kSpace})));
    for (int i = 0; i < 90; ++i) ASSERT_TRUE(testing::visitFrame(visit, *input_, clock_));
    EXPECT_GT(testing::countPixels(28, 380, 300, 150, testing::nearWhite), before + 5000) << "the boxes behind the lines";
    testing::saveSceneShot("bio-reader.png", kSceneWidth, kSceneHeight);
    visit.leave();
}

TEST_F(StationTextsSceneTest, PostsStandInAColumnWithTheOwnInGreenAndTheTypedLineInRed) {
    addMessagePost("ADA KEEL", "6 MAY 2960", "Anyone heading for Korva? I pay for a seat.");
    addMessagePost("JOHN TAMBER", "7 MAY 2960", "I am, leaving at noon.");
    addMessagePost("BRAM OSTE", "8 MAY 2960", "Pirates near the belt again, keep clear.");
    platform::setClsColor(0, 0, 0);
    platform::cls();
    drawMessagePostsWithInput("john tamber", 40, 40);
    const auto green = [](int r, int g, int b) { return g > 200 && r < 60 && b < 60; };
    const auto red = [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; };
    EXPECT_GT(testing::countPixels(40, 73 + 18, 300, 12, green), 20) << "the second post is the player's";
    EXPECT_EQ(testing::countPixels(40, 40 + 18, 300, 12, green), 0);
    EXPECT_GT(testing::countPixels(40, 480, 200, 14, red), 20) << "the typed line";
    testing::saveSceneShot("message-posts.png", kSceneWidth, kSceneHeight);
}

}  // namespace
}  // namespace game
