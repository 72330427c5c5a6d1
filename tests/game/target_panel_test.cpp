// The target panel: dropping targets by distance, the distance texts, pirates' status, the cargo manifest by
// scanner, a hidden system's planets, the tractor beam's reach, the hail button, the kinds that are not ships,
// and the close button; the autopilot course targeting lays in.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "game/base/player_readout.h"
#include "game/frontend/cockpit.h"
#include "game/base/input_sampling.h"
#include "game/ships/ship_orders.h"
#include "game/ships/cargo_carrier.h"
#include "game/ships/pirate.h"
#include "game/ships/police.h"
#include "game/ships/station.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/body.h"
#include "game/universe/buoys.h"
#include "game/universe/debris.h"
#include "game/universe/factions.h"
#include "game/universe/star_system.h"
#include "tests/game/hud_fixture.h"

namespace game {
namespace {

// Each test targets an object through the ship, draws the panel and then reads back the recorded
// draws together with what targeting and drawing left on the ship, such as its target, class,
// name, distance and orders. Targeting sets the title's name, while the drawing works out the
// lines again from the object and the fitted upgrades. So panelOf is for a new target, and redraw
// is for a changed object or upgrade under the same target. Both give the drawing's result, which
// is false when the target was dropped for distance. The ship, the marker layers and the upgrades
// are shared state that a test changes as it goes, so the order of steps within a test matters.
class TargetPanel : public testing::HudTest {
protected:
    // Targets the object and draws the panel (slid fully in) on a fresh recording.
    bool panelOf(const HudTarget& object) {
        ship->targetObject(object, 0);
        return redraw();
    }
    bool redraw() {
        // Targeting starts the slide at a positive offset; without the reset the x positions the
        // tests compute from the screen edge would be off.
        targetPanelSlide = 0;
        clearDrawing();
        return drawTargetPanel();
    }
    // The x of a text's (non-shadow) draw.
    static float xOf(const std::string& text) {
        // The panel draws a text twice, once as a black shadow, so a draw whose colour channels
        // sum to zero is passed over. The result is -1 when the text was not drawn, which matches
        // no position expected here.
        for (const auto& call : callsOf(platform::DrawKind::Text))
            if (call.text == text && call.state.red + call.state.green + call.state.blue > 0) return call.x;
        return -1;
    }
};

TEST_F(TargetPanel, PanelDistancesInLyAuAndUnits) {
    // The light year is 124000 units: 144000 / 124000 = 1.161, shown as 1.16. The second argument
    // is the ready-made text for plain units; passing "x" shows that it goes unused when a larger
    // unit applies.
    EXPECT_EQ(panelDistanceText(144000, "x"), "1.16 LY");
    EXPECT_EQ(panelDistanceText(30000, "x"), "2.5 AU");
    // An AU is 12000 units, as 30000 giving 2.5 shows, so 6001 is just over half of one. The
    // switch from units comes strictly above 6000.
    EXPECT_EQ(panelDistanceText(6001, "x"), "0.5 AU");
    EXPECT_EQ(panelDistanceText(6000, "6,000"), "6,000 OM");
    EXPECT_EQ(panelDistanceText(124000, "124,000"), "124,000 OM") << "neither above nor below the light year";
}

// Up to 60 seconds the seconds themselves; past 60, however little, minutes and whole seconds, labelled " HR"
// once the minutes pass 60.
TEST_F(TargetPanel, TimesToTheTarget) {
    // The label changes at 61 minutes but the figures stay minutes and seconds: 3659 is 60 * 60 +
    // 59, still " M", and 3900 reads 65:00 rather than one hour and five minutes.
    const std::pair<int32_t, const char*> seconds[] = {{59, "59 s"},        {60, "60 s"},        {61, "01:01 M"},
                                                       {125, "02:05 M"},    {3600, "60:00 M"},   {3659, "60:59 M"},
                                                       {3660, "61:00 HR"}, {3900, "65:00 HR"}};
    for (const auto& [s, text] : seconds) EXPECT_EQ(playerControlled::getTimeFromSeconds(s), text) << s;

    ship->vel = 1.4f, ship->ETA = 30;
    EXPECT_EQ(ship->getETA(), "NEVER") << "drifting slower than 1.5 units a second";
    // The speed has to be at least 1.5 here, or every case below would read "NEVER" whatever its
    // ETA.
    ship->vel = 100;
    // Unlike the whole-second version, times up to 60 keep one decimal. Past 60 the fraction is
    // cut, not rounded: 125.5 gives 02:05 and 3659.9 stays at 60:59, short of the " HR" label.
    const std::pair<float, const char*> etas[] = {{30, "30.0 s"},        {59.5f, "59.5 s"},   {60, "60.0 s"},
                                                  {60.0001f, "01:00 M"}, {60.5f, "01:00 M"},  {61, "01:01 M"},
                                                  {125.5f, "02:05 M"},   {3600, "60:00 M"},   {3659.9f, "60:59 M"},
                                                  {3660, "61:00 HR"}};
    for (const auto& [eta, text] : etas) {
        ship->ETA = eta;
        EXPECT_EQ(ship->getETA(), text) << eta;
    }
}

TEST_F(TargetPanel, APoliceShipFartherThan144000IsDroppedAndOneAtItStays) {
    const auto cop = shipAt<police>("GP-1", 144001, 0);
    cop->crew_captain = "officer dibble";
    // An arbitrary marker value, checked again further down to show that drawing a police target
    // does not write this field.
    ship->targettedObjectDistance = 77;
    EXPECT_FALSE(panelOf(cop));
    EXPECT_FALSE(ship->target);
    EXPECT_EQ(ship->targetClass, "");

    // The limit itself is still in range. The drop cleared the target, so the ship has to be
    // targeted afresh rather than just redrawn.
    cop->x = 144000;
    EXPECT_TRUE(panelOf(cop));
    EXPECT_EQ(ship->targetClass, "Police");
    EXPECT_TRUE(drewText("GP-1"));
    EXPECT_TRUE(drewText("DISTANCE: 1.16 LY"));
    EXPECT_TRUE(drewText("ETA: NEVER"));
    EXPECT_TRUE(drewText("CAPTAIN: officer dibble"));
    EXPECT_EQ(ship->targettedObjectDistance, 77) << "a police target leaves the distance alone";

    // Moved without targeting again: the distance is measured at each drawing, not remembered from
    // targeting.
    cop->x = 5000;
    redraw();
    EXPECT_TRUE(drewText("DISTANCE: 5000 OM")) << "police distances in units without separators";
}

TEST_F(TargetPanel, APirateStaysAtAnyDistanceAndShowsItsDanger) {
    // A lower rating means a more dangerous pirate, so the table runs from the worst to the most
    // harmless.
    const std::pair<float, const char*> ratings[] = {
        {0.05f, "DREAD PIRATE ROBERTS"}, {0.3f, "HARD"},      {0.6f, "MEDIUM"},
        {0.85f, "EASY PICKINGS"},        {1.0f, "FLEDGLING"}};
    for (const auto& [rating, word] : ratings) EXPECT_EQ(pirateStatusText(rating), word) << rating;

    // Over twenty times the 144000 at which a police ship is dropped, yet the target must survive
    // the drawing.
    const auto raider = shipAt<pirate>("Red Fang", 3000000, 0);
    raider->securityRating = 0.6f;
    raider->bounty = 1500;
    EXPECT_TRUE(panelOf(raider));
    EXPECT_EQ(ship->targetClass, "Pirate");
    EXPECT_TRUE(drewText("WANTED"));
    EXPECT_TRUE(drewText("STATUS: MEDIUM"));
    EXPECT_TRUE(drewText("BOUNTY: $1,500"));
    // In contrast to a police target, drawing a pirate does store its distance on the ship.
    EXPECT_EQ(ship->targettedObjectDistance, 3000000);
}

TEST_F(TargetPanel, TheCargoManifestShowsWhatTheScannerCanTell) {
    const auto trader = shipAt<cargoCarrier>("KT-7", 2000, 0);
    const int32_t good = getGoodIndex("hydrogen fuel");
    trader->cargo[static_cast<size_t>(good)] = 5;
    struct Case {
        const char* part;
        std::vector<std::string> lines;  // after "CARGO MANIFEST: "; none: no manifest at all
    };
    // The same five units of hydrogen fuel are aboard in every case, so the differences come from
    // the scanner alone: no part gives no heading, the basic one names the good, the advanced one
    // adds the amount, and the sniffer's manifest reads as empty.
    const Case cases[] = {
        {"", {}},
        {"BASIC CARGO SCANNER", {"     + HYDROGEN FUEL"}},
        {"ADVANCED CARGO SCANNER", {"     + HYDROGEN FUEL x 5"}},
        {"CARGO SNIFFER", {"     NO CARGO ON BOARD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        // A scanner left from the previous case would otherwise still be fitted and could decide
        // the manifest in its place.
        unfitAll();
        if (*c.part) fit(c.part, "CARGO SCANNER");
        panelOf(trader);
        EXPECT_EQ(ship->targetClass, "Ship");
        // Compared as an equality so that the case without a scanner also checks that the heading
        // is absent.
        EXPECT_EQ(drewText("CARGO MANIFEST: "), !c.lines.empty());
        for (const auto& line : c.lines) EXPECT_TRUE(drewText(line)) << line;
    }
    trader->cargo[static_cast<size_t>(good)] = 0;
    panelOf(trader);
    EXPECT_TRUE(drewText("     NO CARGO ON BOARD"));
}

TEST_F(TargetPanel, ShieldAndHullWithTheCombatScanner) {
    const auto trader = shipAt<cargoCarrier>("KT-7", 2000, 0);
    // 87.5 tells the two formats apart: its first three characters are "87.", which gives "87.%",
    // while a whole number gives "87%". A hull of 100 fills the three characters exactly.
    trader->shield = 87.5f, trader->hull = 100;
    const auto cop = shipAt<police>("GP-1", 2000, 0);
    cop->shield = 87.5f;
    panelOf(trader);
    EXPECT_FALSE(drewText("SHIELD: 87.%"));
    fit("COMBAT SHIP SCANNER");
    panelOf(trader);
    EXPECT_TRUE(drewText("SHIELD: 87.%")) << "ships show three characters of the decimal text";
    EXPECT_TRUE(drewText("HULL: 100%"));
    panelOf(cop);
    EXPECT_TRUE(drewText("SHIELD: 87%")) << "police and pirates show whole numbers";
}

TEST_F(TargetPanel, AHiddenSystemCountsItsPlanetsButHidesTheirNames) {
    auto s = std::make_shared<system>();
    s->name = "Rub Ba";
    s->factionID = 2;
    s->distanceToPlayer = 700000;
    s->sun1 = std::make_shared<sun>();
    // The sun sits in the same list as the planets, so the count has to leave it out as well as
    // the moon: four entries, two planets.
    s->planets.add(s->sun1);
    std::vector<std::shared_ptr<planet>> worlds;
    for (const char* name : {"Rub Ba I", "Rub Ba II", "Rub Ba I-a"}) {
        auto p = std::make_shared<planet>();
        p->name = name;
        worlds.push_back(p);
        s->planets.add(p);
    }
    // The parents build the hierarchy: the first two worlds circle the sun, and the third circles
    // the first world and is flagged as a moon.
    worlds[0]->parent = s->sun1;
    worlds[1]->parent = s->sun1;
    worlds[2]->parent = worlds[0];
    worlds[2]->amAMoon = 1;

    panelOf(s);
    EXPECT_EQ(ship->targetName, "UNKNOWN");
    EXPECT_TRUE(drewText("UNKNOWN"));
    EXPECT_TRUE(drewText("DISTANCE: 5.64 LY"));
    EXPECT_TRUE(drewText("CONTAINS 2 PLANETS"));
    const auto all = texts();
    EXPECT_EQ(std::count(all.begin(), all.end(), "?????????"), 4) << "two lines, each with its shadow";
    // The panel is 240 pixels wide at the right edge of an 800-pixel screen, and its lines start
    // 10 pixels in from its left side, here at x = 570.
    const int px = 800 - 240;
    EXPECT_EQ(xOf("?????????"), px + 10);
    EXPECT_EQ(ship->targettedObjectDistance, 700000);

    // The region names are global, so the old one is kept and put back right after the drawing,
    // before the checks, to leave other tests unaffected.
    const std::string region = regionNames[2];
    regionNames[2] = "Jia Kun";
    s->visible = 1;
    // Targeted again because the name is taken at targeting; a redraw alone would keep the title
    // "UNKNOWN".
    ship->targetObject(s, 0);
    redraw();
    regionNames[2] = region;
    EXPECT_TRUE(drewText("RUB BA I"));
    EXPECT_TRUE(drewText("RUB BA II"));
    EXPECT_FALSE(drewText("RUB BA I-A")) << "moons are not counted";
    bool redRegion = false;
    // The colour has to be tested on the draw itself, since the text's shadow is recorded with the
    // same words; red at 255 rules the shadow out.
    for (const auto& call : callsOf(platform::DrawKind::Text))
        redRegion = redRegion || (call.text == "JIA KUN" && call.state.red == 255 &&
                                  call.state.green == 0);
    EXPECT_TRUE(redRegion) << "a visible system shows its region in red";
}

// The title is the target's name as targeting set it: a system targeted unvisited stays "UNKNOWN" when it becomes
// visible, while its lines follow the system (its region now shown) until it is targeted again.
TEST_F(TargetPanel, TheTitleIsTheNameTargetingGave) {
    auto s = std::make_shared<system>();
    s->name = "Rub Ba";
    s->distanceToPlayer = 700000;
    panelOf(s);
    EXPECT_TRUE(drewText("UNKNOWN"));
    s->visible = 1;
    redraw();
    EXPECT_TRUE(drewText("UNKNOWN"));
    EXPECT_FALSE(drewText("RUB BA"));
    ship->targetObject(s, 0);
    redraw();
    EXPECT_TRUE(drewText("RUB BA"));
}

// The title is one line in the big font however long, 23 pixels above the first of the lines, which are drawn in
// the small font (the game's own fonts here).
TEST_F(TargetPanel, ALongTitleIsOneLineAndTheLinesAreInTheSmallFont) {
    testing::useGameFonts();
    const auto trader = shipAt<cargoCarrier>("Long Haul Freighter Of The Outer Rim", 900, 0);
    panelOf(trader);
    EXPECT_TRUE(drewText("LONG HAUL FREIGHTER OF THE OUTER RIM"));
    // Starting at -1 makes the position checks below fail if either text was never drawn.
    float titleY = -1, distanceY = -1;
    for (const auto& call : callsOf(platform::DrawKind::Text)) {
        if (call.state.red == 0) continue;  // shadows
        if (call.text == "LONG HAUL FREIGHTER OF THE OUTER RIM") {
            titleY = call.y;
            EXPECT_EQ(call.font, bigFont);
        } else if (call.text.rfind("DISTANCE: ", 0) == 0 || call.text.rfind("ETA: ", 0) == 0) {
            if (call.text[0] == 'D') distanceY = call.y;
            EXPECT_EQ(call.font, smallFont) << call.text;
        }
    }
    EXPECT_EQ(titleY, 20);
    EXPECT_EQ(distanceY, 43);
    // The title switches to the big font, so the panel has to leave the small one current for
    // whatever is drawn after it.
    EXPECT_EQ(platform::currentFont(), smallFont);
}

TEST_F(TargetPanel, TheTractorBeamsValueGivesItsReach) {
    EXPECT_EQ(tractorRange(), 0);
    // The reach is tied to particular values rather than growing with them: 21, above the
    // strongest listed beam, gives 0, the same as no beam at all.
    const std::pair<float, int> beams[] = {{18, 140}, {19, 250}, {20, 500}, {21, 0}};
    for (const auto& [value, range] : beams) {
        unfitAll();
        fit("TRACTOR BEAM " + std::to_string(static_cast<int>(value)), "TRACTOR BEAM", value);
        EXPECT_EQ(tractorRange(), range) << value;
    }

    auto crate = std::make_shared<cargoContainer>();
    crate->name = "crate of firewine";
    crate->owner = "mr bell";
    crate->x = 200;
    unfitAll();
    panelOf(crate);
    EXPECT_TRUE(drewText("REQUIRE TRACTOR BEAM"));
    EXPECT_FALSE(ship->tractorEnabled);
    fit("TRACTOR BEAM 19");
    redraw();
    EXPECT_FALSE(drewText("REQUIRE TRACTOR BEAM"));
    EXPECT_EQ(ship->tractorEnabled.get(), crate.get()) << "200 units lie within the reach of 250";
    // Now 300 units away against a reach of 250. The tractor's hold is decided anew at each
    // drawing, so a crate that moves out of reach is let go without a new targeting.
    crate->x = 300;
    redraw();
    EXPECT_FALSE(ship->tractorEnabled);
}

TEST_F(TargetPanel, TheKindsThatAreNotShipsShowTheirOwnLines) {
    auto crate = std::make_shared<cargoContainer>();
    crate->name = "crate of firewine";
    crate->owner = "mr bell";
    crate->x = 144001;
    EXPECT_FALSE(panelOf(crate)) << "a container beyond 144000 is dropped";
    crate->x = 200;
    EXPECT_TRUE(panelOf(crate));
    EXPECT_TRUE(drewText("OWNER: mr bell"));
    EXPECT_TRUE(drewText("CONTAINS: CONTENTS SHIELDED"));

    auto bit = std::make_shared<TExplosionBit>();
    bit->containsCargo = 1;
    bit->howMuchCargo = 5;
    bit->whichCargo = getGoodIndex("firewine");
    panelOf(bit);
    EXPECT_EQ(ship->targetName, "Firewine");
    EXPECT_TRUE(drewText("FLOATING CARGO"));
    EXPECT_TRUE(drewText("CONTAINS: 5 T"));
    // The cargo fields stay set, which shows that an upgrade's name takes precedence over them in
    // both the title and the contents line.
    bit->upgradeName = "AUTOFLY";
    panelOf(bit);
    EXPECT_EQ(ship->targetName, "FLOATING UPGRADE");
    EXPECT_TRUE(drewText("CONTAINS: AUTOFLY"));

    auto marker = std::make_shared<buoy>();
    marker->name = "buoy I";
    // The owner line shows the name of the ship that dropped the buoy, here the player's own,
    // "HL-E3QW".
    marker->droppedBy = ship;
    panelOf(marker);
    EXPECT_EQ(ship->targetClass, "buoy");
    EXPECT_TRUE(drewText("OWNED BY: HL-E3QW"));

    auto belt = std::make_shared<asteroidPosition>();
    belt->number = 37;
    panelOf(belt);
    EXPECT_TRUE(drewText("ESTIMATED ASTEROIDS: UNKNOWN"));
    fit("RANGE ASTEROID SCANNER", "ASTEROID SCANNER");
    redraw();
    EXPECT_TRUE(drewText("ESTIMATED ASTEROIDS: 37"));

    // The asteroid scanner fitted for the belt is still in place, so the mineral and mass are
    // known at first; removing all upgrades below turns both to "UNKNOWN" and brings up the
    // tractor beam notice.
    auto rock = std::make_shared<TAsteroid>();
    rock->mass = 12;
    rock->oreIndex = getGoodIndex("gold");
    panelOf(rock);
    EXPECT_TRUE(drewText("MINERAL: GOLD"));
    EXPECT_TRUE(drewText("MASS: 12 T"));
    EXPECT_FALSE(drewText("DISTANCE: 0 OM")) << "an asteroid shows no distance";
    unfitAll();
    redraw();
    EXPECT_TRUE(drewText("MASS: UNKNOWN"));
    EXPECT_TRUE(drewText("MINERAL: UNKNOWN"));
    EXPECT_TRUE(drewText("REQUIRE TRACTOR BEAM TO MINE"));
    rock->x = 36001;
    EXPECT_FALSE(redraw()) << "an asteroid beyond 36000 is dropped";
    EXPECT_TRUE(drewText("MASS: UNKNOWN")) << "its lines come before the distance check";

    auto world = std::make_shared<planet>();
    world->name = "Andinti II";
    world->information = "Ocean world.";
    // An empty list, so that the count reads "0 STATIONS".
    world->stats = std::make_shared<platform::ObjectList<station>>();
    panelOf(world);
    EXPECT_TRUE(drewText("0 STATIONS"));
    EXPECT_TRUE(drewText("OCEAN WORLD."));
}

TEST_F(TargetPanel, TheNearestStationWithinHailingRangeOffersTheHailButton) {
    const auto home = shipAt<station>("Wma Station 1", 900, 0);
    home->dockingListOfShips = {"kt-7", "gp-1"};
    // The button depends on the target being the ship's nearest station, which is set by hand
    // here.
    ship->nearestStation = home;
    panelOf(home);
    EXPECT_EQ(drawsOf(radioImage).size(), 1u);
    // The name has 13 letters, so the panel is 13 * 20 + 17 = 277 pixels wide and starts at x =
    // 523. That puts the icon at 523 - 25 + 10 = 508.
    const int px = 800 - (13 * 20 + 17);  // the panel is as wide as the title in the big font, and 17
    EXPECT_EQ(drawsOf(radioImage)[0].x, px - 25 + 10) << "the icon at the centre of its 20-pixel button";
    EXPECT_EQ(drawsOf(radioImage)[0].y, 40 + 10);
    EXPECT_FALSE(drewText("SHIPS DOCKING:"));
    fit("WHOS DOCKING");
    redraw();
    EXPECT_TRUE(drewText("SHIPS DOCKING:"));
    EXPECT_TRUE(drewText("KT-7"));
    EXPECT_TRUE(drewText("GP-1"));
    home->dockingListOfShips.clear();
    redraw();
    EXPECT_TRUE(drewText("NOBODY IS CURRENTLY DOCKING."));

    // 900 units was near enough and 1000 is not; the factor of 1.5 fitted below brings the same
    // distance back within range.
    home->x = 1000;
    redraw();
    EXPECT_TRUE(drawsOf(radioImage).empty()) << "1000 units is out of hailing range";
    fit("LONG RANGE COMMS", "COMMS", 1.5f);
    redraw();
    EXPECT_EQ(drawsOf(radioImage).size(), 1u) << "a comms upgrade multiplies the range";
}

TEST_F(TargetPanel, TheCloseButtonDropsTheTarget) {
    const auto trader = shipAt<cargoCarrier>("KT-7", 2000, 0);
    fit("AUTOPILOT");
    ship->autopilot = 1;
    panelOf(trader);
    // The panel starts at x = 560, so the button covers 535 to 555 and the click at (540, 25)
    // falls inside it. It is set after the first drawing, which therefore sees a panel with no
    // click.
    mouseAt(800 - 240 - 25 + 5, 25);  // on the 20-pixel close button at (px - 25, 20)
    mouseHit1 = 1;
    redraw();
    EXPECT_FALSE(ship->target);
    EXPECT_EQ(ship->autopilot, 0);
    EXPECT_EQ(mouseHit1, 0) << "the click is used up";
}

TEST_F(TargetPanel, TargetingMarksTheObjectsMarkerAndSlidesThePanelIn) {
    auto world = std::make_shared<planet>();
    world->name = "Andinti II";
    const auto existing = hud_item::Create(mainHud, world, 1, 0);
    // Called directly instead of through panelOf, which would set the slide to 0 and hide that
    // targeting starts it off at a positive offset, to move towards 0.
    ship->targetObject(world, 0);
    EXPECT_EQ(existing->special, 1);
    EXPECT_EQ(mainHud->items.size(), 1u) << "an object with a marker gets no other";
    EXPECT_GT(targetPanelSlide, 0);
    EXPECT_EQ(targetPanelSlideTarget, 0);

    const auto home = shipAt<station>("Wma Station 1", 900, 0);
    ship->targetObject(home, 0);
    // Moving to a new target also clears the mark on the old target's marker, so that it no longer
    // stands out as the target.
    EXPECT_EQ(existing->special, 0);
    ASSERT_EQ(secondaryHud->items.size(), 1u) << "a station without a marker gets one on the secondary layer";
    EXPECT_EQ(secondaryHud->items[0], ship->targetHudItem);
    // One sum checks that both flags are set on the new marker.
    EXPECT_EQ(ship->targetHudItem.lock()->special + ship->targetHudItem.lock()->extraSolar, 2);

    auto rock = std::make_shared<TAsteroid>();
    // The asteroid is given a main-layer marker beforehand, so the check below shows that
    // targeting removes it rather than merely not adding one.
    hud_item::Create(mainHud, rock, 1, 0);
    ship->targetObject(rock, 0);
    EXPECT_EQ(mainHud->getHudItemFromObject(rock.get()), nullptr) << "asteroids keep no main-layer marker";
}

TEST_F(TargetPanel, TheAutopilotQueuesACourseToTargetsBeyond600Units) {
    // Flattens the ship's orders to "mode|description" strings, so that their number, sequence and
    // wording are compared at once.
    const auto orders = [&] {
        std::vector<std::string> found;
        for (const auto& task : ship->tasks) found.push_back(task->mode + "|" + task->description);
        return found;
    };
    const auto near = shipAt<station>("Wma Station 1", 500, 0);
    ship->targetObject(near, 0);
    EXPECT_TRUE(ship->tasks.empty()) << "no course without the autopilot upgrade";

    fit("AUTOPILOT");
    // A leftover order serves as a probe: laying a course replaces the orders, so if it is still
    // there, no course was laid and nothing was cleared.
    taskThing::Create(ship, "wait", 0, 0, "wait - 5");
    ship->targetObject(near, 0);
    EXPECT_EQ(orders(), std::vector<std::string>{"wait|wait - 5"}) << "500 units away: no course, old orders kept";

    // Just past the 600 units, with a fraction in x: the orders carry whole coordinates, so 700.8
    // becomes 700.
    const auto far = shipAt<station>("Rub Ba Station", 700.8, -3);
    ship->autopilot = 1;
    ship->targetObject(far, 0);
    EXPECT_EQ(ship->autopilot, 0) << "a new target switches the flying autopilot off";
    // A station gets two orders, flying there and then docking, and the waiting order from before
    // is gone. The planet below gets a single flying order.
    EXPECT_EQ(orders(), (std::vector<std::string>{"goto|goto - Rub Ba Station", "dock|dock - Rub Ba Station"}));
    for (const auto& task : ship->tasks) {
        EXPECT_EQ(task->x, 700);
        EXPECT_EQ(task->y, -3);
        EXPECT_EQ(task->obj.get(), far.get());
    }

    auto world = std::make_shared<planet>();
    world->name = "Andinti II";
    world->x = 9000.5;
    world->y = 40;
    // Zeroed first so that the 1.0 checked below must come from this targeting and not from an
    // earlier one.
    playerReadout.newlyTargettedItemAlpha = 0;
    ship->targetObject(world, 0);
    EXPECT_EQ(orders(), std::vector<std::string>{"goto|FLY TO ANDINTI II"});
    EXPECT_EQ(ship->tasks.first()->x, 9000);
    EXPECT_EQ(playerReadout.newlyTargettedItemAlpha, 1.0f);

    auto star = std::make_shared<sun>();
    star->name = "Andinti";
    star->x = 50000;
    ship->targetObject(star, 0);
    EXPECT_TRUE(ship->tasks.empty()) << "the old course is cleared and none is laid to the sun";
    // An assertion that stops the test, because the next line reads the first entry of the list.
    ASSERT_FALSE(informationList.empty());
    EXPECT_EQ(informationList.first()->txt, "AUTOPILOT CANNOT SET COURSE FOR THE SUN.");

    auto crate = std::make_shared<cargoContainer>();
    crate->name = "medical supplies";
    // Far beyond 600 units, so it is the kind of target and not its distance that keeps a course
    // from being laid. The order added next would be cleared if this went the way of the sun.
    crate->x = 90000;
    taskThing::Create(ship, "wait", 0, 0, "wait - 1");
    ship->targetObject(crate, 0);
    EXPECT_EQ(orders(), std::vector<std::string>{"wait|wait - 1"}) << "cargo containers get no course";
}

}  // namespace
}  // namespace game
