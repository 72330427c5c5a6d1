// The cockpit around the markers: the shield, hull and department boxes with their repair orders, the status
// row (money, refuelling, cargo gauge), the split build-up indicator, the HUD buttons and their keys (pages,
// help, missions, buoys, missiles) and expert mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <string>

#include "game/base/player_readout.h"
#include "game/base/resources.h"
#include "game/frontend/cockpit.h"
#include "game/base/input_sampling.h"
#include "game/ships/departments.h"
#include "game/ships/weapons.h"
#include "game/universe/buoys.h"
#include "tests/game/hud_fixture.h"

namespace game {
namespace {

using platform::DrawKind;

class Cockpit : public testing::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        ship->repair();
        ship->shield = ship->hull = 100;
    }
    void TearDown() override {
        clearInformation();
        universe = savedUniverse_;
        for (const auto& w : addedWeapons_) weaponList.remove(w);
        HudTest::TearDown();
    }

    // The x of each box drawRoundedBoxTinted draws w wide at y (its inner rectangle starts a pixel lower).
    static std::vector<float> boxesAt(float y, float w) {
        std::set<float> xs;
        for (const auto& call : callsOf(DrawKind::Rect))
            if (call.y == y + 1 && call.width == w) xs.insert(call.x);
        return {xs.begin(), xs.end()};
    }
    std::shared_ptr<weapon> missileKind(const std::string& name) {
        auto kind = std::make_shared<weapon>();
        kind->name = name;
        kind->homing = 1;
        kind->image = std::make_shared<platform::Image>(16, 16, 1, 0);
        weaponList.add(kind);
        addedWeapons_.push_back(kind);
        return kind;
    }

    std::shared_ptr<Tuniverse> savedUniverse_ = universe;
    std::vector<std::shared_ptr<weapon>> addedWeapons_;
};

TEST_F(Cockpit, ShieldAndHullAtFullSlideTheirBoxesOutWithoutHoverTexts) {
    mouseAt(10, 27);
    for (int i = 0; i < 80; ++i) {
        clearDrawing();
        drawStatusBoxes();
    }
    EXPECT_EQ(statusBoxSlideTarget, -40);
    EXPECT_EQ(boxesAt(25, 30), std::vector<float>{-35});
    EXPECT_EQ(boxesAt(33, 30), std::vector<float>{-35});
    EXPECT_FALSE(drewText("100%"));
    EXPECT_TRUE(boxesAt(33, 6).empty()) << "no department boxes while all four are at 100";

    ship->shield = 50;
    for (int i = 0; i < 80; ++i) {
        clearDrawing();
        drawStatusBoxes();
    }
    EXPECT_EQ(boxesAt(25, 30), std::vector<float>{10});
    EXPECT_TRUE(drewText("50%"));
}

// The department boxes show only while the conditions add up to less than 400; conditions beyond the 32-bit
// range add up in 64 bits, so they never wrap round to a small sum.
TEST_F(Cockpit, DepartmentConditionsFarAboveWholeShowNoBoxes) {
    for (const ShipDepartment& d : kShipDepartments) ship->systemStatus[d.statusIndex] = 3e38f;
    drawStatusBoxes();
    EXPECT_TRUE(boxesAt(33, 6).empty());
}

// A split build-up of no length (split settings can make it 0 ms) shows no indicator, whose turn would otherwise
// grow without bound and stay broken for every later build-up.
TEST_F(Cockpit, ASplitBuildUpOfNoLengthShowsNoIndicator) {
    const auto savedSplitImage = splitImage;
    splitImage = std::make_shared<platform::Image>(16, 16, 1, 0);
    splitIndicatorRotation = 0;
    ship->warpBuildUpStart = platform::millisecs() - 100;
    ship->warpBuildUpTime = 1000;
    drawStatusBoxes();
    EXPECT_EQ(drawsOf(splitImage).size(), 1u) << "a build-up under way shows it";
    clearDrawing();
    ship->warpBuildUpTime = 0;
    drawStatusBoxes();
    EXPECT_TRUE(drawsOf(splitImage).empty());
    EXPECT_TRUE(std::isfinite(splitIndicatorRotation));
    ship->warpBuildUpStart = 0;
    splitIndicatorRotation = 0;
    splitImage = savedSplitImage;
}

