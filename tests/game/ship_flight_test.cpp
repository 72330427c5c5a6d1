// Ship flight and the split drive, stepped through the ship's real update on a fake clock: the build-up and its
// length, travelling, dropping out, GoThere's split, coast and thrust bands, turning, and the drive's sound
// channels.
#include <gtest/gtest.h>

#include <cmath>

#include "game/base/resources.h"
#include "game/base/screen_shake.h"
#include "game/base/settings.h"
#include "game/ships/small_ship.h"
#include "platform/maths.h"
#include "platform/sound.h"
#include "tests/game/audible_mixer.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

class ShipFlight : public testing::ShipTest {
protected:
    // A ship in the system view, at rest at the origin heading 30 degrees, that plans nothing of its own.
    static std::shared_ptr<smallShip> flyingShip(float warpSpeed) {
        auto ship = smallShip::New<smallShip>();
        ship->name = "TR-1";
        ship->active = 1;
        ship->beenGenerated = 1;
        ship->docked = 0;
        ship->angle = 30;
        ship->warpSpeed = warpSpeed;
        ship->enginePower = 0.02f;
        ship->turnSpeed = 1.0f;
        return ship;
    }
    static void expectVelocity(const smallShip& ship, double speed, float heading) {
        EXPECT_NEAR(ship.vx, platform::cosDeg(heading) * speed, 1e-6);
        EXPECT_NEAR(ship.vy, platform::sinDeg(heading) * speed, 1e-6);
    }
};

TEST_F(ShipFlight, TheBuildUpLastsSixteenMillisecondsPerUnitOfSplitSpeedThenTheShipFliesAtThatSpeed) {
    const struct {
        float warpSpeed;
        int32_t buildUp;
    } cases[] = {{250, 4000}, {100, 1600}, {240.5f, 3848}};
    for (const auto& c : cases) {
        auto ship = flyingShip(c.warpSpeed);
        ship->warpON(0);
        EXPECT_EQ(ship->warpBuildUpStart, clock_.now());
        EXPECT_EQ(ship->warpBuildUpTime, c.buildUp);
        clock_.advance(c.buildUp);
        fullStep(*ship);
        EXPECT_EQ(ship->warp, 0) << c.warpSpeed << ": not before the whole build-up has passed";
        clock_.advance(1);
        fullStep(*ship);
        ASSERT_EQ(ship->warp, 1) << c.warpSpeed;
        EXPECT_EQ(ship->warpBuildUpStart, 0);
        expectVelocity(*ship, platform::toInt(c.warpSpeed), 30);
        fullStep(*ship);
        expectVelocity(*ship, platform::toInt(c.warpSpeed), 30);  // no damping while travelling
    }
}

TEST_F(ShipFlight, ASecondSwitchDropsOutAtTwelveAndSwitchingOffCancelsABuildUp) {
    auto ship = flyingShip(250);
    ship->warpON(1);  // at once, without a build-up
    fullStep(*ship);
    ASSERT_EQ(ship->warp, 1);
    expectVelocity(*ship, 250, 30);
    ship->warpON(0);
    EXPECT_EQ(ship->warp, 0);
    EXPECT_EQ(ship->warpBuildUpStart, 0);
    expectVelocity(*ship, 12, 30);

    ship->warpON(0);
    const int32_t started = ship->warpBuildUpStart;
    clock_.advance(100);
    ship->warpON(0);  // a build-up already runs
    EXPECT_EQ(ship->warpBuildUpStart, started);
    ship->warpOFF();
    clock_.advance(5000);
    fullStep(*ship);
    EXPECT_EQ(ship->warp, 0);
    EXPECT_EQ(ship->warpBuildUpStart, 0);
}

TEST_F(ShipFlight, AShipWithoutASplitDriveNeverBuildsUpNorEngages) {
    for (const int32_t immediate : {0, 1}) {
        auto ship = flyingShip(0);
        ship->warpON(immediate);
        EXPECT_EQ(ship->warpBuildUpStart, 0);
        clock_.advance(10000);
        fullStep(*ship);
        EXPECT_EQ(ship->warp, 0) << immediate;
        EXPECT_EQ(ship->speed(), 0);
    }
}

TEST_F(ShipFlight, GoThereSplitsBeyondItsReachCoastsBetweenAndThrustsNear) {
    enum Action { Split, Coast, Thrust, Arrived };
    const struct {
        float warpSpeed;
        int32_t distance;
        Action action;
    } cases[] = {
        {250, 2401, Split},  {250, 2400, Coast},  {250, 2000, Coast},  {250, 1999, Thrust}, {250, 199, Arrived},
        {100, 1701, Split},  {100, 1700, Thrust},  // 17 x 100 lies inside the thrust band: no coasting
        {0, 50000, Thrust},                         // without a split drive a ship always flies on its engines
    };
    for (const auto& c : cases) {
        auto ship = flyingShip(c.warpSpeed);
        ship->vx = 1;
        const int32_t arrived = ship->GoThere(c.distance, 30, 200, 1.0f, "LOCAL");
        EXPECT_EQ(arrived, c.action == Arrived ? 1 : 0) << c.warpSpeed << " at " << c.distance;
        EXPECT_EQ(ship->warpBuildUpStart != 0, c.action == Split) << c.warpSpeed << " at " << c.distance;
        const double thrust = c.action == Thrust ? 0.02 : 0;
        EXPECT_NEAR(ship->vx, 1 + platform::cosDeg(30) * thrust, 1e-6) << c.warpSpeed << " at " << c.distance;
        EXPECT_NEAR(ship->vy, platform::sinDeg(30) * thrust, 1e-6) << c.warpSpeed << " at " << c.distance;
    }
}

