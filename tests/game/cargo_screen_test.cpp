// The cargo hold page drawn for a fixture hold: the empty hold, the rows of goods aboard, EJECT arming the
// ship's ejection (dimmed and inert while docked), and the list scrolling once it outgrows the page.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/info_pages_fixture.h"

namespace game {
namespace {

// Fills the fixture ship's hold by good index, runs frames of the page and reads back the recorded
// texts and rectangles, or clicks and checks what changed on the ship. Rows are found by position:
// the list starts at kFirstRow and each row is 17 pixels high. A shift in the page's layout
// therefore has to be matched in these helpers.
class CargoScreen : public testing::InfoPagesTest {
protected:
    CargoScreen() : InfoPagesTest(kCargoPage) {}
    static constexpr int32_t kFirstRow = kTop + 67;
    // Clicks the EJECT button of row k (from 0).
    void clickEject(int32_t k) { clickAt(240, kFirstRow + 17 * k + 8); }
    // The alphas of the rows' EJECT captions.
    static std::vector<float> ejectAlphas() {
        std::vector<float> alphas;
        for (const auto& call : callsOf(platform::DrawKind::Text))
            if (call.text == "EJECT" && call.y >= kFirstRow) alphas.push_back(call.state.alpha);
        return alphas;
    }
    // Recognises the scroll bar by a rectangle at x = 270, its left edge on this page.
    static bool barDrawn() {
        for (const auto& call : callsOf(platform::DrawKind::Rect))
            if (call.x == 270) return true;
        return false;
    }
};

TEST_F(CargoScreen, AnEmptyHoldSaysSoWithoutHeaders) {
    frame();
    EXPECT_EQ(textAt(6, kTop + 48), "CARGO HOLD IS EMPTY");
    EXPECT_TRUE(drewText("0 / 100"));
    EXPECT_FALSE(drewText("GOOD"));
}

TEST_F(CargoScreen, EveryGoodAboardHasARowButTheUpgradesSpaceHasNone) {
    ship->cargo[3] = 7;
    ship->cargo[20] = 2;
    // Index 32 is the upgrades' space: it counts in the total, 7 + 2 + 5 = 14, yet gets no third
    // row at kFirstRow + 38.
    ship->cargo[32] = 5;
    frame();
    EXPECT_TRUE(drewText("14 / 100"));
    EXPECT_EQ(textAt(11, kFirstRow + 4), platform::upper(goodName[3]));
    EXPECT_EQ(textAt(11, kFirstRow + 21), platform::upper(goodName[20]));
    EXPECT_EQ(textAt(11, kFirstRow + 38), "") << "the space upgrades take is not a good";
}

TEST_F(CargoScreen, EjectArmsTheLastGoodClickedAndPulsesItsButton) {
    ship->cargo[3] = 7;
    ship->cargo[20] = 2;
    clickEject(0);
    EXPECT_EQ(ship->readyToEjectCargo, clock_.now());
    EXPECT_EQ(ship->readyToEjectCargoIndex, 3);

    // 10800450 / 5 = 2160090, which is 6000 full turns plus 90 degrees.
    clock_.set(1800 * 6000 + 450);  // now / 5 is 90 degrees: the pulse at its brightest
    clickEject(1);
    EXPECT_EQ(ship->readyToEjectCargo, clock_.now());
    EXPECT_EQ(ship->readyToEjectCargoIndex, 20) << "a second click re-arms for the second good only";
    // Takes the pointer off the buttons before their alphas are read.
    mouseAt(700, 500);
    frame();
    const auto alphas = ejectAlphas();
    ASSERT_EQ(alphas.size(), 2u);
    EXPECT_FLOAT_EQ(alphas[0], 1);
    // The armed row pulses to 0.6 while the other, no longer armed, is back at full alpha.
    EXPECT_FLOAT_EQ(alphas[1], 0.6f);
}

TEST_F(CargoScreen, WhileDockedEjectIsDimmedAndDoesNothing) {
    ship->cargo[3] = 7;
    ship->docked = 1;
    clickEject(0);
    // Zero means nothing is armed; arming would have stored the current time.
    EXPECT_EQ(ship->readyToEjectCargo, 0);
    mouseAt(700, 500);
    frame();
    EXPECT_EQ(ejectAlphas(), std::vector<float>{0.3f});
}

TEST_F(CargoScreen, SixteenGoodsScrollFifteenDoNot) {
    for (size_t good = 0; good < 15; ++good) ship->cargo[good] = 1;
    frame();
    EXPECT_FALSE(barDrawn()) << "15 rows of 17 pixels fit the list's 256";

    // The sixteenth row makes 16 * 17 = 272 pixels, more than the 256 available.
    ship->cargo[15] = 1;
    frame();
    EXPECT_TRUE(barDrawn());
    ASSERT_TRUE(cargoScrollBar);
    EXPECT_EQ(cargoScrollBar->Visible, 15) << "the range covers the rows after the first";

    // 17 pixels is one whole row, so the second good takes the first row's place.
    cargoScrollBar->Pos = 17;
    frame();
    EXPECT_EQ(textAt(11, kFirstRow + 4), platform::upper(goodName[1])) << "the rows move up by the bar's position";

    // The bar disappears while its position was last set to 17, so that leftover offset must not
    // be applied to a list that fits.
    ship->cargo[15] = 0;
    frame();
    EXPECT_FALSE(barDrawn());
    EXPECT_EQ(textAt(11, kFirstRow + 4), platform::upper(goodName[0])) << "without the bar the rows stay in place";
}

TEST_F(CargoScreen, XReturnsToTheShipPageWithAFreshReport) {
    clickAt(100, kTop + 15);
    EXPECT_EQ(activeScreen, kShipInfoPage);
    // The reveal time is stamped anew, so the report starts from its beginning.
    EXPECT_EQ(reportReveal[0][0], clock_.now());
}

}  // namespace
}  // namespace game
