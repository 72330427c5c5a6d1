// The tractor beam: its kinds by the fitted upgrade, locking on, pulling debris in and unloading it, mining
// asteroids into the hold (a full hold, a mined-out rock, heavy rocks), towing containers and ships, scooping
// buoys, breaking when the target is too far, and the beam drawn between the ship and its target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "game/ui_kit/timed_texts.h"
#include "game/base/screen_shake.h"
#include "game/ships/particle_pass.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/buoys.h"
#include "game/universe/debris.h"
#include "game/ships/tractor_beam.h"
#include "tests/game/hud_fixture.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

// Drives the player's tractor beam frame by frame against debris, rocks, containers, ships and
// buoys. A test targets an object, creates the beam, which the ship then holds as its tractor, and
// calls the beam's update until the work is done or the ship has let go. Results are read from the
// hold, the ticker's last message, the target's motion and the recorded drawing. Time comes from
// the fake clock, and the upgrade list, particles, ticker, zoom and universe are shared, so they
// are set up and restored around each test.
class TractorBeam : public testing::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        universe = std::make_shared<Tuniverse>();
        particleList.clear();
        informationList.clear();
        screenShake = {};
        ship->actualCargoSize = 20;
        fit("TRACTOR BEAM 19", "TRACTOR BEAM", 19);  // reach 250, pulls 8, mines every 12000 ms
    }
    void TearDown() override {
        particleList.clear();
        informationList.clear();
        screenShake = {};
        // The upgrade list is global: definitions added by define would otherwise still be found
        // by name in later tests.
        for (const auto& made : defined_) upgradeList.remove(made);
        universe.reset();
        // The drawing test changes the zoom, and distances on the screen depend on it.
        zoom = 1;
        HudTest::TearDown();
    }

    // Locks the player's beam on `target`; the beam must exist.
    std::shared_ptr<tractorBeam> lockOn(const HudTarget& target) {
        // The ship's own target is set as well as the beam's, so that tests can check that letting
        // go clears both.
        ship->targetObject(target, 0);
        auto beam = tractorBeam::Create(ship, target);
        EXPECT_TRUE(beam);
        return beam;
    }
    // Frames of the beam while the ship still holds it; returns how many ran.
    int beamFrames(int count) {
        int ran = 0;
        // An update can make the ship drop its beam, so the pointer is tested again before each
        // frame. The frame in which the beam lets go is still counted.
        for (; ran < count && ship->tractor; ++ran) ship->tractor->update();
        return ran;
    }
    static std::shared_ptr<TAsteroid> rockAt(float x, float y, int mass) {
        auto rock = std::make_shared<TAsteroid>();
        rock->x = x, rock->y = y;
        rock->mass = mass;
        rock->visible = 1;
        // Mining loads this good into the hold, so the tests count their tonnes in the ore slot.
        rock->oreIndex = getGoodIndex("ore");
        return rock;
    }
    void define(const std::string& name, int space) {
        auto made = std::make_shared<upgrade>();
        made->name = name;
        made->cargoSpaceTaken = space;
        upgradeList.add(made);
        defined_.push_back(made);
    }

private:
    std::vector<std::shared_ptr<upgrade>> defined_;
};

