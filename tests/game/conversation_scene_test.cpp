// A station's permission conversation drawn in a real window (the test run provides a virtual display) with the
// game's fonts: the greeting's radio bubble, then the reply menu once the bubbles are gone, and a reply picked
// with its key. The frames are checked by reading the back buffer; with VOIDREND_SCENE_SHOTS naming a folder
// they are also saved there as PNG pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/base/graphics_mode.h"
#include "game/base/input_sampling.h"
#include "game/stations/conversation_driver.h"
#include "game/stations/conversations.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/universe/star_system.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"
#include "tests/game/conversation_fixture.h"
#include "tests/game/scene_shots.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

constexpr int kWidth = 1024, kHeight = 768;

class ConversationSceneTest : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        testing::openSceneWindow({"scripts", "images/stations"}, kWidth, kHeight);
    }
    void TearDown() override {
        testing::resetConversations();
        you = nullptr;
        testing::closeSceneWindow();
        ShipTest::TearDown();
    }

    // One frame as in flight: the station, the conversation driver, the frame loop's bubble draw.
    void frame(const platform::ImagePtr& stationPicture, int32_t key = 0) {
        if (key != 0) keyHits[static_cast<std::size_t>(key)] = 1;
        platform::setClsColor(0, 0, 0);
        platform::cls();
        platform::drawImage(stationPicture, kWidth / 2.0f + 150, kHeight / 2.0f + 60);
        updateConversations(0, 0, 350, 170);
        drawCurrentSpeechBubble();
        clearKeyHits();
        clock_.advance(16);
    }
    // The number of near-white pixels in the rectangle.
    static int whitePixels(int x, int y, int w, int h) { return testing::countPixels(x, y, w, h, testing::nearWhite); }
    static void save(const std::string& name) { testing::saveSceneShot(name, kWidth, kHeight); }
};

TEST_F(ConversationSceneTest, TheHailShowsABubbleThenTheReplyMenu) {
    auto home = system::New();
    home->name = "Andinti";
    auto korva = station::Create<station>("data/images/stations/station_a.png", "Korva", 0, 0, home);
    currentShips.add(korva);
    auto player = makePlayer();
    player->sys = home;
    player->nearestStation = korva;
    you = std::make_shared<man>();
    you->name = "Ada Quell";
    const auto picture = platform::loadImage("data/images/stations/station_a.png");

    korva->communicate(player);
    ASSERT_EQ(topicQueue.size(), 1u);
    clock_.advance(500);
    for (int i = 0; i < 30; ++i) frame(picture);
    ASSERT_FALSE(speechQueue.empty());
    // The radio bubble: its white outline across the top of a 400-pixel box at y 60, its text inside.
    EXPECT_GT(whitePixels(kWidth / 2 - 200, 60, 400, 1), 390);
    EXPECT_GT(whitePixels(kWidth / 2 - 190, 72, 380, 30), 50);
    save("conversation-bubble.png");

    const auto talk = topicQueue.first();
    for (int i = 0; i < 2000 && !speechQueue.empty(); ++i) frame(picture);
    frame(picture);
    EXPECT_EQ(whitePixels(kWidth / 2 - 200, 60, 400, 1), 0) << "no bubble while the menu waits";
    EXPECT_GT(whitePixels(20, 125, 300, 24), 40) << "LINK ESTABLISHED WITH KORVA";
    EXPECT_GT(whitePixels(45, 159, 200, 12), 20) << "the first reply";
    save("conversation-menu.png");
    frame(picture, '1');
    ASSERT_TRUE(talk->chosen);
    EXPECT_EQ(talk->chosen->size(), 4u);
    EXPECT_EQ(speechQueue.size(), 2u) << "the player's answer and traffic control's reply";
}

}  // namespace
}  // namespace game
