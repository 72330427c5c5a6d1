// The ship base class: construction into currentShips, the alternating update, damping and shield regeneration,
// skill levels, captains from seed texts, the system view, drawing into the collision layer and clearing a ship.
#include "game/ships/small_ship.h"

#include <gtest/gtest.h>

#include <set>
#include <type_traits>

#include "game/ships/cargo_carrier.h"
#include "game/ships/cleaners.h"
#include "game/ships/pirate.h"
#include "game/ships/player_ship.h"
#include "game/ships/police.h"
#include "game/ships/station.h"
#include "game/ships/derelict.h"
#include "game/universe/star_system.h"
#include "game/ships/tractor_beam.h"
#include "game/ships/weapons.h"
#include "game/stations/walker_base.h"
#include "platform/draw_backend.h"
#include "platform/random.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

// No ship can be made but through New, which enters it into currentShips.
static_assert(!std::is_default_constructible_v<smallShip> && !std::is_default_constructible_v<station> &&
              !std::is_default_constructible_v<cargoCarrier> && !std::is_default_constructible_v<playerControlled>);

// The fixture for ships made by hand. It adds a maker of ready NPC ships and a reader of the
// recorded image draws, which tests clear before the drawing they want to look at.
class SmallShip : public testing::ShipTest {
protected:
    // An NPC ship of a kind, active and in the system view.
    static std::shared_ptr<cargoCarrier> activeShip(const std::string& kindName = "Tarsa Hauler") {
        // New has already entered the ship into currentShips when the name is built from the
        // list's size, so the first ship in an empty list is TR-1. Names stay distinct only while
        // no ship leaves the list in between.
        auto ship = smallShip::New<cargoCarrier>();
        ship->makeThisOfShipKind(getShipKindByName(kindName));
        ship->name = "TR-" + std::to_string(currentShips.size());
        ship->active = 1;
        ship->beenGenerated = 1;
        ship->docked = 0;
        return ship;
    }
    static std::vector<platform::DrawCall> imageDraws() { return testing::recordedCallsOf(platform::DrawKind::Image); }
};

TEST_F(SmallShip, EveryShipEntersCurrentShipsWhicheverWayItIsMade) {
    const auto here = system::New();
    const std::vector<std::shared_ptr<smallShip>> made = {
        smallShip::New<cargoCarrier>(), smallShip::New<pirate>(), smallShip::New<police>(),
        smallShip::New<playerControlled>(), derelict::Create("wreck.png", "unknown object 1", 0, 0, here)};
    for (const auto& ship : made) EXPECT_TRUE(currentShips.contains(ship));
    // station::Create does more than New: it moves the station to the other list, so code that
    // walks currentShips does not meet it unless it is added back.
    const auto st = station::Create("station.png", "Korva", 0, 0, here);
    EXPECT_FALSE(currentShips.contains(st)) << "a station leaves currentShips for specialShips2";
    EXPECT_TRUE(specialShips2.contains(st));
}

TEST_F(SmallShip, AShipCarriesTheClassItWasMadeAsAndASubclassThatOfItsBase) {
    const std::pair<std::shared_ptr<smallShip>, ShipClass> made[] = {
        {smallShip::New<smallShip>(), ShipClass::Other},
        {smallShip::New<playerControlled>(), ShipClass::Player},
        {smallShip::New<pirate>(), ShipClass::Pirate},
        {smallShip::New<police>(), ShipClass::Police},
        {smallShip::New<cargoCarrier>(), ShipClass::CargoCarrier},
        {smallShip::New<cleanerScout>(), ShipClass::Cleaner},
        {smallShip::New<cleanerCapital>(), ShipClass::Cleaner},
        {smallShip::New<station>(), ShipClass::Station},
        {smallShip::New<tbase>(), ShipClass::Station},
        {smallShip::New<derelict>(), ShipClass::Derelict},
    };
    // typeid of the dereferenced pointer gives the class the object was made as, so a failure
    // names the ship and not just smallShip.
    for (const auto& [ship, shipClass] : made) EXPECT_EQ(ship->shipClass(), shipClass) << typeid(*ship).name();
}

