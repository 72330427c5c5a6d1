// The galaxy map: selecting systems and the typed description, the side panel's targeting, the route, the zoomed
// view's states, the C key, the debug jump and the map opened from a mission offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/ui_kit/timed_texts.h"
#include "game/base/input_sampling.h"
#include "game/base/geometry.h"
#include "game/base/session.h"
#include "game/base/text_helpers.h"
#include "game/stations/goods.h"
#include "game/stations/trade_routes.h"
#include "game/universe/factions.h"
#include "game/frontend/cockpit.h"
#include "game/frontend/galaxy_map.h"
#include "game/frontend/pages.h"
#include "platform/input.h"
#include "tests/game/map_fixture.h"

namespace game {
namespace {

using platform::DrawKind;

// Letter and digit keys have the codes of their upper-case ASCII characters, so B is 66 and 1 is
// 49; 160 is the Windows virtual-key code of the left Shift key.
constexpr int kKeyB = 66, kKeyC = 67, kKeyL = 76, kKeyM = 77, kKeyOne = 49, kLeftShift = 160;

class GalaxyMap : public testing::MapTest {
protected:
    // Puts back the globals that tests of this class change beyond the map's own state, before the
    // base class takes its world down. A debugMode left at 1, for example, would turn a Shift
    // click of a later test into a jump.
    void TearDown() override {
        debugMode = 0;
        nebulaMapImage = nullptr;
        tradeRoutes.clear();
        marketPickedGood = 0;
        MapTest::TearDown();
    }