TEST_F(TractorBeam, TheFittedUpgradeChoosesTheKindAndNoUpgradeMakesNoBeam) {
    struct Kind {
        float value;
        int r, g, b;
        float speed;
        int minetime, maxMass, maxDistance;
    };
    // The value picks the row after its fraction is cut off, so 18.5 gives the same beam as 18. A
    // value without a row of its own, such as 7, still makes a beam: white, mining every 10000 ms,
    // with the speed, mass limit and reach of 18.
    const Kind kinds[] = {{18, 240, 6, 6, 3, 19000, 300, 140},
                          {19, 200, 200, 0, 8, 12000, 600, 250},
                          {20, 60, 60, 250, 17, 6000, 1200, 500},
                          {18.5f, 240, 6, 6, 3, 19000, 300, 140},  // the value is truncated
                          {7, 255, 255, 255, 3, 10000, 300, 140}};
    const auto box = cargoContainer::Create(50, 0, 1);
    for (const Kind& k : kinds) {
        // The previous kind is removed first, so that the upgrade fitted next is the one that
        // decides.
        unfitAll();
        fit("BEAM " + std::to_string(k.value), "TRACTOR BEAM", k.value);
        const auto beam = tractorBeam::Create(ship, box);
        ASSERT_TRUE(beam) << k.value;
        EXPECT_EQ(ship->tractor, beam);
        EXPECT_EQ(beam->source.lock(), ship);
        EXPECT_EQ(beam->target, HudTarget(box));
        EXPECT_EQ(std::make_tuple(beam->r, beam->g, beam->b), std::make_tuple(k.r, k.g, k.b)) << k.value;
        EXPECT_EQ(beam->speed, k.speed) << k.value;
        EXPECT_EQ(beam->minetime, k.minetime) << k.value;
        EXPECT_EQ(beam->maxMass, k.maxMass) << k.value;
        EXPECT_EQ(beam->maxDistance, k.maxDistance) << k.value;
        EXPECT_EQ(beam->mineAmount, 1);
        EXPECT_EQ(beam->towingFactor(), 0.5f) << "a container takes half the engine power";
    }

    unfitAll();
    // The beam left from the loop is dropped, so that an empty tractor afterwards shows that the
    // failed call set none.
    ship->tractor.reset();
    EXPECT_FALSE(tractorBeam::Create(ship, box));
    EXPECT_FALSE(ship->tractor);
    fit("BEAM 0", "TRACTOR BEAM", 0);
    EXPECT_FALSE(tractorBeam::Create(ship, box)) << "a beam upgrade of value 0 is no beam";
}

TEST_F(TractorBeam, LockingOnStopsTheTargetAndShakesTheScreen) {
    const auto piece = TExplosionBit::Create(100, 0, 1);
    piece->setVel(0.5, 0.5);
    lockOn(piece);
    EXPECT_EQ(piece->xvel, 0);
    EXPECT_EQ(piece->yvel, 0);
    EXPECT_GT(screenShake.amplitudeX, 0);

    auto rock = rockAt(100, 0, 50);
    rock->xvel = 1;
    // The clock is set before the beam is made, because the beam takes its mining start from the
    // current time.
    clock_.set(5000);
    const auto beam = lockOn(rock);
    EXPECT_EQ(rock->xvel, 0);
    EXPECT_EQ(beam->start, 5000) << "mining counts from the moment the beam locks on";
}

TEST_F(TractorBeam, DebrisIsPulledInAndItsGoodsLoadedWhatFits) {
    const int firewine = getGoodIndex("firewine");
    const auto piece = TExplosionBit::Create(100, 0, 1);  // the ship sits at the origin, on the screen's centre
    piece->nowContains(firewine, 8, "");
    lockOn(piece);
    beamFrames(1);
    EXPECT_LT(piece->xvel, 0) << "pulled toward the ship";
    EXPECT_NEAR(piece->yvel, 0, 1e-9);
    // The beam's update changes the piece's speed and the particle pass moves the piece, so both
    // are needed for it to arrive. The limit of 2000 frames ends the loop if it never does.
    for (int frame = 0; frame < 2000 && ship->tractor; ++frame) {
        ship->tractor->update();
        updateAllParticles();
    }
    EXPECT_FALSE(ship->tractor) << "the beam lets go of what it collected";
    EXPECT_EQ(piece->dead, 1);
    EXPECT_EQ(ship->cargo[static_cast<size_t>(firewine)], 8);
    EXPECT_EQ(testing::lastInformation(), "8 TONNES OF FIREWINE HAS BEEN LOADED INTO THE CARGO BAY");
    EXPECT_FALSE(ship->target);

    // A piece with more than the hold's free space: what fits comes aboard, the rest is lost with the piece.
    ship->cargo[static_cast<size_t>(firewine)] = 17;
    // At a distance of 3 the piece is close enough to be collected in the first frame.
    const auto big = TExplosionBit::Create(3, 0, 1);
    big->nowContains(firewine, 9, "");
    lockOn(big);
    beamFrames(1);
    EXPECT_EQ(ship->cargo[static_cast<size_t>(firewine)], 20);
    EXPECT_EQ(testing::lastInformation(), "3 TONNES OF FIREWINE FROM A POSSIBLE 9 HAVE BEEN LOADED");
    EXPECT_FALSE(ship->tractor);
    EXPECT_EQ(big->dead, 1);
    EXPECT_FALSE(ship->target);

    // A hold already over its size takes nothing and loses nothing.
    ship->cargo[static_cast<size_t>(firewine)] = 23;
    const auto more = TExplosionBit::Create(3, 0, 1);
    more->nowContains(firewine, 4, "");
    lockOn(more);
    beamFrames(1);
    EXPECT_EQ(ship->cargo[static_cast<size_t>(firewine)], 23);
    EXPECT_EQ(testing::lastInformation(), "0 TONNES OF FIREWINE FROM A POSSIBLE 4 HAVE BEEN LOADED");
    EXPECT_EQ(more->dead, 1);
}