TEST_F(SmallShip, TheFullUpdateRunsOnEverySecondCallAndDampsTheVelocity) {
    auto ship = activeShip();
    ship->vx = 10;
    ship->vy = -5;
    ship->update();
    EXPECT_EQ(ship->updatesPerCycle, 1);
    // The ship moves by its full velocity before the damping: x gains 10, and only then does vx
    // drop to 9.84.
    EXPECT_DOUBLE_EQ(ship->x, 10);
    EXPECT_DOUBLE_EQ(ship->vx, 10 * 0.984);
    EXPECT_DOUBLE_EQ(ship->vy, -5 * 0.984);
    ship->update();  // the skipped call
    EXPECT_EQ(ship->updatesPerCycle, 1);
    EXPECT_DOUBLE_EQ(ship->x, 10);
    ship->update();
    EXPECT_EQ(ship->updatesPerCycle, 2);
    // The second full update moves by the damped 9.84, giving 19.84, and the skipped call in
    // between has changed nothing.
    EXPECT_DOUBLE_EQ(ship->x, 10 + 10 * 0.984);
    ship->warp = 1;  // no damping in the split drive
    // Calls alternate between full and skipped. The fourth is a skipped one, so a fifth is needed
    // for a full update with warp on, after which vx still carries just two dampings.
    ship->update();
    ship->update();
    EXPECT_DOUBLE_EQ(ship->vx, 10 * 0.984 * 0.984);
}

TEST_F(SmallShip, StationsAndDerelictsNeverMoveAndOnlyWrapTheirHeading) {
    const auto here = system::New();
    auto st = station::Create("station.png", "Korva", 100, 200, here);
    auto wreck = derelict::Create("wreck.png", "unknown object 2", 100, 200, here);
    // The elements are converted by hand because a braced list needs a single element type, and
    // the two pointers are of different classes.
    for (const std::shared_ptr<smallShip>& ship : {std::shared_ptr<smallShip>(st), std::shared_ptr<smallShip>(wreck)}) {
        ship->beenGenerated = 1;
        ship->vx = 5;
        // A heading below zero is brought round by a full turn: -30 + 360 = 330. The velocity
        // above would show up in x if these ships moved.
        ship->angle = -30;
        ship->smallShip::update();  // the base class's step (a station's own also turns it a little)
        EXPECT_DOUBLE_EQ(ship->x, 100);
        EXPECT_FLOAT_EQ(ship->angle, 330);
        EXPECT_TRUE(ship->tasks.empty());
    }
}

TEST_F(SmallShip, ShieldsRegenerateBySkillLevelButNotThePlayersShield) {
    const struct {
        int32_t skill;
        // The shield gained in one full update from 50. Levels outside 1 to 5 gain nothing and get
        // a white shield.
        float gain;
        int32_t r, g, b;
    } cases[] = {{0, 0, 255, 255, 255},          {1, 0.00018f, 123, 213, 237}, {2, 0.00045f, 123, 237, 209},
                 {3, 0.00072f, 166, 123, 237}, {4, 0.0018f, 237, 230, 123},  {5, 0.0054f, 249, 140, 33},
                 {6, 0, 255, 255, 255}};
    for (const auto& c : cases) {
        // A new ship for each case, because its first update call is a full one; on a reused ship
        // every other call would be skipped and gain nothing.
        auto ship = activeShip();
        ship->skill_level = c.skill;
        ship->shield = 50;
        ship->update();
        // The float comparison tolerates about 0.000015 near 50, so even the smallest gain of
        // 0.00018 is told apart from none.
        EXPECT_FLOAT_EQ(ship->shield, 50 + c.gain) << c.skill;
        EXPECT_EQ(std::make_tuple(ship->shieldColour_red, ship->shieldColour_green, ship->shieldColour_blue),
                  std::make_tuple(c.r, c.g, c.b))
            << c.skill;
    }
    auto full = activeShip();
    full->shield = 100;
    full->update();
    EXPECT_FLOAT_EQ(full->shield, 100);
    auto player = makePlayer();
    // At level 5 an NPC would gain 0.0054 here, so an unchanged 50 shows that the player is left
    // out.
    player->active = 1, player->beenGenerated = 1, player->shield = 50, player->skill_level = 5;
    player->update();
    EXPECT_FLOAT_EQ(player->shield, 50);
}