    static bool routeHolds(const std::shared_ptr<system>& s) { return mapRoute.contains(s); }
    // Gives an empty text when there is no message, so a comparison fails in the ordinary way
    // instead of reading a missing entry.
    static std::string firstInformation() { return informationList.empty() ? "" : informationList.first()->txt; }
};

TEST_F(GalaxyMap, AClickOnAVisitedSystemTypesItsDescriptionLineByLine) {
    mapFrame(100, 100, {1});
    ASSERT_EQ(mapSelectedSystem, alpha);
    // The goods are looked up through the system's own indices, so the expected lines hold
    // whichever goods the fixture gave it.
    const std::string import = platform::upper(goodName[alpha->majorImportIndex]);
    const std::string exportName = platform::upper(goodName[alpha->majorExportIndex]);
    // Text, left, top: the name big at y + 70, then lines stepping 8 or 12, bodies 8 apart with 17 after the
    // last, stations 8 apart with 12 after the last.
    const std::vector<std::tuple<std::string, int32_t, int32_t>> expected = {
        {"ALPHA", 22, 77},
        {"YELLOW DWARF", 22, 99},
        {regionNames[1], 22, 107},
        {"SECURITY: SECURE", 32, 119},
        {"ALPHA SUN", 32, 131},
        {"INNER", 32, 139},
        {"OUTER", 32, 147},
        {"MOONLET", 32, 155},
        {"ALPHA PORT", 32, 172},
        {"ALPHA YARD", 32, 180},
        {"----------------------", 32, 192},
        {"POSITION: 3, 4", 32, 204},
        {"MAJOR IMPORT: " + import, 32, 216},
        {"MAJOR EXPORT: " + exportName, 32, 228},
    };
    // Stops the test here on a different count, because the loop below indexes texties by the
    // positions of the expected list.
    ASSERT_EQ(texties.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [text, left, top] = expected[i];
        EXPECT_EQ(texties[i]->txt, text) << i;
        EXPECT_EQ(texties[i]->x, left) << text;
        EXPECT_EQ(texties[i]->y, top) << text;
        EXPECT_EQ(texties[i]->stayTime, -1) << text;
    }
    EXPECT_EQ(texties[0]->bigfont, 1);
    // The name in the big font, every other line in the small font.
    for (const auto& t : texties) {
        // Puts the typing position past the end of the text and the state to "stay", so one update
        // draws each line whole instead of partly typed.
        t->currentIndex = static_cast<int32_t>(t->txt.size()) + 1;
        t->state = "stay";
    }
    clearDrawing();
    updateTexties();
    for (const auto& call : callsOf(DrawKind::Text))
        EXPECT_EQ(call.font, call.text == "ALPHA" ? bigFont : smallFont) << call.text;
    // The font loop above would also pass if nothing had been drawn; this proves that the lines
    // were.
    EXPECT_TRUE(drewText("INNER"));

    // Typed once per selection: later frames add nothing.
    mapFrame(100, 100);
    EXPECT_EQ(texties.size(), expected.size());
}

TEST_F(GalaxyMap, TheDescriptionsOtherCases) {
    // A description is typed once per selection, so the view and the old texts are cleared first.
    // The system is then selected directly, and one frame with the pointer away from the systems
    // types its lines. The point 322, 227 is also where an opened view settles in the easing test
    // below.
    const auto describe = [this](const std::shared_ptr<system>& s) {
        resetGalaxyMapView();
        texties.clear();
        selectMapSystem(s, 322, 227);
        mapFrame(kIdleX, kIdleY);
        return typedLines();
    };
    using Lines = std::vector<std::string>;
    // Not visited: name, sun, faction, security, goods and the names of its bodies and stations
    // are masked, while the position is still given.
    EXPECT_EQ(describe(beta), (Lines{"UNKNOWN", "UNKNOWN SUN TYPE", "UNKNOWN FACTION", "UNKNOWN SECURITY STATUS",
                                     "?????????", "?????????", "?????????", "----------------------",
                                     "POSITION: 0, 0", "MAJOR IMPORT: UNKNOWN", "MAJOR EXPORT: UNKNOWN"}));
    gamma->sunInfo = "RED GIANT";
    gamma->factionID = 2;
    EXPECT_EQ(describe(gamma), (Lines{"GAMMA", "RED GIANT", regionNames[2], "SECURITY: EXTREMELY DANGEROUS",
                                      "----------------------", "POSITION: 0, 0", "UNINHABITED"}));
    // visible is the visited mark. Clearing it on the same system masks what was just shown and
    // turns UNINHABITED into POPULATION UNKNOWN.
    gamma->visible = 0;
    EXPECT_EQ(describe(gamma), (Lines{"UNKNOWN", "UNKNOWN SUN TYPE", "UNKNOWN FACTION", "UNKNOWN SECURITY STATUS",
                                      "----------------------", "POSITION: 0, 0", "POPULATION UNKNOWN"}));
    // A destroyed system keeps its name and sun type, but each of its four bodies and two stations
    // becomes a debris line, six in all, and the text ends at the rule without position or goods.
    alpha->destroyed = 1;
    EXPECT_EQ(describe(alpha),
              (Lines{"ALPHA", "YELLOW DWARF", "RECENT SUPERNOVA ACTIVITY", "KEEP DISTANCE, HIGH RADIATION",
                     "MINOR DEBRIS FIELD", "MINOR DEBRIS FIELD", "MINOR DEBRIS FIELD", "MINOR DEBRIS FIELD",
                     "MINOR DEBRIS FIELD", "MINOR DEBRIS FIELD", "----------------------"}));
}

TEST_F(GalaxyMap, PanelButtonsTargetInTheCurrentSystemWithAMessage) {
    mapFrame(100, 100, {1});
    // The panel slides in over several frames; its buttons are clicked only after it has come to
    // rest at the positions the constants describe.
    settle();
    EXPECT_TRUE(drewText("INNER"));
    EXPECT_TRUE(drewText("1. ALPHA YARD"));

    mapFrame(kPanelX, kFirstPlanetY, {1});
    // The pointers are compared as plain addresses, and a base part need not start where the whole
    // object does. Each object is therefore first converted to the base class through which it is
    // targeted: body for a planet, smallShip for a station.
    EXPECT_EQ(ship->target.get(), static_cast<const void*>(static_cast<body*>(inner.get())));
    EXPECT_EQ(alpha->hasSomethingtargettedInIt, 1);
    EXPECT_EQ(firstInformation(), "INNER IN THE ALPHA SYSTEM HAS BEEN TARGETTED.");

    // The digit keys pick the stations by their number.
    mapFrame(kIdleX, kIdleY, {}, {kKeyOne});
    // ALPHA YARD is the second station in the typed description but carries the number 1 on the
    // panel, and the key follows the panel's number.
    EXPECT_EQ(ship->target.get(), static_cast<const void*>(static_cast<smallShip*>(alphaYard.get())));
    EXPECT_EQ(firstInformation(), "ALPHA YARD STATION IN THE ALPHA SYSTEM HAS BEEN TARGETTED.");
}

TEST_F(GalaxyMap, AnUnvisitedSystemsBodiesCannotBeTargetedFromElsewhere) {
    mapFrame(298, 198, {1});
    ASSERT_EQ(mapSelectedSystem, beta);
    settle();
    EXPECT_TRUE(drewText("????????"));
    EXPECT_FALSE(drewText("HIDDEN"));

    mapFrame(kPanelX, kFirstPlanetY, {1});
    // One button step passes the planet's button; the rest is the gap down to the stations.
    const int stationY = kFirstPlanetY + kButtonStep + 18 + 20;
    mapFrame(kPanelX, stationY, {1});
    // 48 is the digit 0 key. With it the planet button, the station button and the digit keys have
    // each been tried, and none may set a target.
    mapFrame(kIdleX, kIdleY, {}, {48});
    EXPECT_FALSE(ship->target);
    EXPECT_EQ(beta->hasSomethingtargettedInIt, 0);
    EXPECT_TRUE(informationList.empty());

    // Once visited it can be targeted from here, still without a message for a planet.
    beta->visible = 1;
    // The same click that did nothing before now sets the target, which also shows that the
    // earlier one did land on the button.
    mapFrame(kPanelX, kFirstPlanetY, {1});
    EXPECT_TRUE(ship->target);
    EXPECT_EQ(beta->hasSomethingtargettedInIt, 1);
    EXPECT_TRUE(informationList.empty());
}

// Beta and Gamma lie so close together that the point 301, 201 is over both. Beta is unvisited and
// would be labelled UNKNOWN, so the absence of that text shows that only Gamma got a label.
TEST_F(GalaxyMap, TwoHoveredSystemsLabelTheLaterAndARightClickTogglesBoth) {
    clearDrawing();
    mapFrame(301, 201);
    EXPECT_TRUE(drewText("GAMMA"));
    EXPECT_FALSE(drewText("UNKNOWN"));

    mapFrame(301, 201, {2});
    EXPECT_TRUE(routeHolds(beta));
    EXPECT_TRUE(routeHolds(gamma));
    EXPECT_EQ(mapSelectedSystem, nullptr);
    // Alpha joins as the third stop. The next frame is drawn with the pointer elsewhere, so the
    // names found come from the route list and not from a hover label.
    mapFrame(100, 100, {2});
    clearDrawing();
    mapFrame(kIdleX, kIdleY);
    EXPECT_TRUE(drewText("1. UNKNOWN"));
    EXPECT_TRUE(drewText("2. GAMMA"));
    EXPECT_TRUE(drewText("3. ALPHA"));

    // Each hovered system is toggled by itself: the two that were on the route leave it, and Alpha
    // stays.
    mapFrame(301, 201, {2});
    EXPECT_FALSE(routeHolds(beta));
    EXPECT_FALSE(routeHolds(gamma));
    EXPECT_TRUE(routeHolds(alpha));

    // The CLEAR button under the list empties it.
    mapFrame(kMapX + 30, kMapY + 80 + 8 * 3 + 5, {1});
    EXPECT_TRUE(mapRoute.empty());
}

TEST_F(GalaxyMap, ARightClickOnTheOpenSystemMarksItAndClosesTheView) {
    mapFrame(100, 100, {1});
    settle();
    mapFrame(100, 100, {2});
    EXPECT_TRUE(routeHolds(alpha));
    EXPECT_EQ(mapSelectedSystem, nullptr);
    // The closed system moves from mapSelectedSystem to mapClosingSystem, which keeps it known
    // while the view eases out and the panel slides off towards its offset of 500.
    EXPECT_EQ(mapClosingSystem, alpha);
    EXPECT_EQ(mapPanelTargetOffset, 500);
}

TEST_F(GalaxyMap, TheViewOpensEasesInClosesAndEasesOut) {
    mapFrame(100, 100, {1});
    // One frame covers a fixed fraction of the way: a twelfth of the zoom from 0 to 300 gives 25,
    // a fourteenth of the dimming to 0.97 gives about 0.069, and a sixth of the panel's way from
    // 200 to 0 leaves about 166.7.
    EXPECT_FLOAT_EQ(mapZoomSize, 300.0f / 12);
    EXPECT_FLOAT_EQ(mapDimAlpha, 0.97f / 14);
    EXPECT_FLOAT_EQ(mapPanelOffset, 200 - 200.0f / 6);
    // Easing only approaches its goal, so the values are compared with a tolerance after many
    // frames.
    settle(200);
    EXPECT_NEAR(mapZoomSize, 300, 0.01);
    EXPECT_NEAR(mapZoomX, 322, 0.01);
    EXPECT_NEAR(mapZoomY, 227, 0.01);
    EXPECT_NEAR(mapDimAlpha, 0.97, 0.001);

    mapFrame(kIdleX, kIdleY, {2});
    EXPECT_EQ(mapClosingSystem, alpha);
    mapFrame(kIdleX, kIdleY);
    EXPECT_EQ(mapClosingSystem, alpha);
    EXPECT_LT(mapZoomSize, 300);

    // Selecting while the view closes opens the new one at once.
    mapFrame(298, 198, {1});
    EXPECT_EQ(mapSelectedSystem, beta);
    // The size is that of a first opening frame again, so the new view starts from 0 and not from
    // the size the closing one had reached.
    EXPECT_FLOAT_EQ(mapZoomSize, 300.0f / 12);

    mapFrame(kIdleX, kIdleY, {2});
    settle(120);
    // Once the view has eased out, the closing system is let go.
    EXPECT_EQ(mapClosingSystem, nullptr);
    EXPECT_LT(mapDimAlpha, 0.001);
}

TEST_F(GalaxyMap, CTogglesTheViewOfTheCurrentSystem) {
    mapFrame(kIdleX, kIdleY, {}, {kKeyC});
    EXPECT_EQ(mapSelectedSystem, alpha);
    mapFrame(kIdleX, kIdleY, {}, {kKeyC});
    EXPECT_EQ(mapSelectedSystem, nullptr);
    EXPECT_EQ(mapClosingSystem, alpha);
    // This press comes while the view is still closing; it opens again without waiting for the
    // end.
    mapFrame(kIdleX, kIdleY, {}, {kKeyC});
    EXPECT_EQ(mapSelectedSystem, alpha);
}

// The map page closed and opened again by its key keeps the open view; the first C closes it.
TEST_F(GalaxyMap, ReopenedWithItsViewOpenTheFirstCClosesTheView) {
    // Runs the HUD buttons and then whatever page is open, because here the M key has to open and
    // close the page itself.
    const auto frame = [this](std::vector<int> keys) {
        hitKeys(std::move(keys));
        clearDrawing();
        drawHudButtons();
        drawActiveScreen();
        updateTexties();
    };
    frame({kKeyM});
    frame({kKeyC});
    ASSERT_EQ(mapSelectedSystem, alpha);
    frame({kKeyM});
    ASSERT_EQ(activeScreen, kNoPage);
    frame({kKeyM});
    ASSERT_EQ(activeScreen, kMapPage);
    EXPECT_EQ(mapSelectedSystem, alpha) << "the view stays open while the page is closed";
    // A frame without keys draws the reopened page once, so the C that follows meets a view
    // already open and must close it at the first press.
    frame({});
    frame({kKeyC});
    EXPECT_EQ(mapSelectedSystem, nullptr);
    frame({kKeyC});
    EXPECT_EQ(mapSelectedSystem, alpha);
}

TEST_F(GalaxyMap, FromAMissionTheToolbarIsFaintAndInactiveAndCKeepsTheView) {
    clearDrawing();
    mapFrame(kIdleX, kIdleY, {}, {kKeyL});
    EXPECT_EQ(mapShowNebula, 1);
    // Returns -1 when the caption was not drawn, a value no expected alpha has, so a missing
    // button fails the comparison.
    const auto alphaOf = [this](const std::string& caption) {
        for (const auto& call : callsOf(DrawKind::Text))
            if (call.text == caption) return call.state.alpha;
        return -1.0f;
    };
    // The frame that takes the L hit still draws the old caption, although mapShowNebula is
    // already 1 when it ends.
    EXPECT_EQ(alphaOf("SHOW NEBULA"), 1.0f);

    // A mapSelectionTime other than 0 marks the map as opened from a mission; the number itself
    // does not matter here.
    mapSelectionTime = 1234;
    clearDrawing();
    mapFrame(kIdleX, kIdleY, {}, {kKeyL});
    EXPECT_EQ(mapShowNebula, 1);
    EXPECT_FLOAT_EQ(alphaOf("HIDE NEBULA"), 0.3f);
    mapFrame(kIdleX, kIdleY, {}, {kKeyC});
    EXPECT_EQ(mapSelectedSystem, nullptr);

    // C did not open a view above; with one open it must not close it either.
    selectMapSystem(beta, 322, 227);
    mapFrame(kIdleX, kIdleY, {}, {kKeyC});
    EXPECT_EQ(mapSelectedSystem, beta);

    // GO TO MAP (M) closes the view and forgets the mission; BACK (B) returns to the missions page and leaves the
    // view open.
    mapFrame(kIdleX, kIdleY, {}, {kKeyM});
    EXPECT_EQ(mapSelectedSystem, nullptr);
    EXPECT_EQ(mapSelectionTime, 0);
    // GO TO MAP has set the time to 0, so the mission has to be marked again before BACK can be
    // tried.
    mapSelectionTime = 1234;
    selectMapSystem(beta, 322, 227);
    mapFrame(kIdleX, kIdleY, {}, {kKeyB});
    EXPECT_EQ(activeScreen, kMissionsPage);
    EXPECT_EQ(mapSelectionTime, 0);
    EXPECT_EQ(mapSelectedSystem, beta);
}

TEST_F(GalaxyMap, TheDebugJumpEndsTheFrameEarly) {
    // The image serves as a probe: the map draws it after the place where the jump leaves the
    // frame, so one draw means a full frame and none means an early end.
    nebulaMapImage = std::make_shared<platform::Image>(800, 600, 1, 0);
    clearDrawing();
    mapFrame(298, 198, {3}, {}, {kLeftShift});
    EXPECT_EQ(ship->changeSystemTo, "");
    EXPECT_EQ(drawsOf(nebulaMapImage).size(), 1u);

    debugMode = 1;
    clearDrawing();
    mapFrame(298, 198, {3}, {}, {kLeftShift});
    EXPECT_EQ(ship->changeSystemTo, "Beta");
    // The jump lands 52000 units from the system's centre; the tolerance of 2 absorbs rounding of
    // the coordinates.
    EXPECT_NEAR(getDistance(ship->x, ship->y, beta->x, beta->y), 52000, 2);
    EXPECT_EQ(globalX, ship->x);
    EXPECT_EQ(firstInformation(), "DEBUG JUMPED TO BETA");
    // The hit is used up, so nothing later in the same frame can react to the same click.
    EXPECT_EQ(mouseHit3, 0);
    EXPECT_EQ(mapSelectedSystem, nullptr);
    EXPECT_TRUE(drawsOf(nebulaMapImage).empty());
    EXPECT_FALSE(drewText("UNKNOWN"));
    EXPECT_FALSE(drewText("SHOW NEBULA"));
    // Leaving early must still restore the full-width viewport, or later drawing would stay
    // confined to the map's area.
    EXPECT_EQ(platform::currentDrawState().viewport.width, 800);
}

TEST_F(GalaxyMap, InDebugModeShiftShowsTheRoutesOfTheGoodPickedOnTheMarket) {
    const auto route = [](const std::shared_ptr<system>& from, const std::shared_ptr<system>& to, int32_t good) {
        auto made = std::make_shared<goodTradeRoute>();
        made->fromStation = from, made->toStation = to;
        made->carryingIndex = good;
        made->profit = 250;
        made->life = 24000;
        tradeRoutes.add(made);
    };
    route(alpha, beta, 2);
    route(beta, gamma, 5);
    // The picked good is one more than its index in goodName: 3 stands for index 2, the good of
    // the first route, so the route carrying good 5 stays hidden.
    marketPickedGood = 3;
    const auto frame = [this](bool debug) {
        debugMode = debug ? 1 : 0;
        clearDrawing();
        mapFrame(kIdleX, kIdleY, {}, {}, {kLeftShift});
    };
    // Shift alone shows no route; debug mode is needed as well.
    frame(false);
    EXPECT_FALSE(drewText("Item: " + goodName[2]));

    frame(true);
    EXPECT_TRUE(drewText("Item: " + goodName[2]));
    EXPECT_TRUE(drewText("Profit: " + formatMoney(250)));
    EXPECT_TRUE(drewText("Distance: 416 AU"));  // 5000000 units
    EXPECT_FALSE(drewText("Item: " + goodName[5]));
}

// The last two arguments of mapFrame make the map bare and let hovering select. With 1, 0 even a
// click selects nothing, and the nebula switch is put back to 0; with 1, 1 the pointer alone opens
// the view.
TEST_F(GalaxyMap, ABareMapSelectsOnlyByHoverAndShowsNoButtonsOrDescription) {
    mapShowNebula = 1;
    mapFrame(100, 100, {1}, {}, {}, 1, 0);
    EXPECT_EQ(mapSelectedSystem, nullptr);
    EXPECT_EQ(mapShowNebula, 0);

    clearDrawing();
    mapFrame(100, 100, {}, {}, {}, 1, 1);
    EXPECT_EQ(mapSelectedSystem, alpha);
    // A second frame with the view already open gives the description and the buttons their chance
    // to appear.
    mapFrame(100, 100, {}, {}, {}, 1, 1);
    EXPECT_TRUE(texties.empty());
    EXPECT_FALSE(drewText("BACK"));
    EXPECT_FALSE(drewText("PLANETS"));
    EXPECT_FALSE(drewText("ALPHA"));
}

TEST_F(GalaxyMap, HistoryAndStationMarks) {
    mapShowHistory = 1;
    clearDrawing();
    mapFrame(kIdleX, kIdleY);
    EXPECT_TRUE(drewText("NO SYSTEM HISTORY"));

    // Older steps are fainter; a name without a system breaks the chain.
    ship->record.footsteps = {"Alpha", "Beta", "Nowhere", "Gamma", "Alpha"};
    clearDrawing();
    mapFrame(kIdleX, kIdleY);
    std::vector<float> widthThree;
    for (const auto& call : callsOf(DrawKind::Line))
        if (call.state.lineWidth == 3 && call.state.red == 255 && call.state.green == 255)
            widthThree.push_back(call.state.alpha);
    // Five steps could give four lines, but Nowhere has no system, so the lines to and from it are
    // left out. Alpha to Beta and Gamma to Alpha remain.
    ASSERT_EQ(widthThree.size(), 2u);
    // The alpha is 0.3 / 5 times the index of the step a line ends at: 0.06 for Beta at index 1
    // and 0.24 for the last Alpha at index 4.
    EXPECT_NEAR(widthThree[0], 0.3 / 5 * 1, 1e-6);
    EXPECT_NEAR(widthThree[1], 0.3 / 5 * 4, 1e-6);

    // A cross per station below a visited system, pirate stations first in red.
    alphaPort->pirateStation = 1;
    mapShowHistory = 0;
    mapShowStations = 1;
    clearDrawing();
    mapFrame(kIdleX, kIdleY);
    std::vector<std::pair<float, int>> crosses;  // y of the cross's centre and its red
    for (const auto& call : callsOf(DrawKind::Rect))
        if (call.width == 3 && call.height == 1 && call.x == 99) crosses.emplace_back(call.y, call.state.green);
    // A bar 3 wide starting at 99 is centred on Alpha's x of 100, and the marks stand 5 apart
    // below it. The second number is the green channel: 100 for the pirate station's red mark, 255
    // for the ordinary one.
    EXPECT_EQ(crosses, (std::vector<std::pair<float, int>>{{105, 100}, {110, 255}}));
}

}  // namespace
}  // namespace game