// The room is the hold's real free space: a hold over its size (a cargo expander sold while full) has less than
// none, so even an upgrade that takes no tonnes finds no room.
TEST_F(TractorBeam, AnUpgradeInDebrisIsFittedWhenThereIsRoomAndLostWithThePieceOtherwise) {
    define("SPARE SCANNER", 5);
    define("SPARE CHIP", 0);
    struct Case {
        std::string upgrade;
        int freeSpace;
        std::string posted;
        bool fitted;
    };
    // The scanner needs 5 tonnes and is refused with 4 free. The chip needs none: it fits with
    // exactly 0 free but not with -3. A name that is in no definition posts nothing, yet its piece
    // is used up like the others.
    const Case cases[] = {{"SPARE SCANNER", 20, "SPARE SCANNER HAS BEEN FITTED TO THE SHIP", true},
                          {"SPARE SCANNER", 4, "SPARE SCANNER COULD NOT BE LOADED BECAUSE THERE IS NO ROOM ON BOARD",
                           false},
                          {"SPARE CHIP", 0, "SPARE CHIP HAS BEEN FITTED TO THE SHIP", true},
                          {"SPARE CHIP", -3, "SPARE CHIP COULD NOT BE LOADED BECAUSE THERE IS NO ROOM ON BOARD",
                           false},
                          {"NO SUCH THING", 20, "", false}};
    const int firewine = getGoodIndex("firewine");
    for (const Case& c : cases) {
        // An upgrade fitted by an earlier case would make the check for a refused one fail; the
        // ship keeps the names in upper case.
        std::erase(ship->upgrades, platform::upper(c.upgrade));
        ship->cargo = {};
        ship->actualCargoSize = 20;
        // The hold is filled to leave the wanted space: 4 free means 16 tonnes aboard, and -3
        // means 23.
        ship->cargo[static_cast<size_t>(firewine)] = 20 - c.freeSpace;
        // Without this a case that posts nothing would read the message of the case before it.
        informationList.clear();
        const auto piece = TExplosionBit::Create(2, 0, 1);
        piece->nowContains(0, 0, c.upgrade);
        lockOn(piece);
        beamFrames(1);
        EXPECT_EQ(testing::lastInformation(), c.posted) << c.upgrade << " " << c.freeSpace;
        EXPECT_EQ(ship->hasUpgrade(c.upgrade) != 0, c.fitted) << c.upgrade << " " << c.freeSpace;
        EXPECT_EQ(piece->dead, 1) << c.upgrade << " " << c.freeSpace;
        EXPECT_FALSE(ship->target) << c.upgrade << " " << c.freeSpace;
        EXPECT_FALSE(ship->tractor);
    }
}

TEST_F(TractorBeam, MiningYieldsATonnePerIntervalUntilTheRockIsMinedOut) {
    const int ore = getGoodIndex("ore");
    const auto rock = rockAt(100, 0, 3);
    clock_.set(1000);
    lockOn(rock);
    // Exactly 12000 ms after the lock is still too early, because the elapsed time has to exceed
    // the interval. That is why later steps advance by 12001.
    clock_.set(1000 + 12000);
    beamFrames(1);
    EXPECT_EQ(ship->cargo[static_cast<size_t>(ore)], 0) << "the first tonne comes after a full interval";
    EXPECT_LT(rock->xvel, 0) << "a light rock is pulled";

    int mined = 0;
    int lastMass = rock->mass;
    // The mass falls by at least 1 for each tonne, so a rock of mass 3 gives three at most; the
    // limit of 10 only guards against a rock that never runs out.
    while (ship->tractor && mined < 10) {
        clock_.advance(12001);
        beamFrames(1);
        ++mined;
        EXPECT_EQ(ship->cargo[static_cast<size_t>(ore)], mined);
        EXPECT_EQ(ship->record.minedFor, mined);
        EXPECT_LE(rock->mass, lastMass - 1);
        // From mass 3 a tonne leaves between 2.6 and 1.7, cut to 2 or 1, so the loss is 1 or 2.
        // From mass 1 the rest is below 1 in any case and becomes 0.
        EXPECT_GE(rock->mass, std::max(0, lastMass - 2)) << "each tonne takes 0.4 to 1.3 of the mass, truncated";
        lastMass = rock->mass;
    }
    EXPECT_EQ(rock->mass, 0);
    EXPECT_EQ(rock->visible, 0) << "a mined-out rock disappears";
    EXPECT_FALSE(ship->tractor);
    EXPECT_FALSE(ship->target);

    const auto pebble = rockAt(100, 0, 1);
    lockOn(pebble);
    clock_.advance(12001);
    beamFrames(1);
    EXPECT_EQ(pebble->visible, 0) << "a rock of mass 1 goes with its first tonne";
}