TEST_F(SmallShip, SkillLevelsSetShieldHullAndMoneyFromTheTable) {
    const struct {
        int32_t level;
        float shield, hull;
        int32_t money;
    } cases[] = {{1, 100, 100, 5000}, {2, 100, 130, 9000}, {3, 100, 180, 14000}, {4, 140, 150, 27000},
                 {5, 200, 200, 50000}};
    // One ship goes through all levels, so each call has to overwrite the values before it, also
    // downwards: the hull falls from 180 at level 3 to 150 at level 4.
    auto ship = smallShip::New<cargoCarrier>();
    for (const auto& c : cases) {
        ship->setSkillLevel(c.level);
        EXPECT_EQ(ship->skill_level, c.level);
        EXPECT_FLOAT_EQ(ship->shield, c.shield);
        EXPECT_FLOAT_EQ(ship->hull, c.hull);
        EXPECT_EQ(ship->money, c.money);
    }
    ship->setSkillLevel(7);  // only the level changes
    EXPECT_EQ(ship->skill_level, 7);
    // These are still the values of level 5, the last one found in the table.
    EXPECT_FLOAT_EQ(ship->shield, 200);
    EXPECT_EQ(ship->money, 50000);
}

TEST_F(SmallShip, TheSameSeedTextGivesTheSameCaptain) {
    const auto here = system::New();
    auto first = smallShip::New<cargoCarrier>();
    auto second = smallShip::New<cargoCarrier>();
    auto other = smallShip::New<cargoCarrier>();
    // The seed text has to be copied before createAt, which draws the captain from it. The third
    // ship keeps the seed text it was made with.
    second->randomSeed = first->randomSeed;
    for (const auto& ship : {first, second, other}) ship->createAt(nullptr, here, getShipKindByName("F-Bill"), 1);
    EXPECT_FALSE(first->crew_captain.empty());
    EXPECT_EQ(second->crew_captain, first->crew_captain);
    EXPECT_NE(other->crew_captain, first->crew_captain);
    EXPECT_EQ(first->shipLoaderName, "F-Bill");
    EXPECT_EQ(first->combatFriendly, 1);
    EXPECT_FALSE(first->name.empty()) << "the carrier's own set-up gave it a registration";
}

// The captain's seeded draw used to end with a reseed from the clock, so ships made one after the other within
// a millisecond drew the same seed text, captain, kind and place, and the world update removed them as copies.
TEST_F(SmallShip, ShipsMadeWithinOneMillisecondStillDiffer) {
    const auto here = system::New();
    std::set<std::string> seeds, captains, names;
    for (int i = 0; i < 4; ++i) {
        auto ship = smallShip::New<cargoCarrier>();
        ship->createAt(nullptr, here, nullptr, 1);
        // A set drops repeats, so four entries after four ships mean that no two were alike.
        seeds.insert(ship->randomSeed);
        captains.insert(ship->crew_captain);
        names.insert(ship->name);
    }
    EXPECT_EQ(seeds.size(), 4u);
    EXPECT_EQ(captains.size(), 4u);
    EXPECT_EQ(names.size(), 4u);
}

// A ship that keeps what createAt gives it: its own set-up adds nothing.
class PlainShip : public smallShip {
public:
    using smallShip::smallShip;
    // createAt runs the set-up, and the base class's version ends the process, so a plain ship
    // needs this override to be created at all.
    int32_t setup() override { return 0; }
};

