// The information pages drawn in a real window (the test run provides a virtual display) with the game's fonts,
// panels and a ship kind's picture. The ship information page is checked by reading the back buffer; every page
// is saved as a PNG picture when VOIDREND_SCENE_SHOTS names a folder.
#include <gtest/gtest.h>

#include <string>

#include "game/frontend/chat_screen.h"
#include "game/frontend/info_pages.h"
#include "game/frontend/pages.h"
#include "game/frontend/photographs.h"
#include "game/base/resources.h"
#include "game/stations/goods.h"
#include "game/universe/news.h"
#include "game/ships/person.h"
#include "game/stations/story_director.h"
#include "platform/chat_client.h"
#include "platform/graphics.h"
#include "tests/game/scene_shots.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

using testing::kSceneHeight;
using testing::kSceneWidth;

// The window is real, so the tests judge a page by counting pixels of the frame it leaves. SetUp
// opens the window before it loads the pictures into the game's globals; TearDown gives those
// globals back before the window closes. drawPage draws one page through the same entry the game
// uses.
class InfoPagesSceneTest : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        testing::openSceneWindow({"images/hud"}, kSceneWidth, kSceneHeight);
        // The ship kinds again, now that their pictures can go to the window.
        shipKinds.clear();
        loadAllShipKinds("data/ships");
        initGoods();
        mediumPanelImage = platform::loadImage("data/images/hud/mediumPanel.png");
        bigPanelImage = platform::loadImage("data/images/hud/bigPanel.png");
        paperHeadersImage = platform::loadAnimImage("data/images/hud/paperHeaders_450x50_4.png", 450, 50, 0, 4);
        buttonOverlayImage = platform::loadImage("data/images/hud/buttonoverlay.png");
        buttonBackOverlayImage = platform::loadImage("data/images/hud/buttonbackoverlay.png");
        // The pages read the player's belongings, contacts and kills from this global, so it must
        // exist before the first drawPage.
        you = std::make_shared<man>();
    }
    void TearDown() override {
        // These pointers are globals and would outlive the test. They are emptied while the window
        // that their pictures were loaded for is still open.
        for (auto* image : {&mediumPanelImage, &bigPanelImage, &paperHeadersImage, &buttonOverlayImage,
                            &buttonBackOverlayImage})
            *image = nullptr;
        for (auto* bar : {&cargoScrollBar, &newsScrollBar, &contactsScrollBar, &moneyScrollBar}) bar->reset();
        currentNews.clear();
        photos.clear();
        activeScreen = kNoPage;
        reportReveal = {};
        you.reset();
        testing::closeSceneWindow();
        ShipTest::TearDown();
    }

    // Clears the window and draws one frame of the page.
    static void drawPage(int32_t page) {
        activeScreen = page;
        // The clear to black matters to the pixel counts: without it, text and panel left by the
        // page drawn before would be counted for this one.
        platform::setClsColor(0, 0, 0);
        platform::cls();
        drawActiveScreen();
    }
};