TEST_F(TractorBeam, AFullHoldEndsMiningAndAHeavyRockIsMinedWithoutBeingPulled) {
    const int ore = getGoodIndex("ore");
    const auto heavy = rockAt(100, 0, 900);  // above the 600 this beam pulls
    lockOn(heavy);
    beamFrames(1);
    EXPECT_EQ(heavy->xvel, 0);
    // The mass limit stops only the pulling: the interval runs on and a tonne is loaded as usual.
    clock_.advance(12001);
    beamFrames(1);
    EXPECT_EQ(ship->cargo[static_cast<size_t>(ore)], 1);

    // With the hold full, the next tonne is refused when its interval ends. The beam and the
    // target are then released, and the rock stays where it is.
    ship->cargo[static_cast<size_t>(ore)] = 20;
    clock_.advance(12001);
    beamFrames(1);
    EXPECT_EQ(ship->cargo[static_cast<size_t>(ore)], 20);
    EXPECT_EQ(testing::lastInformation(), "YOU DO NOT HAVE ENOUGH CARGO SPACE TO ACCOMMODATE THE 1 TONNE OF ORE.");
    EXPECT_FALSE(ship->tractor);
    EXPECT_FALSE(ship->target);
    EXPECT_EQ(heavy->visible, 1);
}

// The mining interval and a towed target's grace after the split drive are measured across a wrap of the
// millisecond clock too.
TEST_F(TractorBeam, MiningAndTheTowedGraceRunAcrossAClockWrap) {
    const int ore = getGoodIndex("ore");
    const auto heavy = rockAt(100, 0, 900);
    // The lock comes 6000 ms before the largest clock value, so the interval ends past the wrap.
    // Comparing the time with start + 12000 would go wrong there; the difference between the two
    // times has to be used. The steps give 3000, 12000 and 12001 ms elapsed, and only the last
    // yields a tonne.
    clock_.set(std::numeric_limits<int32_t>::max() - 6000);
    lockOn(heavy);
    clock_.advance(3000);
    beamFrames(1);
    EXPECT_EQ(ship->cargo[static_cast<size_t>(ore)], 0) << "before the wrap: the interval's end lies past it";
    clock_.advance(9000);
    beamFrames(1);
    EXPECT_EQ(ship->cargo[static_cast<size_t>(ore)], 0) << "a full interval has not passed";
    clock_.advance(1);
    beamFrames(1);
    EXPECT_EQ(ship->cargo[static_cast<size_t>(ore)], 1);
    releaseTractorBeam(ship);

    const auto box = cargoContainer::Create(300, 0, 1);  // beyond the beam's reach: only a tow holds it
    clock_.set(std::numeric_limits<int32_t>::max() - 1000);
    ship->tractorSpeedCheck = clock_.now();
    lockOn(box);
    // Exactly 3000 ms since the check time, with the wrap in between, still counts as within the
    // grace; one more millisecond ends it.
    clock_.advance(3000);
    EXPECT_EQ(beamFrames(1), 1) << "within the grace";
    clock_.advance(1);
    beamFrames(1);
    EXPECT_FALSE(ship->tractor);
}