TEST_F(ShipFlight, GoThereTurnsBeforeItThrustsOrSplitsAndFliesTheBearingInTheDrive) {
    auto ship = flyingShip(250);
    ship->GoThere(5000, 90, 200, 1.0f, "LOCAL");  // 60 degrees off: only a turn
    EXPECT_FLOAT_EQ(ship->angle, 31.5f);
    EXPECT_EQ(ship->warpBuildUpStart, 0);
    EXPECT_EQ(ship->speed(), 0);

    ship->warp = 1;
    ship->GoThere(5000, 90, 200, 1.0f, "LOCAL");
    EXPECT_FLOAT_EQ(ship->angle, 90);
    expectVelocity(*ship, 250, 90);
    ship->GoThere(1500, 90, 200, 1.0f, "LOCAL");  // near: out of the drive
    EXPECT_EQ(ship->warp, 0);
    expectVelocity(*ship, 12, 90);
    ship->warp = 1;
    EXPECT_EQ(ship->GoThere(150, 90, 200, 1.0f, "LOCAL"), 1);
    EXPECT_EQ(ship->warp, 0);
}

TEST_F(ShipFlight, TurnShipStepsTheShortWaySnapsWithinADegreeAndNeverSwingsPast) {
    const struct {
        float angle, target, turnSpeed;
        float expected;
    } cases[] = {
        {30, 90, 1, 31.5f},     {30, 350, 1, 28.5f},   // the short way round, 1.5 x turnSpeed a step
        {30, 30.9f, 1, 30.9f},  {30, 29.2f, 1, 29.2f},  // within a degree: snap
        {10, -10, 1, -10},      // magnitudes of the remainders are compared: 10 and -10 count as within a degree
        {30, 33, 4, 33},        // a 6-degree step would carry past the target: it ends on it
        {30, 400, 1, 31.5f},    // the target is brought into range first
    };
    for (const auto& c : cases) {
        auto ship = flyingShip(250);
        ship->angle = c.angle;
        ship->turnSpeed = c.turnSpeed;
        float target = c.target;
        ship->turnShip(target, 1.0f);
        EXPECT_FLOAT_EQ(ship->angle, c.expected) << c.angle << " toward " << c.target;
        EXPECT_FLOAT_EQ(target, std::fmod(c.target, 360.0f));
    }
    // A fast-turning ship at rest comes to face a fixed bearing instead of swinging round it.
    auto fast = flyingShip(250);
    fast->turnSpeed = 5;
    fast->angle = 0;
    for (int i = 0; i < 40 && !fast->alignedWith(92.5f); ++i) fast->turnToward(92.5f);
    EXPECT_TRUE(fast->alignedWith(92.5f));
}

TEST_F(ShipFlight, TheDrivesSoundChannelsArePausedOrReleasedNeverLeftBehind) {
    testing::AudibleMixer audible;
    platform::Mixer& mixer = audible.mixer;
    warpSounds[1] = warpLoopSounds[0] = audible.sound;
    settingsInts[kSettingSoundEffects] = 1;

    auto ship = flyingShip(250);
    for (int jump = 0; jump < 3; ++jump) {
        ship->warpON(0);
        clock_.advance(4001);
        fullStep(*ship);
        ASSERT_EQ(ship->warp, 1);
        fullStep(*ship);  // travelling: the loop plays
        EXPECT_TRUE(mixer.isPlaying(ship->warpChannel));
        ship->warpOFF();
        EXPECT_FALSE(mixer.isPlaying(ship->warpChannel)) << "paused on dropping out";
    }
    EXPECT_EQ(mixer.channelCount(), 2u) << "one engage and one travel channel, however often the ship jumps";

    // Travelling near the player the loop is loud enough to shake the screen; 4600 or more away it is silent.
    auto player = makePlayer();
    for (const double away : {5000.0, 460.0}) {
        player->x = ship->x + away;
        player->y = ship->y;
        screenShake = {};
        ship->warpON(1);
        fullStep(*ship);  // engages
        fullStep(*ship);  // travels
        EXPECT_EQ(screenShake.start != 0, away < 500) << away;
        ship->warpOFF();
    }
    ship->clearYourself();
    EXPECT_EQ(mixer.channelCount(), 0u);

    warpSounds[1] = warpLoopSounds[0] = nullptr;
}

}  // namespace
}  // namespace game