TEST_F(InfoPagesSceneTest, TheShipPageShowsItsReportOverThePanel) {
    const auto ship = makePlayer();
    ship->makeThisOfShipKind(getShipKindByName("Lochu Detra"));
    // The repair comes before setDamage below; in the other order it could undo the damage that
    // the report is meant to show.
    ship->repair();
    ship->fuel = 6;
    ship->cargo[static_cast<size_t>(getGoodIndex("hydrogen fuel"))] = 4;
    ship->cargo[static_cast<size_t>(getGoodIndex("gold"))] = 12;
    ship->setDamage("weapons", 35);
    ship->upgrades = {"SHIELD BOOSTER", "SHIELD BOOSTER", "AUTOPILOT"};
    you->poss = {"a lucky coin"};
    // The blank after \xAC also ends the escape: a hex digit in its place would be read as part of
    // the same character code.
    you->contacts = {"Eli Brand \xAC trader at Lesk"};
    you->kills = 7;
    ship->record.moneyHistory = {"CARGO SOLD,1500", "DOCKING FEE,-4"};
    auto article = std::make_shared<newsArticle>();
    article->subject = "Pirates routed near Lesk";
    article->date = "7 May 2960";
    article->data = "The patrol returned with three captured ships. [BR] Traders may use the lanes again.";
    currentNews.push_back(article);

    drawPage(kShipInfoPage);
    // The panel is centred vertically, and the rows checked on it are counted from its top. With a
    // window 600 high and a panel 400 high, top would be 300 - 200 = 100.
    const int top = kSceneHeight / 2 - mediumPanelImage->height() / 2;
    // Bluish pixels count and grey or white ones do not: (20, 30, 60) passes, while (200, 200,
    // 200) fails because its blue is not above its red.
    EXPECT_GT(testing::countPixels(0, top, mediumPanelImage->width(), 40, [](int r, int, int b) {
                  return b > 40 && b > r;
              }),
              2000)
        << "the blue panel is drawn";
    EXPECT_GT(testing::countPixels(10, top + 90, 110, 160, testing::nearWhite), 300) << "the labels are legible";
    // The sum accepts a picture of any hue: (60, 50, 50) gives 160 and counts, while the black
    // background gives 0.
    EXPECT_GT(testing::countPixels(0, top + 40, 150, 60, [](int r, int g, int b) { return r + g + b > 150; }), 100)
        << "the ship's picture is drawn";
    testing::saveSceneShot("ship_info_page.png", kSceneWidth, kSceneHeight);

    const std::pair<int32_t, const char*> pages[] = {
        {kPersonalPage, "personal_page.png"}, {kCargoPage, "cargo_page.png"},
        {kUpgradesPage, "upgrades_page.png"}, {kNewsPage, "news_page.png"},
        {kContactsPage, "contacts_page.png"}, {kMoneyHistoryPage, "credit_history_page.png"}};
    // One wide rectangle and a low limit serve these six pages alike, since their layouts differ;
    // the file name also tells in a failure which page it was.
    for (const auto& [page, shot] : pages) {
        drawPage(page);
        EXPECT_GT(testing::countPixels(0, 60, 640, 480, testing::nearWhite), 100) << shot << " shows its texts";
        testing::saveSceneShot(shot, kSceneWidth, kSceneHeight);
    }

    // The chat page, offline as it always is here, with a line being typed.
    chatPage.state = "chat", chatHandle = "ace", chatPage.line = "anyone out there?";
    chatPage.status = "Unable to update the Chat! Error = 3";
    drawPage(kChatPage);
    // The status set above holds an error text, and not one strongly red pixel may appear in the
    // strip below the panel's top.
    EXPECT_EQ(testing::countPixels(11, top + 38, 260, 14, [](int r, int g, int b) { return r > 150 && g < 80 && b < 80; }),
              0)
        << "a failed fetch shows nothing on the page";
    EXPECT_GT(testing::countPixels(11, 460, 200, 14, testing::nearWhite), 50) << "the typed line";
    testing::saveSceneShot("chat_page.png", kSceneWidth, kSceneHeight);
    // The chat state is global and this fixture's TearDown does not touch it, so the test puts it
    // back itself.
    chatPage = {};
    chatHandle.clear();

    // A photograph of the credit history page, shown as a thumbnail.
    takePhotograph();
    ASSERT_EQ(photos.size(), 1u);
    drawPage(kPhotographsPage);
    // The same test for blue as on the panel, with a lower limit, since the whole area is just 170
    // x 127 = 21590 pixels.
    EXPECT_GT(testing::countPixels(17, 115, 170, 127, [](int r, int, int b) { return b > 40 && b > r; }), 500)
        << "the thumbnail shows the blue panel it was taken of";
    testing::saveSceneShot("photographs_page.png", kSceneWidth, kSceneHeight);
}

}  // namespace
}  // namespace game
