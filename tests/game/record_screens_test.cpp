// The news, contacts, credit history and possessions pages drawn for a fixture player.
#include <gtest/gtest.h>

#include <string>

#include "game/universe/news.h"
#include "tests/game/info_pages_fixture.h"

namespace game {
namespace {

// Draws the news, contacts, credit history and possessions pages and checks the texts, places and
// colours they give. Each test selects a page through activeScreen, fills the player, the ship or
// the news list, runs frame(), and then looks up what was drawn. Clicks and scroll positions set
// between two frames show how a page reacts. The fixture adds only the picture for article
// headers, set once the base fixture stands and dropped before the base is taken down.
class RecordScreens : public testing::InfoPagesTest {
protected:
    void SetUp() override {
        InfoPagesTest::SetUp();
        paperHeadersImage = std::make_shared<platform::Image>(450, 50, 4, 0);
    }
    void TearDown() override {
        paperHeadersImage = nullptr;
        InfoPagesTest::TearDown();
    }
    // Whether a scroll bar's frame was drawn at x.
    static bool barDrawnAt(float x) {
        // The exact comparison of floats holds because callers pass whole numbers such as 266,
        // which a float stores exactly.
        for (const auto& call : callsOf(platform::DrawKind::Rect))
            if (call.x == x) return true;
        return false;
    }
};

TEST_F(RecordScreens, TheNewsPageShowsTheLatestArticleAndNothingWithoutOne) {
    activeScreen = kNewsPage;
    frame();
    EXPECT_FALSE(barDrawnAt(266)) << "no article, no scroll bar";
    EXPECT_TRUE(drawsOf(paperHeadersImage).empty());

    auto article = std::make_shared<newsArticle>();
    article->subject = "Pirates routed";
    article->date = "7 May 2960";
    article->data = "The fleet returned.";
    article->newsHeaderFrame = 2;
    currentNews.push_back(article);
    frame();
    ASSERT_EQ(drawsOf(paperHeadersImage).size(), 1u);
    EXPECT_EQ(drawsOf(paperHeadersImage)[0].frame, 2);
    EXPECT_EQ(textAt(10, kTop + 70), "PIRATES ROUTED");
    EXPECT_EQ(textAt(10, kTop + 78), "7 MAY 2960");
    EXPECT_TRUE(barDrawnAt(266));

    clickAt(100, kTop + 15);
    EXPECT_EQ(activeScreen, kPersonalPage);
}

TEST_F(RecordScreens, ContactsShowNameAndWhatTheyDoAndScroll) {
    activeScreen = kContactsPage;
    frame();
    EXPECT_EQ(textAt(0, kTop + 40), "YOU DON'T HAVE ANY CONTACTS.");

    // \xAC parts the name from what the contact does, which is drawn 8 lower and 5 further right.
    // The space after it also ends the hex escape.
    for (int i = 0; i < 30; ++i)
        you->contacts.push_back("Eli Brand " + std::to_string(i) + " \xAC trader at Lesk");
    frame();
    EXPECT_EQ(textAt(20, kTop + 40), "+ ELI BRAND 0");
    EXPECT_EQ(textAt(25, kTop + 48), " -> TRADER AT LESK");

    ASSERT_TRUE(contactsScrollBar);
    // A contact takes 20, so position 20 puts contact 1 where contact 0 stood.
    contactsScrollBar->Pos = 20;
    frame();
    EXPECT_EQ(textAt(20, kTop + 40), "+ ELI BRAND 1") << "the rows move by the bar's position";

    contactsScrollBar->Pos = 100000;
    frame();  // the bar holds its position inside the range
    frame();
    const float lastY = textCall("+ ELI BRAND 29").y;
    const float viewBottom = 300 - 149 + 2 + 315;
    EXPECT_GT(lastY, kTop + 40);
    // The 16 covers two rows of 8: the name and the line below it.
    EXPECT_LE(lastY + 16, viewBottom) << "the last contact (and what it does) can be scrolled into view";
}

TEST_F(RecordScreens, TheCreditHistoryColoursGainsGreenAndTheRestRed) {
    activeScreen = kMoneyHistoryPage;
    ship->money = 1234;
    // The 16 fillers follow the three entries put in front of them, so "filler,16" is the 19th and
    // last.
    for (int i = 0; i < 16; ++i) ship->record.moneyHistory.push_back("filler," + std::to_string(i + 1));
    ship->record.moneyHistory.insert(ship->record.moneyHistory.begin(),
                              {"FINE,-40", "CARGO SOLD,1500", "NOTHING,0"});
    frame();
    EXPECT_TRUE(drewText("CREDITS: $1,234"));
    const auto fine = textCall("$-40");
    EXPECT_EQ(fine.state.red, 255);
    EXPECT_EQ(fine.state.green, 0);
    EXPECT_EQ(textCall("$1500").state.green, 255);
    EXPECT_EQ(textCall("$0").state.red, 255) << "an amount of 0 is not a gain";
    EXPECT_NEAR(textCall("$16").state.alpha, 0.08f, 1e-6) << "the 19th (oldest) entry is the faintest";

    // Starts away from 0, so that the reset by the closing click can be seen.
    mapSelectionTime = 99;
    clickAt(630, kBigTop + 12);
    EXPECT_EQ(activeScreen, kNoPage);
    EXPECT_EQ(mapSelectionTime, 0);
}

TEST_F(RecordScreens, ACommaInTheReasonKeepsTheAmount) {
    activeScreen = kMoneyHistoryPage;
    ship->record.moneyHistory = {"BOUGHT 3 TONNES, SOLD 2,250"};
    frame();
    // The split is at the last comma: "SOLD 2,250" gives the reason "SOLD 2" and the amount 250.
    EXPECT_TRUE(drewText("BOUGHT 3 TONNES, SOLD 2"));
    EXPECT_TRUE(drewText("$250"));
}

TEST_F(RecordScreens, ThePossessionsPageListsThemOrSaysThereAreNone) {
    activeScreen = kPossessionsPage;
    frame();
    EXPECT_EQ(textAt(10, kTop + 35), "YOU HAVE NO POSSESSIONS AT THE MOMENT");
    you->poss = {"a lucky coin", "a map"};
    frame();
    EXPECT_EQ(textAt(10, kTop + 35), "A LUCKY COIN");
    EXPECT_EQ(textAt(10, kTop + 43), "A MAP");
}

}  // namespace
}  // namespace game