TEST_F(Cockpit, AFailingEngineBlinksGlowsRedAndPushesTheHullTextAside) {
    ship->hull = 60;
    ship->setDamage("engines", 20);
    statusBoxSlide = 5;
    mouseAt(10, 35);
    drawStatusBoxes();
    const auto engineBox = [] {
        for (const auto& call : callsOf(DrawKind::Rect))
            if (call.x == 42 && call.y == 34 && call.width == 6) return call.state.alpha;
        return -1.0f;
    };
    const float first = engineBox();
    const auto glows = drawsOf(blobImages[0]);
    ASSERT_EQ(glows.size(), 1u);
    EXPECT_EQ(glows[0].x, 34);
    EXPECT_EQ(glows[0].state.red, 255);
    EXPECT_EQ(glows[0].state.green, 0);
    EXPECT_FLOAT_EQ(glows[0].state.scaleX, 0.7f);
    EXPECT_EQ(boxesAt(33, 6), (std::vector<float>{42, 49, 56, 63}));
    bool hullTextMoved = false;
    for (const auto& call : callsOf(DrawKind::Text))
        hullTextMoved = hullTextMoved || (call.text == "60%" && call.x == 73);
    EXPECT_TRUE(hullTextMoved) << "20 pixels further right while a department is damaged";

    clock_.advance(45);
    clearDrawing();
    drawStatusBoxes();
    EXPECT_NE(engineBox(), first) << "the engine box blinks with the clock";
}

TEST_F(Cockpit, ADepartmentBoxStartsARepairOnlyWithItsCrewAndCancelsOne) {
    ship->setDamage("engines", 60);
    mouseAt(44, 35);
    mouseHit1 = 1;
    drawStatusBoxes();
    EXPECT_EQ(ship->repair_engines, 0) << "no engineer, no repair";
    EXPECT_TRUE(drewText("ENGINES: 60%"));
    ship->crew_engineer = "ada kell";
    mouseHit1 = 1;
    drawStatusBoxes();
    EXPECT_EQ(ship->repair_engines, 1);
    mouseHit1 = 1;
    drawStatusBoxes();
    EXPECT_EQ(ship->repair_engines, 0) << "a second click cancels the repair";
}

// In the game's own fonts the row and the readouts around it are drawn in the small font: the row's baseline is two
// of its lines and 6 pixels down, its boxes reach from 17 above the baseline a line and 8 pixels down, the shield
// and hull boxes stand at 25 and 33 whatever the font, the date sits on the row's baseline, and the speed readout
// and the bottom toggles keep their places at the foot of the screen, a ticker message or not. The shield's value,
// shown while the mouse is over its box, is drawn in the same font.
TEST_F(Cockpit, TheStatusRowAndReadoutsAreDrawnInTheSmallFont) {
    testing::useGameFonts();
    const int line = platform::textHeight("A"), baseline = 2 * line + 6;
    ship->shield = 50;
    statusBoxSlide = 5;
    mouseAt(10, 27);
    postInformation("Welcome aboard", 0, 0);
    for (int i = 0; i < 30; ++i) updateInformation();
    clearDrawing();
    drawStatusRow();
    drawCargoGauge(200);
    drawStatusBoxes();
    float rowBottom = 0;
    for (const auto& call : callsOf(DrawKind::Rect))
        if (call.state.red == 30 && call.state.green == 30 && call.y < 100) rowBottom = std::max(rowBottom, call.y + call.height);
    EXPECT_EQ(rowBottom, static_cast<float>(baseline - 17 + line + 8)) << "the money's, name's and gauge's boxes";
    EXPECT_EQ(boxesAt(25, 30), std::vector<float>{10});
    EXPECT_EQ(boxesAt(33, 30), std::vector<float>{10});
    for (const auto& call : callsOf(DrawKind::Text)) {
        if (call.y > 100 && call.y < 500) continue;  // the ticker's message
        EXPECT_EQ(call.font, smallFont) << call.text;
    }
    bool date = false, speed = false;
    for (const auto& call : callsOf(DrawKind::Text)) {
        date = date || (call.x == 800 - 110 + 3 && call.y == static_cast<float>(baseline - 12) &&
                        call.text.find('/') != std::string::npos);
        speed = speed || (call.text == "STOPPED" && call.x == 5 + 3 && call.y == 600 - 10 - 12);
    }
    EXPECT_TRUE(drewText("50%")) << "the shield's value";
    EXPECT_TRUE(date) << "the date on the row's baseline";
    EXPECT_TRUE(speed) << "the speed readout at (5, height - 10)";
    EXPECT_EQ(drawsOf(hudImage).size(), 1u);
    EXPECT_EQ(drawsOf(hudImage)[0].y, 600 - 30 + 10) << "the HUD toggle's picture centred on its button at height - 30";
}