TEST_F(TractorBeam, AContainerIsPulledThenHeldAndFollowsThroughTheSplitDrive) {
    const auto box = cargoContainer::Create(200, 0, 1);
    lockOn(box);
    beamFrames(1);
    // One frame adds only a small pull. The box is still too far away to be held.
    EXPECT_NEAR(box->xvel, -0.001, 1e-9);
    // At 60 the box is inside the holding distance, so the beam stops it and sets its position
    // itself, which pushes it out to 78.
    box->x = 60;
    beamFrames(1);
    EXPECT_EQ(box->xvel, 0);
    EXPECT_NEAR(box->x, 78, 1e-6) << "held 78 units from the ship, on its bearing";
    EXPECT_NEAR(box->y, 0, 1e-6);
    EXPECT_EQ(ship->tractorTargetX, 78);

    // During the split the beam no longer places the box: its position stays at 78 while it is
    // marked as towed and takes over the ship's speed of 40.
    ship->warp = 1;
    ship->vx = 40;
    ship->x = 5000;  // far beyond the beam's reach: a splitting ship keeps its tow
    globalX = 5000;
    clearDrawing();
    beamFrames(1);
    ASSERT_TRUE(ship->tractor);
    EXPECT_EQ(box->beingTowed, 1);
    EXPECT_EQ(box->x, 78);
    EXPECT_EQ(box->xvel, 40);
    EXPECT_TRUE(callsOf(platform::DrawKind::Line).empty()) << "no beam is drawn during the split";
}

TEST_F(TractorBeam, TheBeamBreaksWhenItsTargetIsTooFar) {
    const std::string tooFar = "THE TRACTOR BEAM HAS BEEN DEACTIVATED BECAUSE THE TARGET WAS TOO FAR AWAY.";
    // The fitted beam reaches 250, so 251 is just outside.
    const auto piece = TExplosionBit::Create(251, 0, 1);
    piece->nowContains(0, 1, "");
    lockOn(piece);
    beamFrames(1);
    EXPECT_FALSE(ship->tractor) << "a pulled-in target breaks the beam at once";
    EXPECT_EQ(testing::lastInformation(), tooFar);

    // A towed one gets 3000 ms after the last drop out of the split drive.
    const auto box = cargoContainer::Create(300, 0, 1);
    // The time since the last drop is 10000 - 8000 = 2000 ms here, inside the grace, and 11001 -
    // 8000 = 3001 ms in the later step, just past it.
    clock_.set(10000);
    ship->tractorSpeedCheck = 8000;
    informationList.clear();
    lockOn(box);
    EXPECT_EQ(beamFrames(3), 3);
    clock_.set(11001);
    beamFrames(1);
    EXPECT_FALSE(ship->tractor);
    EXPECT_EQ(testing::lastInformation(), tooFar);
}

TEST_F(TractorBeam, AShipIsPulledUntilNearThenHeldOnItsBearing) {
    struct Bearing {
        double x, y;  // where the towed ship comes within reach; it starts twice as far on the same line
        // With y pointing down, a ship below lies at 90 degrees, so 90 - 180 = -90. One to the
        // right gives 0 - 180 = -180, and one above 270 - 180 = 90.
        int locked;   // the beam's direction there, less 180 degrees
    };
    // Below the holder, right of it and above it.
    for (const Bearing b : {Bearing{0, 70, -90}, Bearing{70, 0, -180}, Bearing{0, -70, 90}}) {
        // The holder was moved to 30 at the end of the previous pass and has to start from the
        // origin again.
        ship->x = 0, globalX = 0;
        const auto other = shipAt<smallShip>("TOWED", b.x * 150 / 70, b.y * 150 / 70);
        lockOn(other);
        beamFrames(1);
        EXPECT_NEAR(std::hypot(other->vx, other->vy), 0.001, 1e-9) << b.x;
        // A negative product of speed and bearing means that the ship moves against its bearing,
        // so toward the holder, whichever side it is on.
        EXPECT_LT(other->vx * b.x + other->vy * b.y, 0) << "pulled toward the holder " << b.x;
        EXPECT_EQ(ship->tractor->objectLocked, 0) << "still pulling " << b.x;
        // The ship is stopped and put at a distance of 70 by hand, which saves the many frames
        // that the weak pull would need.
        other->vx = other->vy = 0;
        other->x = b.x, other->y = b.y;
        beamFrames(1);
        EXPECT_EQ(ship->tractor->objectLocked, b.locked) << b.x << " " << b.y;
        ship->x = 30;  // the holder moves on: the towed ship is held 79 units away on its bearing from the holder
        globalX = 30;
        beamFrames(1);
        // For the ship at (70, 0) the distance is 40, so it is put at x = 30 + 79 * 40 / 40 = 109.
        // The one at (0, 70) is 76.2 away and comes to about (-1.1, 72.6).
        const double away = std::hypot(b.x - 30, b.y);
        EXPECT_NEAR(other->x, 30 + 79 * (b.x - 30) / away, 1e-2) << b.x;
        EXPECT_NEAR(other->y, 79 * b.y / away, 1e-2) << b.x;
        releaseTractorBeam(ship);
    }
}

