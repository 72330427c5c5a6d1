// The ship information page drawn for a fixture ship: its figures, the staged critical systems report, the
// buttons to the missions, cargo and upgrades pages (dimmed and inert without missions or a hold) and REFUEL.
#include <gtest/gtest.h>

#include "game/ships/upgrades.h"
#include "tests/game/info_pages_fixture.h"

namespace game {
namespace {

// Draws the page for a fixture ship and checks the recorded text and rectangle calls by position
// and caption, then clicks and presses keys to see which page becomes active. SetUp gives the ship
// a known picture and full condition, and row positions are measured from kY0. The page keeps its
// state in shared variables: activeScreen names the open page, while reportReveal and the test
// clock decide which report rows still read as testing. A change to the ship shows in the text
// after the next frame.
class ShipInfoScreen : public testing::InfoPagesTest {
protected:
    ShipInfoScreen() : InfoPagesTest(kShipInfoPage) {}
    void SetUp() override {
        InfoPagesTest::SetUp();
        // The picture's height of 48 gives the 24 in kY0, so another size here would move the
        // figure rows away from the positions the tests read.
        ship->image = std::make_shared<platform::Image>(48, 48, 5, 0);
        ship->repair();
        ship->shield = ship->hull = 100;
    }
    // The first figure row: T + 65 + half the ship picture's height - 10.
    static constexpr int32_t kY0 = kTop + 65 + 24 - 10;
    // Every department row revealed.
    void revealAll() { reportReveal = {}; }
};

TEST_F(ShipInfoScreen, TheFiguresReadFromTheShip) {
    ship->shipLoaderName = "Lochu Detra";
    ship->fuel = 12.5f, ship->fuelcells = 10;
    ship->turnSpeed = 0.79f;
    ship->shield = 99.2f;
    fit("THRUSTER BOOST", "THRUSTER", 1.25f);
    frame();

    EXPECT_EQ(textAt(130, kY0), "HL-E3QW");
    EXPECT_EQ(textAt(130, kY0 + 16), "LOCHU DETRA");
    EXPECT_EQ(textAt(130, kY0 + 24), "2322 T") << "100 t of hold x 23.222341";
    // Drawing the page writes to the ship: frame() cut the 12.5 in the tank to the 10 its cells
    // hold.
    EXPECT_EQ(ship->fuel, 10) << "the tank is never shown fuller than it is";
    EXPECT_EQ(textAt(130, kY0 + 32), "10.0 / 10");
    EXPECT_EQ(textAt(130, kY0 + 60), "19.7 D/PC [ + 25.0% ]");
    EXPECT_EQ(textAt(130, kY0 + 76), "100 T");
    EXPECT_EQ(textAt(10, kY0 + 128), "TURRET POINT: N/A");
    EXPECT_EQ(textAt(155, kY0 + 192), "100% / 100%") << "shield and hull round up";

    const auto noFuel = textCall("FUEL ON BOARD:");
    EXPECT_EQ(noFuel.state.red, 255);
    EXPECT_EQ(noFuel.state.green, 0) << "no hydrogen fuel aboard shows in red";
    ship->cargo[static_cast<size_t>(getGoodIndex("hydrogen fuel"))] = 3;
    frame();
    EXPECT_EQ(textCall("FUEL ON BOARD:").state.green, 255);
    EXPECT_EQ(textAt(130, kY0 + 40), "3 T");
}

TEST_F(ShipInfoScreen, EachDepartmentShowsTestingUntilItsDelayHasPassed) {
    ship->setDamage("engines", 40);
    // The first column holds the start time and the second the delay in milliseconds; row 0 is the
    // engines.
    reportReveal[0][0] = clock_.now();
    reportReveal[0][1] = 3000;
    reportReveal[1][1] = reportReveal[2][1] = reportReveal[3][1] = 200;
    const int32_t engines = kY0 + 128 + 32;

    // The comparison is strict: at exactly 3000 ms the engines row is still testing, and 1 ms
    // later it gives its 40%.
    clock_.advance(3000);
    frame();
    EXPECT_EQ(textAt(145, engines), "TESTING...");
    EXPECT_EQ(textAt(145, engines + 8), "100%") << "the thrusters' delay has passed";

    clock_.advance(1);
    frame();
    EXPECT_EQ(textAt(145, engines), "40%");

    storyVars[kStoryStage] = 2;
    frame();
    EXPECT_EQ(textAt(145, engines), "UNKNOWN DAMAGE");
    bool tinted = false;
    for (const auto& call : callsOf(platform::DrawKind::Rect))
        if (call.x == 132 && call.y == engines + 1 && call.state.red == 175 && call.state.green == 80) tinted = true;
    EXPECT_TRUE(tinted) << "the box still shows the real condition";
}

TEST_F(ShipInfoScreen, ATurretPointMovesTheReportEightPixelsDown) {
    revealAll();
    frame();
    EXPECT_EQ(textAt(10, kY0 + 144), "CRITICAL SYSTEMS REPORT:");
    ship->turretPoint = 1;
    frame();
    EXPECT_EQ(textAt(10, kY0 + 128), "TURRET MOUNT: NONE FITTED");
    EXPECT_EQ(textAt(10, kY0 + 152), "CRITICAL SYSTEMS REPORT:");
}

TEST_F(ShipInfoScreen, OpeningByTheShipKeyStartsEveryDepartmentAtTesting) {
    // The page must be closed first, because opening it is what puts the rows back to testing.
    activeScreen = kNoPage;
    hitKeys({'S'});
    drawHudButtons();
    ASSERT_EQ(activeScreen, kShipInfoPage);
    frame();
    for (int32_t row = 0; row < 4; ++row) EXPECT_EQ(textAt(145, kY0 + 160 + 8 * row), "TESTING...") << row;
}

TEST_F(ShipInfoScreen, MissionsAndCargoAreInertWithoutMissionsOrAHold) {
    ship->cargoSize = 0;
    clickAt(30, kTop + 15);
    keyFrame({'I'});
    clickAt(100, kTop + 15);
    keyFrame({'C'});
    EXPECT_EQ(activeScreen, kShipInfoPage);
    // The last click left the pointer on a button, so it is moved away before the captions' alpha
    // is read.
    mouseAt(700, 500);
    frame();
    for (const char* caption : {"MISSIONS", "CARGO"}) EXPECT_FLOAT_EQ(textCall(caption).state.alpha, 0.3f) << caption;

    playerMissions.add(std::make_shared<LUAMission>());
    keyFrame({'I'});
    EXPECT_EQ(activeScreen, kMissionsPage);

    activeScreen = kShipInfoPage;
    ship->cargoSize = 100;
    keyFrame({'C'});
    EXPECT_EQ(activeScreen, kCargoPage);
}

TEST_F(ShipInfoScreen, UpgradesOpensTheListFromItsFirstRow) {
    // Leftovers as from an earlier visit, set so that the reset on opening can be seen.
    upgradeRowsShown = 4;
    selectedUpgrade = std::make_shared<upgrade>();
    clickAt(160, kTop + 15);
    EXPECT_EQ(activeScreen, kUpgradesPage);
    EXPECT_EQ(upgradeRowsShown, 0);
    EXPECT_EQ(selectedUpgrade, nullptr);
}

TEST_F(ShipInfoScreen, RefuelTurnsHydrogenFromTheHoldIntoFuel) {
    const auto hydrogen = static_cast<size_t>(getGoodIndex("hydrogen fuel"));
    ship->cargo[hydrogen] = 2;
    ship->fuel = 5, ship->fuelcells = 10;
    // One click takes one unit from the hold, 2 to 1, and the tank at 5 of 10 has room for it.
    clickAt(20, 300 + 148 + 8);
    EXPECT_EQ(ship->cargo[hydrogen], 1);
    EXPECT_GT(ship->fuel, 5);
}

TEST_F(ShipInfoScreen, XClosesThePage) {
    clickAt(275, kTop + 15);
    EXPECT_EQ(activeScreen, kNoPage);
}

}  // namespace
}  // namespace game