TEST_F(Cockpit, QRefuelsFromTheHydrogenInTheHold) {
    const auto hydrogen = static_cast<size_t>(getGoodIndex("hydrogen fuel"));
    ship->cargo[hydrogen] = 3;
    ship->fuelcells = 10;
    ship->fuel = 9.5f;
    hitKeys({'Q'});
    drawStatusRow();
    EXPECT_FLOAT_EQ(ship->fuel, 10);
    EXPECT_EQ(ship->cargo[hydrogen], 2);
    hitKeys({'Q'});
    drawStatusRow();
    EXPECT_EQ(ship->cargo[hydrogen], 2) << "a full tank takes no more";
}

TEST_F(Cockpit, TheStatusRowShowsMoneyNameTemperatureAndCargo) {
    playerReadout.newMoneyValue = 1234, playerReadout.newMoneyValue2 = 1000, playerReadout.addOrSub = 1;
    ship->cabinTemperature = 21.43f;
    ship->actualCargoSize = 100;
    ship->cargo[0] = 30;
    const StatusRowPens pens = drawStatusRow();
    drawCargoGauge(pens.x);
    bool greenMoney = false;
    for (const auto& call : callsOf(DrawKind::Text))
        greenMoney = greenMoney || (call.text == "$1,234" && call.state.green == 255 && call.state.red == 0);
    EXPECT_TRUE(greenMoney) << "money counting up shows green";
    EXPECT_TRUE(drewText("HL-E3QW"));
    EXPECT_TRUE(drewText("21.43 C"));
    EXPECT_TRUE(drewText("30 / 100"));
    EXPECT_TRUE(drewText("STOPPED"));
    EXPECT_EQ(pens.toggleX, 130) << "one toggle in the bottom row";
}

// Each good of the hold saturates at INT32_MAX tonnes; two of them hold more than an int32 counts, which the
// gauge's arithmetic overflowed on (the sanitized game aborted). The gauge counts wide.
TEST_F(Cockpit, TheCargoGaugeCountsAHoldFullerThanAnInt32) {
    ship->actualCargoSize = 100;
    ship->cargo[0] = ship->cargo[1] = INT32_MAX;
    EXPECT_EQ(ship->getCargoFree(), INT32_MIN) << "the free space saturates";
    EXPECT_EQ(ship->freeCargoTonnes(), 100 - 2 * int64_t{INT32_MAX});
    drawCargoGauge(200);
    EXPECT_TRUE(drewText(std::to_string(2 * int64_t{INT32_MAX}) + " / 100"));
}