// A ship of skill 2 and up carries one draw of 1 to the kind's most missiles; as that draw's bounds are taken
// either way round, a kind that carries none still gives 0 or 1.
// All that making a ship in open space gives it but its heading comes from its seed text: two ships of one seed
// text made from different points of the generator's sequence come out alike. The sequence then goes on as if
// only the heading had been drawn.
TEST_F(SmallShip, AShipIsMadeFromItsSeedTextAsideFromTheGeneratorsSequence) {
    const auto here = system::New();
    struct Made {
        std::string captain, kind, registration;
        int32_t skill = 0;
        size_t missiles = 0;
        // The defaulted comparison covers every field, so a field added to Made is compared
        // without further changes.
        bool operator==(const Made&) const = default;
    };
    // Each ship leaves before the next is made, so that its registration is free again.
    const auto madeAfter = [&](int32_t seed) {
        auto ship = smallShip::New<cargoCarrier>();
        ship->randomSeed = "KX7Q2";
        // Each call starts the generator from a different point, so anything still drawn from the
        // shared sequence would make the two results differ.
        platform::seedRandom(seed);
        ship->createAt(nullptr, here, nullptr, 1);
        const Made made{ship->crew_captain, ship->shipLoaderName, ship->name, ship->skill_level,
                        ship->missilesOnBoard.size()};
        currentShips.remove(ship);
        return made;
    };
    const Made first = madeAfter(1);
    EXPECT_FALSE(first.captain.empty());
    EXPECT_TRUE(madeAfter(2) == first);

    platform::seedRandom(3);
    platform::Rand(1, 360);  // the heading
    // The wide range makes a chance match practically impossible. This draw is what must follow
    // once the heading alone has been taken from seed 3.
    const int32_t next = platform::Rand(1, 1'000'000'000);
    // The helper seeds with 3 again, so the draw after it can be compared with the one above;
    // further draws that moved the shared sequence would shift it.
    madeAfter(3);
    EXPECT_EQ(platform::Rand(1, 1'000'000'000), next);
}

TEST_F(SmallShip, MissilesComeFromSkillTwoOnUpToTheKindsMost) {
    auto missile = std::make_shared<weapon>();
    missile->name = "test missile";
    missile->homing = 1;
    // Gives ship creation a homing weapon to load as missiles.
    weaponList.add(missile);
    const auto here = system::New();
    const auto kind = getShipKindByName("F-Bill");
    const struct {
        int32_t most, skill;
        // The smallest and largest number of missiles that must turn up. With a most of 0 at skill
        // 2 the draw lies between 1 and 0, hence 0 to 1.
        std::size_t fewest, largest;
    } cases[] = {{3, 1, 0, 0}, {3, 2, 1, 3}, {0, 2, 0, 1}};
    for (const auto& c : cases) {
        // The kind is shared by the ships made from it, so the change applies to each ship created
        // after this line.
        kind->maxMissiles = c.most;
        std::set<std::size_t> counts;
        // Forty ships make it very unlikely to miss an end of the range: for three equally likely
        // counts, the chance of never seeing a given one is (2/3)^40, below one in a million.
        for (int i = 0; i < 40; ++i) {
            auto ship = smallShip::New<PlainShip>();
            ship->skill_level = c.skill;
            ship->createAt(nullptr, here, kind, 1);
            counts.insert(ship->missilesOnBoard.size());
            // Takes the ship out of currentShips again, so the ships of these loops do not pile up
            // there.
            ship->clearYourself();
        }
        // The set is sorted, so its first entry is the fewest missiles seen and its last the most.
        EXPECT_EQ(*counts.begin(), c.fewest) << c.most << " at skill " << c.skill;
        EXPECT_EQ(*counts.rbegin(), c.largest) << c.most << " at skill " << c.skill;
    }
    // The list outlives this test, and the missile must not reach ships made by later ones.
    weaponList.clear();
}

TEST_F(SmallShip, AShipMadeOfAKindCopiesItsValuesAndItsLights) {
    auto kind = getShipKindByName("Police Viper");
    // Making a ship writes to the kind as well as reading from it: the 0 set here has become 6 by
    // the check below.
    kind->fuelCells = 0;
    auto ship = smallShip::New<cargoCarrier>();
    ship->makeThisOfShipKind(kind);
    EXPECT_EQ(ship->image, kind->image);
    EXPECT_EQ(ship->imageFileName, kind->imageFile);
    EXPECT_FLOAT_EQ(ship->warpSpeed, kind->warpSpeed);
    EXPECT_EQ(ship->initialCargoSize, kind->cargoSize);
    EXPECT_EQ(ship->thrusterPositions.size(), kind->thrusterPositions.size());
    ASSERT_EQ(ship->proximity_Lights.size(), kind->proximityLights.size());
    EXPECT_NE(ship->proximity_Lights[0], kind->proximityLights[0]) << "copies, not the kind's own lights";
    EXPECT_FLOAT_EQ(ship->proximity_Lights[0]->d, kind->proximityLights[0]->d);
    EXPECT_EQ(kind->fuelCells, 6);
    EXPECT_EQ(ship->combatFriendly, 1);
}

TEST_F(SmallShip, ResizingRebuildsLightsAndThrustersOnlyWhenGeneratedAndChanged) {
    auto ship = activeShip("Lochu Detra");
    const float d = ship->thrusterPositions[0]->d;
    // Holding the old light keeps it alive, so a rebuilt light cannot come to lie at the same
    // address and the comparison of pointers below is reliable.
    const auto light = ship->proximity_Lights[0];
    ship->setSize(1.0f);  // the same size: nothing
    EXPECT_EQ(ship->proximity_Lights[0], light);
    ship->setSize(2.0f);
    EXPECT_FLOAT_EQ(ship->thrusterPositions[0]->d, 2 * d);
    ASSERT_EQ(ship->proximity_Lights.size(), 3u);
    EXPECT_NE(ship->proximity_Lights[0], light);
    ship->beenGenerated = 0;
    ship->setSize(3.0f);  // not generated: only the size is stored
    EXPECT_FLOAT_EQ(ship->size, 3);
    // The stored size is now 3 while the thrusters still fit size 2, since only a generated ship
    // rebuilds them.
    EXPECT_FLOAT_EQ(ship->thrusterPositions[0]->d, 2 * d);
}

TEST_F(SmallShip, EnteringTheViewRecordsTheNameAndGivesAMarker) {
    auto ship = smallShip::New<cargoCarrier>();
    ship->name = "GR-AbC";
    ship->generateUp();
    // The second call must not record the name again: the list holds it once, in lower case.
    ship->generateUp();
    EXPECT_EQ(destroyedShipNames, platform::TextList{"gr-abc"});
    EXPECT_EQ(ship->beenGenerated, 1);
    EXPECT_TRUE(mainHud->getHudItemFromObject(ship.get()));
    EXPECT_GE(ship->rndFireX, 3);
    EXPECT_LT(ship->rndFireX, 8);
    const auto ruined = system::New();
    // Only this flag keeps the marker away: the station made further down in an intact system gets
    // one.
    ruined->destroyed = 1;
    auto st = station::Create("station.png", "Korva", 0, 0, ruined);
    st->generateUp();
    EXPECT_FALSE(mainHud->getHudItemFromObject(st.get())) << "a station of a destroyed system gets no marker";
    auto other = station::Create("station.png", "Tessa", 0, 0, system::New());
    other->generateUp();
    EXPECT_TRUE(mainHud->getHudItemFromObject(other.get()));
}

TEST_F(SmallShip, ShipsAreWrittenIntoCollisionLayerOneButNotStations) {
    auto npc = activeShip("F-Bill");
    npc->x = 100;
    auto player = makePlayer();
    player->makeThisOfShipKind(getShipKindByName("Lochu Detra"));
    player->beenGenerated = 1, player->docked = 0;
    auto st = station::Create("station.png", "Korva", 0, 0, system::New());
    // The station borrows a real picture, so that its absence from the layer is not simply due to
    // having nothing to draw.
    st->image = npc->image;
    st->beenGenerated = 1;
    // The layers are shared state, so they are emptied first and the count covers only the three
    // draws below.
    platform::collisionLayers().clear();
    for (const std::shared_ptr<smallShip>& ship : {std::shared_ptr<smallShip>(npc), std::shared_ptr<smallShip>(player),
                                                  std::shared_ptr<smallShip>(st)})
        ship->Draw(0, 0);
    EXPECT_EQ(platform::collisionLayers().writtenCount(), 2u) << "the NPC and (by its own drawing) the player";
    // A bullet over the NPC (drawn at screen x 500) finds it in layer 1, and only there.
    const auto probe = platform::createImage(4, 4);
    // The probe is filled with opaque white so that it has solid pixels to collide with.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) probe->framePixels(0).writePixel(x, y, 0xFFFFFFFFu);
    // World x 0 is drawn at screen x 400, so the NPC at 100 stands at 500, under the probe. The
    // player and the station are drawn 100 pixels further left, which leaves a single hit.
    const auto hits = platform::collideQuery(probe, 498, 298, 0, 1);
    ASSERT_EQ(hits.size(), 1u);
    // The layer gives back an untyped pointer. The ship is turned into a smallShip pointer first,
    // because a derived object's address need not equal that of its base part.
    EXPECT_EQ(hits[0].get(), static_cast<const void*>(static_cast<smallShip*>(npc.get())));
    EXPECT_TRUE(platform::collideQuery(probe, 498, 298, 0, 2).empty());
}

TEST_F(SmallShip, DrawingUsesTheLevelFrameAndAnInvisibleShipIsFaint) {
    auto ship = activeShip("F-Bill");
    ship->angle = 90;
    // The amount turned is taken off the heading, and the picture is turned by a further half
    // circle: 90 - 90 - 180 = -180.
    ship->amount_turned = 90;
    platform::recordingBackend()->clearCalls();
    ship->Draw(0, 0);
    auto draws = imageDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].frame, 2);
    EXPECT_FLOAT_EQ(draws[0].state.rotation, 90 - 90 - 180);
    EXPECT_FLOAT_EQ(draws[0].x, 400);
    EXPECT_EQ(ship->drawnOnce, 1);
    // An invisible ship is still drawn, but at an alpha of 0.2; only docking, tried below, leaves
    // it out altogether.
    ship->visible = 0;
    platform::recordingBackend()->clearCalls();
    ship->Draw(0, 0);
    draws = imageDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_FLOAT_EQ(draws[0].state.alpha, 0.2f);
    ship->docked = 1;
    platform::recordingBackend()->clearCalls();
    ship->Draw(0, 0);
    EXPECT_TRUE(imageDraws().empty()) << "a docked ship is not drawn";
}

TEST_F(SmallShip, ClearingAShipLeavesNoShipTargetingItAndNoMarker) {
    auto gone = activeShip();
    auto hunter = activeShip();
    auto special = activeShip();
    // This ship moves to the other list, so the clearing has to search specialShips2 as well as
    // currentShips for ships that target the lost one.
    currentShips.remove(special);
    specialShips2.add(special);
    auto player = makePlayer();
    player->tractor = std::make_shared<tractorBeam>();
    // The tractor beam keeps a target of its own, apart from the player's, and both have to be let
    // go.
    player->tractor->target = gone;
    for (const std::shared_ptr<smallShip>& ship : {std::shared_ptr<smallShip>(hunter),
                                                  std::shared_ptr<smallShip>(special),
                                                  std::shared_ptr<smallShip>(player)})
        ship->target = gone;
    hud_item::Create(mainHud, gone, 1, 0);
    hud_item::Create(secondaryHud, gone, 1, 0);
    gone->nearestStation = station::Create("station.png", "Korva", 0, 0, system::New());
    // The local pointer keeps the cleared ship alive, so its own fields can still be read
    // afterwards.
    gone->clearYourself();
    EXPECT_FALSE(currentShips.contains(gone));
    EXPECT_EQ(hunter->target, nullptr);
    EXPECT_EQ(special->target, nullptr);
    EXPECT_EQ(player->target, nullptr);
    EXPECT_EQ(player->tractor->target, nullptr);
    EXPECT_FALSE(mainHud->getHudItemFromObject(gone.get()));
    EXPECT_FALSE(secondaryHud->getHudItemFromObject(gone.get()));
    EXPECT_EQ(gone->nearestStation, nullptr);
    EXPECT_EQ(gone->beenGenerated, 0);
}

TEST_F(SmallShip, TheNearestStationIsTheFirstOfEquallyNearOnesInCurrentShips) {
    const auto here = system::New();
    auto far = station::Create("station.png", "Far", 5000, 0, here);
    auto first = station::Create("station.png", "First", 100, 0, here);
    auto second = station::Create("station.png", "Second", -100, 0, here);
    // At a distance of 1 this station would win at once if specialShips2 were searched too.
    auto kept = station::Create("station.png", "Kept aside", 1, 0, here);  // only in specialShips2
    // Create has taken the stations out of currentShips, so they are put back by hand. The far one
    // goes first, which shows that distance counts before order; the order decides only between
    // 100 and -100, both 100 away.
    for (const auto& st : {far, first, second}) currentShips.add(st);
    EXPECT_FALSE(currentShips.contains(kept));
    auto ship = activeShip();
    EXPECT_EQ(ship->getNearestStation(), first);
    // Removing a station has to bring a new search as well, or the ship would still get the one
    // that left.
    currentShips.remove(first);
    EXPECT_EQ(ship->getNearestStation(), second);
    currentShips.add(kept);  // the search made above is not reused once the list has changed
    EXPECT_EQ(ship->getNearestStation(), kept);
}

TEST_F(SmallShip, PlacingAShipFindsItsSystemAndUndocksIt) {
    auto near = system::New();
    near->x = 1000;
    auto far = system::New();
    far->x = 900000;
    auto ship = smallShip::New<cargoCarrier>();
    // No system is passed in, so it is found from the position: 899000 is 1000 from the far system
    // and 898000 from the near one.
    ship->positionShip(899000, 0, 1);
    EXPECT_EQ(ship->sys.lock(), far);
    EXPECT_EQ(ship->docked, 0);
    EXPECT_GE(ship->angle, 0);
    EXPECT_LT(ship->angle, 360);
}

TEST_F(SmallShip, AnOperationTheShipsClassDoesNotDefineIsFatal) {
    // The threadsafe style runs the test binary afresh for the child process instead of going on
    // from a bare fork, which is unreliable once other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto ship = smallShip::New<smallShip>();
    ship->name = "XX-1";
    // The exit happens in the child process, so the other tests go on. Its code must be 1 and its
    // error output must contain the message with the ship's name.
    EXPECT_EXIT(ship->setup(), ::testing::ExitedWithCode(1), "Ship XX-1 cannot set up");
}

}  // namespace
}  // namespace game
