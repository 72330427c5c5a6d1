// The personal page drawn for a fixture player: the ratings by their bands, the money's colour, the criminal
// record and possessions, the buttons that lead on (dimmed and inert without discs or contacts) and the debug
// statistics view.
#include <gtest/gtest.h>

#include <functional>

#include "game/base/player_readout.h"
#include "game/frontend/chat_screen.h"
#include "game/base/session.h"
#include "tests/game/info_pages_fixture.h"

namespace game {
namespace {

// The base class is told which page to show. The tests then change ship, you or the globals, draw
// with frame(), a click or a key, and read the recorded texts back by position.
class PersonalScreen : public testing::InfoPagesTest {
protected:
    PersonalScreen() : InfoPagesTest(kPersonalPage) {}
    void TearDown() override {
        // debugMode and chatPage outlive a test, so a debug view or a half-typed line would carry
        // over into the next one.
        debugMode = 0;
        chatPage = {};
        InfoPagesTest::TearDown();
    }
    // The values stand in a column at x 150, and the offset picks the row counted from the top of
    // the page.
    std::string valueAt(int32_t offset) { return textAt(150, kTop + offset); }
};

TEST_F(PersonalScreen, TheRatingsFollowTheirBands) {
    struct Case {
        std::function<void(playerControlled&, man&)> set;
        int32_t row;
        const char* shown;
    };
    // The reliability rows use completed over accepted missions: 4 of 4 is VERY RELIABLE, 3 of 4
    // RELIABLE, 1 of 4 UNRELIABLE, and with none accepted there is no ratio, hence UNKNOWN. For
    // mining, 99 and 100 stand on either side of a band's edge.
    const Case cases[] = {
        {[](auto&, man& p) { p.kills = 5; }, 70, "5 [ COMPETENT ]"},
        {[](auto&, man& p) { p.kills = 50; }, 70, "50 [ INSANE ]"},
        {[](auto& s, auto&) { s.record.bulletsFired = 10, s.record.bulletsHit = 5; }, 86, "ABOVE AVERAGE"},
        {[](auto& s, auto&) { s.record.missionsAccepted = 4, s.record.missionsCompleted = 4; }, 94, "VERY RELIABLE"},
        {[](auto& s, auto&) { s.record.missionsAccepted = 4, s.record.missionsCompleted = 3; }, 94, "RELIABLE"},
        {[](auto& s, auto&) { s.record.missionsAccepted = 4, s.record.missionsCompleted = 1; }, 94, "UNRELIABLE"},
        {[](auto&, auto&) {}, 94, "UNKNOWN"},
        {[](auto& s, auto&) { s.record.WarpedTimes = 3; }, 102, "LIMITED"},
        {[](auto& s, auto&) { s.record.WarpedTimes = 150, s.record.dockedTimes = 50; }, 102, "SPACE ADVENTURER"},
        {[](auto&, auto&) {}, 110, "NEVER"},
        {[](auto& s, auto&) { s.record.minedFor = 99; }, 110, "EXPERIENCED MINER"},
        {[](auto& s, auto&) { s.record.minedFor = 100; }, 110, "'ROID LOVER"},
    };
    for (const Case& c : cases) {
        // The cases share one ship and one player, so all the counts go back to zero first.
        // Otherwise the missions of an earlier case would spoil the UNKNOWN one.
        ship->record.bulletsFired = ship->record.bulletsHit = ship->record.missilesFired = ship->record.missilesHit = 0;
        PlayerRecord& r = ship->record;
        r.missionsAccepted = r.missionsCompleted = r.WarpedTimes = r.dockedTimes = r.minedFor = 0;
        you->kills = 0;
        c.set(*ship, *you);
        frame();
        EXPECT_EQ(valueAt(c.row), c.shown);
    }
    // The last case sets no shots, so a count other than zero could come only from the drawing
    // itself.
    EXPECT_EQ(ship->record.bulletsFired, 0) << "drawing the accuracy leaves the saved counts alone";
    EXPECT_EQ(ship->record.missilesFired, 0) << "drawing the accuracy leaves the saved counts alone";
}

TEST_F(PersonalScreen, TheMoneyIsGreenWhileRisingRedWhileFallingAndWhiteOnceSettled) {
    // newMoneyValue is the amount shown, newMoneyValue2 the one it is heading for, and addOrSub
    // the direction. The colour is told by a missing component: no red while rising, no green
    // while falling.
    playerReadout.newMoneyValue = 100, playerReadout.newMoneyValue2 = 500, playerReadout.addOrSub = 1;
    frame();
    EXPECT_EQ(valueAt(54), "$100");
    EXPECT_EQ(textCall("$100").state.red, 0);
    playerReadout.newMoneyValue2 = 50, playerReadout.addOrSub = -1;
    frame();
    EXPECT_EQ(textCall("$100").state.green, 0);
    // addOrSub still says falling, so the white colour has to come from the small difference
    // between 100 and 101.
    playerReadout.newMoneyValue2 = 101;
    frame();
    EXPECT_EQ(textCall("$100").state.green, 255) << "a difference of 1 counts as settled";
}

TEST_F(PersonalScreen, PossessionsFollowTwentyFivePixelsBelowTheLastRecordRow) {
    frame();
    EXPECT_EQ(textAt(20, kTop + 140), "CLEAN");
    EXPECT_EQ(textAt(10, kTop + 165), "POSSESSIONS:");
    EXPECT_EQ(textAt(20, kTop + 173), "YOU HAVE NO POSSESSIONS AT THE MOMENT");

    // Two record rows end at 148, which moves the heading to 173 and the possessions to 181 and
    // 189.
    you->crim_record = {"Piracy", "Littering x 3"};
    you->poss = {"a lucky coin", "a map"};
    frame();
    EXPECT_EQ(textAt(20, kTop + 148), "LITTERING X 3");
    EXPECT_EQ(textAt(10, kTop + 173), "POSSESSIONS:");
    EXPECT_EQ(textAt(20, kTop + 181), "A LUCKY COIN");
    EXPECT_EQ(textAt(20, kTop + 189), "A MAP");
}

TEST_F(PersonalScreen, DataDiscsAndContactsOpenOnlyWhenThereAreSome) {
    // Both the click and the key of each button are tried while there are no discs or contacts,
    // and neither may leave the page.
    clickAt(100, kTop + 15);
    keyFrame({'T'});
    clickAt(200, kTop + 15);
    keyFrame({'O'});
    EXPECT_EQ(activeScreen, kPersonalPage);
    EXPECT_FLOAT_EQ(textCall("DATA DISCS").state.alpha, 0.3f);

    ship->record.ownedDataDiscs = {"orders.txt"};
    keyFrame({'T'});
    EXPECT_EQ(activeScreen, kDiscListPage);
    // Opening the list also creates the scroll bar for reading a disc, so both must exist by now.
    ASSERT_TRUE(discListScrollBar && discReaderScrollBar);
    EXPECT_EQ(discListScrollBar->Pos, 0);

    // The disc list has taken over activeScreen, so the personal page is put back before the next
    // key is tried.
    activeScreen = kPersonalPage;
    you->contacts = {"Eli Brand \xAC trader"};
    keyFrame({'O'});
    EXPECT_EQ(activeScreen, kContactsPage);
}

TEST_F(PersonalScreen, NewsOpensItsPageAndEndsTheFrame) {
    clickAt(30, kTop + 15);
    EXPECT_EQ(activeScreen, kNewsPage);
    ASSERT_TRUE(newsScrollBar);
    // NAME: belongs to the page's own content, so its absence shows that drawing stopped once the
    // news page was chosen.
    EXPECT_FALSE(drewText("NAME:"));
}

TEST_F(PersonalScreen, CreditHistoryAndChatButtonsNeedTheirUpgradeAndTheChat) {
    frame();
    EXPECT_FALSE(drewText("$$"));
    // The $$ button is missing without this upgrade, and once it is fitted the click opens the
    // money history.
    fit("CREDIT HISTORY");
    clickAt(250, kTop + 15);
    EXPECT_EQ(activeScreen, kMoneyHistoryPage);
    ASSERT_TRUE(moneyScrollBar);

    activeScreen = kPersonalPage;
    frame();
    // Before onlineChatEnabled is set, no text may contain DEVAD, even as part of a longer one.
    for (const auto& text : texts()) EXPECT_EQ(text.find("DEVAD"), std::string::npos);
    onlineChatEnabled = 1;
    chatPage.line = "half-typ", chatPage.cursor = 8;  // left when the chat page was closed with Escape
    clickAt(20, 456);
    EXPECT_EQ(activeScreen, kChatPage);
    EXPECT_EQ(chatPage.line, "") << "the chat opens on an empty line";
    EXPECT_EQ(chatPage.cursor, 0);
}

TEST_F(PersonalScreen, InDebugModeShiftAShowsTheStatistics) {
    // This ship gives the statistics view one entry under SHIPS TARGETTING.
    const auto targeting = shipAt<smallShip>("Raider", 10, 10);
    targeting->combatTarget = ship;
    ship->record.shipsYouveKilled = {"viper one"};
    ship->record.missionsAccepted = 4, ship->record.missionsCompleted = 3;

    platform::ScriptedFrame shiftA = testing::keyHitsFrame({'A'});
    shiftA.held = {platform::key::kLeftShift};
    sample(shiftA);
    // The sampled keys have to be passed on before the page is drawn, so the order is sample,
    // updateFrameInput, frame.
    updateFrameInput();
    frame();
    EXPECT_EQ(personalStatsView, 0) << "only in debug mode";

    debugMode = 1;
    sample(shiftA);
    updateFrameInput();
    frame();
    ASSERT_EQ(personalStatsView, 1);
    // 3 of 4 missions gives 75, printed with the point kept in front of the percent sign.
    EXPECT_EQ(valueAt(102), "75.%");
    // The rows are 8 pixels apart and each list pushes down what follows. One ship killed and one
    // ship targeting put the last line at 182.
    EXPECT_EQ(textAt(10, kTop + 158), "   + VIPER ONE");
    EXPECT_EQ(textAt(10, kTop + 166), "SHIPS TARGETTING:");
    EXPECT_EQ(textAt(10, kTop + 174), "   + RAIDER");
    EXPECT_EQ(textAt(10, kTop + 182), "BOUGHT OFF RECORD: 0");
}

}  // namespace
}  // namespace game