TEST_F(Cockpit, TheCargoGaugeOpensTheCargoHold) {
    ship->actualCargoSize = 100;
    const float x = drawStatusRow().x;
    mouseAt(static_cast<int>(x) + 10, 30);  // over the gauge, from 17 above the row's baseline (38) down
    clearDrawing();
    drawCargoGauge(x);
    EXPECT_TRUE(drewText("OPEN CARGO HOLD"));
    mouseHit1 = 1;
    drawCargoGauge(x);
    EXPECT_EQ(activeScreen, kCargoPage);
    clearDrawing();
    mouseHit1 = 1;
    drawCargoGauge(x);
    EXPECT_TRUE(drewText("CLOSE CARGO HOLD"));
    EXPECT_EQ(activeScreen, kNoPage);

    mouseAt(300, 300);
    helpLabelsOn = 1;
    mouseHit1 = 1;
    drawCargoGauge(x);
    EXPECT_EQ(activeScreen, kNoPage) << "help labels show the hint; a click elsewhere does not open the hold";
}

TEST_F(Cockpit, PagesOpenAndCloseByTheirKeys) {
    hitKeys({platform::key::kF1});
    drawHudButtons();
    EXPECT_EQ(activeScreen, kHelpPage);
    EXPECT_EQ(helpLabelsOn, 1);
    hitKeys({platform::key::kF1});
    drawHudButtons();
    EXPECT_EQ(activeScreen, kNoPage);
    EXPECT_EQ(helpLabelsOn, 0);

    hitKeys({'M'});
    drawHudButtons();
    EXPECT_EQ(activeScreen, kMapPage);
    ASSERT_EQ(texties.size(), 3u);
    EXPECT_EQ(texties[0]->txt, "Hold down -N- to see visible systems");
    EXPECT_EQ(texties[2]->y, 300 + 184);
    EXPECT_EQ(texties[0]->stayTime, 20000);
    hitKeys({'S'});
    drawHudButtons();
    EXPECT_EQ(activeScreen, kShipInfoPage);
    activeScreen = kCargoPage;
    hitKeys({'S'});
    drawHudButtons();
    EXPECT_EQ(activeScreen, kNoPage) << "S closes the pages of the ship";

    activeScreen = kChatPage;
    hitKeys({'P'});
    drawHudButtons();
    EXPECT_EQ(activeScreen, kChatPage) << "no HUD key works over the online chat";
}

TEST_F(Cockpit, IWithoutMissionsOnlyPostsAWarning) {
    hitKeys({'I'});
    drawHudButtons();
    EXPECT_EQ(activeScreen, kNoPage);
    ASSERT_EQ(informationList.size(), 1u);
    EXPECT_EQ(informationList[0]->txt, "YOU DO NOT HAVE ANY ACTIVE MISSIONS!");
}

TEST_F(Cockpit, ZInExpertModeWithoutATargetStopsTheAutopilotAndDrawsNothing) {
    fit("EXPERT HUD MODE");
    hudButtonsShown = 0;
    ship->autopilot = 1;
    hitKeys({'Z'});
    clearDrawing();
    drawHud();
    EXPECT_EQ(ship->autopilot, 0);
    EXPECT_TRUE(calls().empty());

    hitKeys({});
    drawHud();
    EXPECT_FALSE(calls().empty()) << "without the key the HUD draws, its buttons hidden";
    EXPECT_TRUE(drawsOf(mapButtonImage).empty());
    EXPECT_FALSE(drawsOf(expertImage).empty()) << "the expert toggle sits at the bottom left";
}

TEST_F(Cockpit, TheBuoyMenuWidensAndTakesClicksOnceNearlyOpen) {
    universe = std::make_shared<Tuniverse>();
    std::vector<std::shared_ptr<buoy>> placed;
    for (const char* name : {"buoy I", "buoy II"}) {
        auto b = std::make_shared<buoy>();
        b->name = name;
        b->droppedBy = ship;
        universe->bodies.add(b);
        placed.push_back(b);
    }
    for (int i = 0; i < 5; ++i) fit("STANDARD BUOY", "BUOY");
    hitKeys({'B'});
    drawHudButtons();
    EXPECT_GT(buoyMenuWidth, 0);
    hitKeys({});

    // The second placed buoy's entry: five carried entries, one empty step, then the placed ones.
    const int entryX = 800 - 50 - 23 * 7;
    const int buttonY = 600 - 50;  // without a tractor beam the buoys are the lowest button
    mouseAt(entryX + 5, buttonY + 5);
    mouseHit1 = 1;
    drawHudButtons();
    EXPECT_FALSE(ship->target) << "a menu still opening takes no clicks";
    int frames = 0;
    while (buoyMenuWidth <= 300 && frames < 50) {
        mouseHit1 = 0;
        drawHudButtons();
        ++frames;
    }
    EXPECT_GT(buoyMenuWidth, 300);
    EXPECT_LE(buoyMenuWidth, 350);
    mouseHit1 = 1;
    drawHudButtons();
    EXPECT_EQ(ship->target.get(), placed[1].get());
    EXPECT_EQ(buoyMenuWidth, 0);
    EXPECT_TRUE(drewText("BUOY II >> "));
}