TEST_F(TractorBeam, ABuoyIsScoopedAsAStandardBuoyWhenTheShipDroppedIt) {
    define("STANDARD BUOY", 0);
    define("RESEARCH BUOY", 0);
    for (const bool ours : {true, false}) {
        // The standard buoy from the first pass is removed, so that the second starts without one.
        std::erase(ship->upgrades, "STANDARD BUOY");
        const auto dropped = std::make_shared<buoy>();
        // Who dropped the buoy decides what is gained: without this link it is taken aboard as a
        // research buoy.
        if (ours) dropped->droppedBy = ship;
        dropped->x = 2;
        universe->addBody(dropped);
        lockOn(dropped);
        beamFrames(1);
        EXPECT_EQ(ship->hasUpgrade(ours ? "standard buoy" : "research buoy"), 1) << ours;
        EXPECT_EQ(testing::lastInformation(), "YOU'VE SCOOPED UP A BUOY");
        EXPECT_FALSE(ship->tractor);
        // The local handle keeps the buoy alive after the universe has let it go, so its address
        // can still be looked up.
        EXPECT_FALSE(universe->bodies.contains(dropped.get())) << "the buoy leaves the universe";
    }
}

TEST_F(TractorBeam, AGoneOrUnknownTargetReleasesTheBeam) {
    auto piece = TExplosionBit::Create(50, 0, 1);
    lockOn(piece);
    particleList.clear();
    // The local handle would keep the piece alive after the list is cleared, so it is dropped too,
    // before the beam's next frame.
    piece.reset();
    beamFrames(1);
    EXPECT_FALSE(ship->tractor);
    EXPECT_FALSE(ship->tractorEnabled);
}

TEST_F(TractorBeam, TheBeamIsDrawnFromTheScreenCentreToTheTarget) {
    // The beam draws its pulse with this picture, and its own object lets the test find those
    // draws among all the others.
    universe->sunFlares[4] = std::make_shared<platform::Image>(32, 32, 1, 0);
    const auto box = cargoContainer::Create(200, 0, 1);
    lockOn(box);
    clearDrawing();
    beamFrames(1);
    const auto lines = callsOf(platform::DrawKind::Line);
    ASSERT_EQ(lines.size(), 2u) << "a wide faint line under a thin bright one";
    for (const auto& line : lines) {
        // The ship is at the world's origin, shown at the screen's centre (400, 300). At zoom 1 a
        // box 200 to its right appears at x 600.
        EXPECT_EQ(std::make_tuple(line.x, line.y, line.x2, line.y2), std::make_tuple(400.0f, 300.0f, 600.0f, 300.0f));
        EXPECT_EQ(std::make_tuple(line.state.red, line.state.green, line.state.blue), std::make_tuple(200, 200, 0));
    }
    EXPECT_FLOAT_EQ(lines[0].state.alpha, 0.3f);
    EXPECT_FLOAT_EQ(lines[1].state.alpha, 0.99f);
    const auto pulses = drawsOf(universe->sunFlares[4]);
    ASSERT_EQ(pulses.size(), 1u) << "the pulse travelling along the beam";
    EXPECT_FLOAT_EQ(pulses[0].state.scaleX, 0.045f);
    EXPECT_FALSE(callsOf(platform::DrawKind::Polygon).empty()) << "the textured trail";
    // The beam changes line width and blending while it draws and has to put both back, or
    // whatever is drawn next would take them over.
    EXPECT_EQ(platform::currentDrawState().lineWidth, 1);
    EXPECT_EQ(platform::currentDrawState().blend, platform::kAlphaBlend);

    zoom = 0.5;  // the pulse follows the zoom
    clearDrawing();
    beamFrames(1);
    const auto zoomed = drawsOf(universe->sunFlares[4]);
    ASSERT_EQ(zoomed.size(), 1u);
    // Half the zoom gives half the scale: 0.045 * 0.5 = 0.0225.
    EXPECT_FLOAT_EQ(zoomed[0].state.scaleX, 0.0225f);
}

}  // namespace
}  // namespace game
