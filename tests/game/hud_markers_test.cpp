// HUD layers and markers on the recording screen: the kinds of marker, distance labels, docked traffic, hover
// glow, labels and clicks, hover stacking, duplicate pruning, the ring closing and opening, the compass ring.
#include "game/base/resources.h"
#include "game/frontend/hud.h"
#include "game/base/input_sampling.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/ships/cargo_carrier.h"
#include "game/ships/cleaners.h"
#include "game/ships/pirate.h"
#include "game/ships/police.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/body.h"
#include "game/universe/buoys.h"
#include "game/universe/debris.h"
#include "game/ships/derelict.h"
#include "game/universe/explosions.h"
#include "game/universe/star_system.h"
#include "platform/maths.h"
#include "tests/game/hud_fixture.h"

namespace game {
namespace {

using platform::DrawKind;

// Every draw in these tests works on one layer and leaves its results in the markers themselves
// (drawX, drawY, kindText), so a test draws first and then reads the fields. State carries over
// from one draw to the next within a test.
class HudMarkers : public testing::HudTest {
protected:
    // One frame of the layer (the main one by default) with the mouse at (x, y) and, with `click`, a left click.
    void drawMainAt(int x, int y, bool click = false, hud* layer = nullptr) {
        // The mouse and the click have to be set before the layer is drawn, because the draw reads
        // them. Setting mouseHit1 on each call also ends a click from the call before.
        mouseAt(x, y);
        mouseHit1 = click ? 1 : 0;
        drawHudLayer(layer ? *layer : *mainHud);
    }
};

// One AU is 12000 units: 960000 / 12000 = 80.0, still shown in AU, while 972000 gives 81 AU and is
// shown as 7.838 LY, about 10.33 AU to the light year. The expected numbers are four characters
// long in AU and five in LY, so the count of decimals falls as the value grows.
TEST_F(HudMarkers, DistanceLabelsSwitchFromAuToLyBeyondEightyAu) {
    EXPECT_EQ(markerDistanceText(960000), "80.0 AU");
    EXPECT_EQ(markerDistanceText(972000), "7.838 LY");
    EXPECT_EQ(markerDistanceText(6000), "0.50 AU");
    EXPECT_EQ(markerDistanceText(1480800), "11.94 LY");
}

// Each kind of marker: its class text, its ring radius off screen, its label and icon frame. Every object
// lies 30000 units east of the camera (2.50 AU), so the ring puts its marker straight right of the centre.
TEST_F(HudMarkers, EachKindHasItsClassTextRingLabelAndIcon) {
    // The target is made by a function so that a row's ship comes into being only when its turn in
    // the loop comes.
    struct Row {
        const char* what;
        std::function<HudTarget()> make;
        MarkerKind kind;
        const char* classText;
        // The ring radius of a kind is this value less 400: 250 for a pirate, 140 for a planet,
        // 288 for a system.
        int ringX;            // x of the marker on the ring (the centre is at 400)
        const char* label;    // shown while hovered; "" for kinds that cannot be hovered
        int iconFrame;
        float iconAlpha;
    };
    // Names the object and puts it 30000 units east, leaving the rest at its defaults; it serves
    // planets and buoys alike.
    const auto body = [](auto made, const char* name) {
        made->name = name;
        made->x = 30000;
        return made;
    };
    // The system has a name, but nothing here changes its default state, and in that state the
    // label reads UNKNOWN instead of the name.
    auto hidden = std::make_shared<system>();
    hidden->name = "Rub Ba";
    hidden->x = 30000;
    // A belt gets no name here; its label is the fixed text ASTEROID FIELD.
    auto belt = std::make_shared<asteroidPosition>();
    belt->x = 30000;
    auto gate = std::make_shared<hyperSpaceGate>();
    gate->x = 30000;
    // The gate's label is this text in upper case, whereas the container below is labelled by its
    // name.
    gate->s = "gate of ZX-1";
    auto container = std::make_shared<cargoContainer>();
    container->x = 30000;
    container->name = "crate of firewine";
    auto moon = body(std::make_shared<planet>(), "Moonlet");
    // A moon keeps the kind and ring of a planet; only its icon differs, frame 10 instead of 2.
    moon->amAMoon = 1;
    const auto world = body(std::make_shared<planet>(), "Andinti II");
    const auto marker = body(std::make_shared<buoy>(), "buoy II");

    // The lambdas capture by reference, and the locals above keep the objects that are not ships
    // alive through the loop. A marker does not own its object, so without those owners the next
    // draw would drop it.
    const std::vector<Row> rows = {
        {"pirate", [&] { return shipAt<pirate>("Red Fang", 30000, 0); }, MarkerKind::Pirate, "pirate", 650,
         "RED FANG 2.50 AU", 8, 0.13f},
        {"station", [&] { return shipAt<station>("Wma Station 1", 30000, 0); }, MarkerKind::Station, "station", 675,
         "WMA STATION 1 2.50 AU", 3, 1.0f},
        {"police", [&] { return shipAt<police>("GP-1", 30000, 0); }, MarkerKind::Police, "police", 650,
         "GP-1 2.50 AU", 6, 0.13f},
        {"trader", [&] { return shipAt<cargoCarrier>("KT-7", 30000, 0); }, MarkerKind::Cargo, "cargo", 650,
         "KT-7 2.50 AU", 7, 0.13f},
        {"derelict", [&] { return shipAt<derelict>("unknown object 3", 30000, 0); }, MarkerKind::Derelict,
         "unknown object", 650, "", 0, 0.13f},
        {"other ship", [&] { return shipAt<cleanerScout>("C-1", 30000, 0); }, MarkerKind::OtherShip, "", 650, "", 0,
         0.13f},
        {"planet", [&] { return world; }, MarkerKind::Planet, "planet", 540, "ANDINTI II 2.50 AU", 2, 0.13f},
        {"moon", [&] { return moon; }, MarkerKind::Planet, "planet", 540, "MOONLET 2.50 AU", 10, 0.13f},
        {"hidden system", [&] { return hidden; }, MarkerKind::System, "system", 688, "UNKNOWN 2.50 AU", 1, 0.13f},
        {"belt", [&] { return belt; }, MarkerKind::Asteroids, "asteroids", 660, "ASTEROID FIELD 2.50 AU", 5, 0.13f},
        {"split gate", [&] { return gate; }, MarkerKind::Hypergate, "hypergate", 600, "GATE OF ZX-1 2.50 AU", 4,
         0.13f},
        {"buoy", [&] { return marker; }, MarkerKind::Buoy, "buoy", 600, "BUOY II 2.50 AU", 9, 0.13f},
        {"container", [&] { return container; }, MarkerKind::CargoContainer, "cargo container", 600,
         "CRATE OF FIREWINE 2.50 AU", 9, 0.13f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Markers of earlier rows must go first, or the count of exactly one icon below would
        // fail.
        mainHud->items.clear();
        const auto item = hud_item::Create(mainHud, row.make(), 1, 0);
        // The kind is settled when the marker is created; the class text is checked only after a
        // draw.
        EXPECT_EQ(item->kind, row.kind);
        clearDrawing();
        // The mouse is in the corner, away from the ring, so this frame shows the marker
        // unhovered. An object due east is in its place after one draw, while the southern ones in
        // the stacking test need two.
        drawMainAt(0, 0);
        EXPECT_EQ(item->kindText, row.classText);
        EXPECT_EQ(item->drawX, row.ringX);
        EXPECT_EQ(item->drawY, 300);
        const auto icons = drawsOf(hudItemsImage);
        // This has to be an ASSERT, since the lines below index the first icon.
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_EQ(icons[0].frame, row.iconFrame);
        EXPECT_FLOAT_EQ(icons[0].state.alpha, row.iconAlpha);

        clearDrawing();
        // The second draw puts the mouse right on the marker, which brings up the label in the
        // same frame.
        drawMainAt(row.ringX, 300);
        if (*row.label) EXPECT_EQ(textsAtY(45 - 12), std::vector<std::string>{row.label});
        else EXPECT_TRUE(texts().empty()) << "a kind that cannot fade in cannot be hovered";
    }
}

TEST_F(HudMarkers, AnObjectOfNoKnownKindStaysAtItsLastPosition) {
    // A sun is a type the layer has no marker kind for, which is the case wanted here.
    auto comet = std::make_shared<sun>();
    comet->x = 30000;
    const auto item = hud_item::Create(mainHud, comet, 1, 0);
    EXPECT_EQ(item->delta, 200);
    // The marker stays at the screen centre because its object's 30000 units are never read, so
    // the mouse is put there to show that even then no label appears.
    drawMainAt(400, 300);
    EXPECT_EQ(item->kindText, "unknown");
    EXPECT_EQ(item->ox, 0) << "the position is never read";
    EXPECT_EQ(item->drawX, 400);
    EXPECT_TRUE(texts().empty());
}

TEST_F(HudMarkers, DockedTrafficShowsNothingButDockedStationsDo) {
    // The vector holds the ships for the whole loop, so an empty drawing cannot come from a marker
    // dropped for want of its object.
    for (const auto& docked : std::vector<std::shared_ptr<smallShip>>{
             shipAt<police>("GP-1", 30000, 0), shipAt<cargoCarrier>("KT-7", 30000, 0),
             shipAt<pirate>("Red Fang", 30000, 0)}) {
        docked->docked = 1;
        secondaryHud->items.clear();
        hud_item::Create(secondaryHud, docked, 1, 0);
        clearDrawing();
        // The mouse is where an undocked ship's marker would be, 400 + 250, so hovering must not
        // bring up a label either.
        drawMainAt(650, 300, false, secondaryHud.get());
        // This covers drawing of every sort, not just icons and texts.
        EXPECT_TRUE(calls().empty()) << docked->name;
    }
    auto home = shipAt<station>("Wma Station 1", 30000, 0);
    home->docked = 1;
    secondaryHud->items.clear();
    hud_item::Create(secondaryHud, home, 1, 0);
    clearDrawing();
    drawMainAt(0, 0, false, secondaryHud.get());
    EXPECT_EQ(drawsOf(hudItemsImage).size(), 1u);
}

TEST_F(HudMarkers, ShipsOnScreenShowNoIconButStationsAndPlanetsDo) {
    // With the camera at the origin and zoom 1, a world position is drawn at the centre plus
    // itself: (100, 50) lands on (500, 350).
    const auto raider = hud_item::Create(mainHud, shipAt<pirate>("Red Fang", 100, 50), 1, 0);
    const auto home = hud_item::Create(mainHud, shipAt<station>("Wma Station 1", -100, 50), 1, 0);
    drawMainAt(0, 0);
    EXPECT_EQ(raider->os, 1);
    EXPECT_EQ(raider->drawX, 500);
    EXPECT_EQ(raider->drawY, 350);
    const auto icons = drawsOf(hudItemsImage);
    // Two markers were drawn but one icon is expected; its x of 300 is 400 - 100, the station's
    // place.
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].x, 300) << "only the station's icon";
    EXPECT_EQ(home->drawX, 300);
}

TEST_F(HudMarkers, AShipsMarkerTellsTheShipItsDistance) {
    const auto trader = shipAt<cargoCarrier>("KT-7", 3000, 4000);
    hud_item::Create(mainHud, trader, 1, 0);
    drawMainAt(0, 0);
    // A 3-4-5 triangle: the root of 3000² + 4000² is 5000. The draw itself writes the distance
    // into the ship.
    EXPECT_EQ(trader->distanceToPlayer, 5000);
}

TEST_F(HudMarkers, AClickOnAFadedMarkerDoesNothing) {
    // A planet fades to alpha 0.1 at 615273 units: 1 - 0.99 d / (6 x 112800).
    auto far = std::make_shared<planet>();
    far->name = "Far";
    // By the formula above, 1 - 0.99 x 620000 / 676800 is about 0.093, just under 0.1.
    far->x = 620000;
    hud_item::Create(mainHud, far, 1, 0);
    drawMainAt(0, 0);
    drawMainAt(540, 300, true);
    EXPECT_FALSE(ship->target);
    EXPECT_TRUE(texts().empty());

    // The alpha is now about 0.108. One draw suffices: the marker reads the new position and fades
    // in before the click is judged.
    far->x = 610000;
    drawMainAt(540, 300, true);
    EXPECT_EQ(ship->target.get(), far.get()) << "a click on a visible marker targets its object";
    EXPECT_EQ(ship->targetClass, "Planet");
}

TEST_F(HudMarkers, HoveringGlowsAndShowsTheLabelAtTheTop) {
    auto world = std::make_shared<planet>();
    world->name = "Andinti II";
    world->x = 30000;
    hud_item::Create(mainHud, world, 1, 0);
    drawMainAt(540, 300);
    const auto glows = drawsOf(blobImages[1]);
    ASSERT_EQ(glows.size(), 1u);
    EXPECT_EQ(glows[0].state.blend, platform::kLightBlend);
    // Half scale makes the 64-pixel glow picture 32 pixels wide.
    EXPECT_FLOAT_EQ(glows[0].state.scaleX, 0.5f);
    const auto label = callsOf(DrawKind::Text);
    // The label is a single text call, with no shadow drawn under it.
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(label[0].text, "ANDINTI II 2.50 AU");
    // The label is centred on x = 400 and then shifted 3 pixels right; measuring with textWidth
    // keeps the check independent of the font's width.
    EXPECT_EQ(label[0].x, 400 - platform::textWidth("ANDINTI II 2.50 AU") / 2 + 3);
}

TEST_F(HudMarkers, HoveredMarkersOffScreenStackApartWhileTheMouseStays) {
    // Three objects far to the south: their markers meet on the ring below the centre (lower half).
    std::vector<std::shared_ptr<asteroidPosition>> rocks;
    std::vector<std::shared_ptr<hud_item>> items;
    for (int i = 0; i < 3; ++i) {
        rocks.push_back(std::make_shared<asteroidPosition>());
        // The offset of one unit tells the objects apart but leaves their bearings practically
        // equal, so the markers coincide on the ring.
        rocks.back()->y = 30000 + i;
        items.push_back(hud_item::Create(mainHud, rocks.back(), 1, 0));
    }
    drawMainAt(0, 0);  // stores the bearings, which place the markers from the next frame on
    drawMainAt(0, 0);
    const int ringY = items[0]->drawY;
    ASSERT_EQ(ringY, 300 + 260);
    drawMainAt(400, ringY);  // all three are hovered
    ASSERT_EQ(hoveredHudItems.size(), 3u);
    drawMainAt(400, ringY);  // the stack spreads upward from the first
    EXPECT_EQ(items[0]->drawY, ringY);
    EXPECT_EQ(items[1]->drawY, ringY - 10);
    EXPECT_EQ(items[2]->drawY, ringY - 20);
    EXPECT_EQ(items[1]->huddedover, 1);
    EXPECT_TRUE(drewText("ASTEROID FIELD 2.50 AU")) << "the stacked labels are drawn beside the markers";

    // This frame only empties the stack and resets its position; the markers return to the ring in
    // the following frame, hence the second draw before the loop.
    drawMainAt(100, 100);  // leaving the stack puts them back on the ring
    EXPECT_TRUE(hoveredHudItems.empty());
    EXPECT_EQ(hoverStackX, 0);
    drawMainAt(100, 100);
    for (const auto& item : items) {
        EXPECT_EQ(item->huddedover, 0);
        EXPECT_EQ(item->drawY, ringY);
    }
}

TEST_F(HudMarkers, OnlyTheFirstOfTwoMarkersOfAnObjectSurvives) {
    auto world = std::make_shared<planet>();
    const auto first = hud_item::Create(mainHud, world, 1, 0);
    const auto other = std::make_shared<planet>();
    hud_item::Create(mainHud, other, 1, 0);
    hud_item::Create(mainHud, world, 1, 0);
    int frames = 0;
    // The duplicate goes at random, so the loop draws until it does. The chance of surviving 200
    // frames is 0.9 to the 200th power, below one in a billion, and the fixture's fixed seed makes
    // the run repeatable.
    while (mainHud->items.size() == 3 && frames < 200) {
        drawHudLayer(*mainHud);
        ++frames;
    }
    ASSERT_EQ(mainHud->items.size(), 2u) << "pruned within a few frames (one chance in ten each)";
    EXPECT_EQ(mainHud->items[0], first);
    EXPECT_EQ(mainHud->getHudItemFromObject(world.get()), first);
}

// A marker does not keep its object in the game: once the object is gone, the layer's next draw drops the marker.
TEST_F(HudMarkers, AMarkerWhoseObjectLeftTheGameGoesAtTheNextDraw) {
    auto kept = std::make_shared<planet>();
    auto gone = std::make_shared<planet>();
    const auto keptMarker = hud_item::Create(mainHud, kept, 1, 0);
    // Only a weak pointer is kept, so the layer's list is the marker's sole owner and its removal
    // there can be seen as expiry.
    std::weak_ptr<hud_item> goneMarker = hud_item::Create(mainHud, gone, 1, 0);
    std::weak_ptr<planet> goneObject = gone;
    gone.reset();
    EXPECT_TRUE(goneObject.expired()) << "the marker does not hold it";
    // Unlike the pruning of duplicates, this removal does not depend on chance: one draw is
    // enough.
    drawMainAt(400, 300);
    ASSERT_EQ(mainHud->items.size(), 1u);
    EXPECT_EQ(mainHud->items[0], keptMarker);
    EXPECT_TRUE(goneMarker.expired());
}

TEST_F(HudMarkers, ClosingTheLayerMovesTheRingOutAndOpeningBringsItBack) {
    auto world = std::make_shared<planet>();
    world->x = 30000;
    const auto item = hud_item::Create(mainHud, world, 1, 0);
    drawMainAt(0, 0);
    EXPECT_EQ(item->drawX, 540);
    mainHud->closeDown();
    drawMainAt(0, 0);
    // Each frame covers a ninth of the way left to the closed distance: from 1 towards 5 the first
    // step is 4 / 9, giving 1.444. The planet's 140 pixels become about 202, so its marker moves
    // to x = 602 in that same frame.
    EXPECT_FLOAT_EQ(mainHud->distance, 1.0f + 4.0f / 9.0f);
    EXPECT_EQ(item->drawX, platform::toInt(400 + 140 * (1.0f + 4.0f / 9.0f)));
    // After 101 steps in all, 4 x (8 / 9)^101 is left, about 0.00003 and well inside the
    // tolerance.
    for (int i = 0; i < 100; ++i) drawHudLayer(*mainHud);
    EXPECT_NEAR(mainHud->distance, 5.0f, 0.001f);
    mainHud->openUp();
    for (int i = 0; i < 100; ++i) drawHudLayer(*mainHud);
    EXPECT_EQ(item->drawX, 540);
}

TEST_F(HudMarkers, LayerOperationsActOnEveryMarkerOfTheObject) {
    auto world = std::make_shared<planet>();
    auto other = std::make_shared<planet>();
    const auto a = hud_item::Create(mainHud, world, 1, 0);
    const auto b = hud_item::Create(mainHud, other, 1, 0);
    // The first and third markers share an object, and the second is the control that must not be
    // touched by calls naming that object.
    const auto c = hud_item::Create(mainHud, world, 1, 0);
    mainHud->makeItemVeryImporant(world.get());
    // The flags are 0 or 1, so a sum of 2 stands for the two markers of the named object.
    EXPECT_EQ(a->vip + b->vip + c->vip, 2);
    a->special = b->special = 1;
    mainHud->setAllUnSpecial();
    EXPECT_EQ(a->special + b->special, 0);
    mainHud->hide();
    EXPECT_EQ(mainHud->visible + a->visible + b->visible, 0);
    mainHud->show();
    // The layer has a visible flag of its own besides those of its markers, which makes the sum 3.
    EXPECT_EQ(mainHud->visible + a->visible + b->visible, 3);
    // Both markers of the object go in one call, so the lookup below finds none.
    mainHud->deleteHudItem(world.get());
    ASSERT_EQ(mainHud->items.size(), 1u);
    EXPECT_EQ(mainHud->items[0], b);
    EXPECT_EQ(mainHud->getHudItemFromObject(world.get()), nullptr);
}

TEST_F(HudMarkers, TheCompassRingPointsAtTheTargetNearestStationSunAndThreats) {
    auto here = std::make_shared<system>();
    // An unusual colour, so that the sun's arc can be picked out from the other lines by colour
    // alone.
    here->r = 200, here->g = 100, here->b = 50;
    here->angleToPlayer = 90;
    ship->sys = here;
    auto home = shipAt<station>("Wma Station 1", 0, 5000);
    home->sys = here;
    ship->nearestStation = home;
    // The returned pointer is dropped, yet the cleaner gets its arcs below: creating a ship
    // already enters it among the game's ships.
    shipAt<cleanerScout>("C-1", -5000, 0);
    // The layer holds no markers here; the compass ring is drawn from the player's ship and the
    // ships about it.
    drawHudLayer(*mainHud);

    const auto linesColoured = [](int r, int g, int b) {
        std::vector<platform::DrawCall> found;
        for (const auto& call : callsOf(DrawKind::Line))
            if (call.state.red == r && call.state.green == g && call.state.blue == b) found.push_back(call);
        return found;
    };
    // The station lies straight below: its green arc is centred at the bottom of the ring (radius 286 + 3).
    const auto green = linesColoured(0, 255, 0);
    ASSERT_EQ(green.size(), 8u) << "4 degrees each side, one line per degree";
    EXPECT_NEAR(green[3].x2, 400, 1);
    EXPECT_NEAR(green[3].y2, 300 + 289, 1);
    EXPECT_FLOAT_EQ(green[0].state.alpha, 0.5f);
    const auto orange = linesColoured(255, 128, 0);
    ASSERT_EQ(orange.size(), 8u);
    EXPECT_NEAR(orange[3].x2, 400 - 289, 1) << "the cleaner lies to the west";
    const auto red = linesColoured(255, 0, 0);
    ASSERT_EQ(red.size(), 8u) << "a cleaner is always a threat";
    // The cleaner has two arcs on the same bearing, the red one 2 pixels inside the orange one.
    EXPECT_NEAR(red[3].x2, 400 - 287, 1);
    const auto sunArc = linesColoured(200, 100, 50);
    ASSERT_EQ(sunArc.size(), 8u);
    // Screen y grows downwards, so 90 degrees points down and the opposite arc sits at the top, y
    // = 13.
    EXPECT_NEAR(sunArc[3].y2, 300 - 287, 1) << "the sun's arc opposite angleToPlayer";
    EXPECT_TRUE(linesColoured(255, 255, 0).empty()) << "no target, no yellow arc";
}

TEST_F(HudMarkers, ThePlayerIsThreatenedByCleanersByNearPiratesAndByPoliceAfterCrimes) {
    // One unit inside the limit: 48000 units, or 4 AU, is already too far for a pirate, as checked
    // further down.
    const auto raider = shipAt<pirate>("Red Fang", 47999, 0);
    const auto cop = shipAt<police>("GP-1", 1000, 0);
    const auto cleaner = shipAt<cleanerScout>("C-1", 900000, 0);
    const auto trader = shipAt<cargoCarrier>("KT-7", 1000, 0);
    EXPECT_EQ(ship->isThreat(raider, 0), 1);
    EXPECT_EQ(ship->isThreat(cleaner, 0), 1) << "at any distance";
    EXPECT_EQ(ship->isThreat(trader, 0), 0);
    EXPECT_EQ(ship->isThreat(cop, 0), 0) << "no player character, no record";
    you = std::make_shared<man>();
    // Three entries are still tolerated; the fourth one added below tips the result.
    you->crim_record = {"a", "b", "c"};
    EXPECT_EQ(ship->isThreat(cop, 0), 0);
    you->crim_record.push_back("d");
    EXPECT_EQ(ship->isThreat(cop, 0), 1) << "more than three crimes";
    // The player character is a global that HudTest::TearDown does not reset, so the test clears
    // it here.
    you = nullptr;
    raider->x = 48000;
    EXPECT_EQ(ship->isThreat(raider, 0), 0);
    // At the player's own position distance cannot be the reason for a 0, so only the flags decide
    // the last two checks.
    raider->x = 0;
    raider->warp = 1;
    EXPECT_EQ(ship->isThreat(raider, 0), 0) << "a splitting ship is no threat";
    // Reset before docking, so that the last check rests on docked alone.
    raider->warp = 0;
    raider->docked = 1;
    EXPECT_EQ(ship->isThreat(raider, 0), 0) << "nor a docked one";
}

}  // namespace
}  // namespace game