// A carried buoy's entry drops a buoy at the ship, named after the stock it came from, and uses up one standard
// buoy; while splitting it drops nothing and keeps the stock.
TEST_F(Cockpit, ACarriedBuoysEntryDropsOneAtTheShipAndUsesUpAStandardBuoy) {
    universe = std::make_shared<Tuniverse>();
    for (int i = 0; i < 2; ++i) fit("STANDARD BUOY", "BUOY");
    ship->x = 1234;
    ship->y = -567;
    const auto clickFirstCarriedEntry = [&] {
        buoyMenuWidth = 100;  // open wide enough to take clicks
        mouseAt(800 - 50 + 5, 600 - 50 + 5);
        mouseHit1 = 1;
        drawHudButtons();
    };
    ship->warp = 1;
    clickFirstCarriedEntry();
    EXPECT_EQ(ship->countUpgradesOwned("standard buoy"), 2);
    EXPECT_TRUE(universe->bodies.empty());

    ship->warp = 0;
    clickFirstCarriedEntry();
    EXPECT_EQ(ship->countUpgradesOwned("standard buoy"), 1);
    ASSERT_EQ(universe->bodies.size(), 1u);
    const auto dropped = std::dynamic_pointer_cast<buoy>(universe->bodies.first());
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->name, "buoy II");
    EXPECT_EQ(dropped->x, 1234);
    EXPECT_EQ(dropped->y, -567);
    EXPECT_EQ(buoyMenuWidth, 0) << "the menu closes";
}

TEST_F(Cockpit, MissilesArmByKeyAndByTheirMenu) {
    const auto hornet = missileKind("Hornet Mk IX");
    const auto stinger = missileKind("Stinger Mk IX");
    for (const auto& m : {stinger, hornet, hornet}) ship->missilesOnBoard.add(m);
    hitKeys({'R'});
    drawHudButtons();
    EXPECT_EQ(ship->armedMissile, stinger) << "R arms the first missile";

    // The pips: one per missile, red from the first of the armed kind.
    std::vector<platform::DrawCall> pips;
    for (const auto& call : callsOf(DrawKind::Rect))
        if (call.width == 1 && call.height == 4) pips.push_back(call);
    ASSERT_EQ(pips.size(), 3u);
    EXPECT_EQ(pips[0].x, 793);
    EXPECT_EQ(pips[0].state.green, 0);
    EXPECT_EQ(pips[1].state.green, 240);

    // Opening the menu: one entry per kind, ascending by name; choosing one arms it and closes the menu.
    const int missileY = 600 - 50 - 25 - 25 - 35;
    mouseAt(775 + 5, missileY + 5);
    mouseHit1 = 1;
    drawHudButtons();
    EXPECT_EQ(missileMenuOpen, 1);
    clearDrawing();
    mouseAt(800 - 25 - 24 + 5, missileY + 5);
    mouseHit1 = 1;
    drawHudButtons();
    EXPECT_TRUE(drewText(">> HORNET MK IX"));
    EXPECT_TRUE(drewText("2"));
    EXPECT_EQ(ship->armedMissile, hornet);
    EXPECT_EQ(missileMenuOpen, 0);
}

}  // namespace
}  // namespace game
