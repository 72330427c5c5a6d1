// The player's split drive: the build-up's length by split speed, upgrade and the drive's condition; what stops
// it starting; the jump; the speed in the star's well and the outer system's acceleration; the plot's broken
// drive; and the drop out.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/frontend/cockpit.h"
#include "game/ui_kit/timed_texts.h"
#include "game/ships/upgrades.h"
#include "game/stations/story_director.h"
#include "game/universe/explosions.h"
#include "game/universe/particles.h"
#include "game/universe/star_system.h"
#include "platform/maths.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

constexpr float kSplitSpeed = 250;
constexpr int32_t kFurthestPlanet = 50000;  // the well reaches 52000 from the star

class PlayerSplitDriveTest : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        home_ = system::New();
        home_->name = "Andinti";
        home_->furthestPlanetInAU = kFurthestPlanet;
        ship_ = makePlayer();
        ship_->sys = home_;
        ship_->warpSpeed = kSplitSpeed;
        ship_->fuel = 5;
        ship_->repair();
        ship_->angle = 0;
        clearSplitEffects();  // an earlier test in the same process may have left some
        storyVars.fill(0);
    }
    void TearDown() override {
        upgradeList.clear();
        clearSplitEffects();
        storyVars.fill(0);
        ShipTest::TearDown();
    }

    static void clearSplitEffects() {
        particleList.clear();
        hyperSpaceGateList.clear();
    }

    // Fits a made-up upgrade of that name and department with that value.
    void fit(const std::string& name, const std::string& department, float value) {
        auto u = std::make_shared<upgrade>();
        u->name = name;
        u->department = department;
        u->value = value;
        upgradeList.add(u);
        ship_->upgrades.push_back(name);
    }
    // The ship in split drive at `distance` from its star, heading away from it.
    void splittingAt(double distance) {
        ship_->warp = 1;
        ship_->x = distance;
        ship_->y = 0;
    }
    double speed() const { return std::hypot(ship_->vx, ship_->vy); }
    size_t splitParticles() const {
        size_t n = 0;
        for (const auto& p : particleList) n += p->kind == ParticleKind::warpBuildUpParticle ? 1 : 0;
        return n;
    }

    std::shared_ptr<system> home_;
    std::shared_ptr<playerControlled> ship_;
};

TEST_F(PlayerSplitDriveTest, TheBuildUpLastsBySplitSpeedSettingsUpgradeAndTheDrivesCondition) {
    struct Case {
        float settings;  // 0: no "split settings" upgrade
        float condition;
        int32_t milliseconds;
    };
    const Case cases[] = {
        {0, 100, 4000},          // 16 ms per unit of split speed
        {0.75f, 100, 3000},      // times the upgrade's value
        {0, 40, 4000},           // at 40 the drive is not slowed
        {0, 20, 12800},          // times 3 + 0.01 x condition below 40
        {0.75f, 20, 9600},       // the upgrade first, then the condition
        {0, 39.9f, 13560},       // the condition counts truncated: 39 gives 3.39
        {0, 0, 12000},
    };
    for (const Case& c : cases) {
        ship_->upgrades.clear();
        upgradeList.clear();
        if (c.settings != 0) fit("SPLIT FIELD TUNER", "SPLIT SETTINGS", c.settings);
        ship_->setDamage("warp", c.condition);
        ship_->warpBuildUpStart = ship_->warpBuildUpTime = 0;
        splitIndicatorRotation = 33;
        ship_->warpON(0);
        EXPECT_EQ(ship_->warpBuildUpStart, clock_.now());
        EXPECT_EQ(ship_->warpBuildUpTime, c.milliseconds) << "settings " << c.settings << ", condition " << c.condition;
        EXPECT_EQ(splitIndicatorRotation, 0) << "the HUD's indicator starts afresh";
    }
}

TEST_F(PlayerSplitDriveTest, NoFuelNoSplitDriveOrABuildUpUnderWayStartNothing) {
    ship_->fuel = 0;
    ship_->warpON(0);
    EXPECT_EQ(ship_->warpBuildUpStart, 0);
    ASSERT_FALSE(informationList.empty());
    EXPECT_EQ(informationList.last()->txt, "YOU HAVE NO FUEL TO SPLIT.");
    EXPECT_EQ(informationList.last()->important, 1);

    ship_->fuel = 1;
    ship_->warpSpeed = 0;
    clearInformation();
    ship_->warpON(0);
    EXPECT_EQ(ship_->warpBuildUpStart, 0);
    EXPECT_TRUE(informationList.empty());

    ship_->warpSpeed = kSplitSpeed;
    ship_->warpON(0);
    const int32_t started = ship_->warpBuildUpStart;
    clock_.advance(100);
    ship_->warpON(0);
    EXPECT_EQ(ship_->warpBuildUpStart, started) << "a build-up under way goes on";
    ship_->warp = 1;
    ship_->goneToFastSpeed = 1;
    ship_->warpON(0);
    EXPECT_EQ(ship_->warp, 1) << "a running drive is left running";
    EXPECT_EQ(ship_->goneToFastSpeed, 0);
}

TEST_F(PlayerSplitDriveTest, TheBuildUpShakesAndGlowsUntilItsTimeThenTheShipJumps) {
    ship_->warpON(0);
    ship_->handleWarp();
    EXPECT_EQ(ship_->warp, 0);
    EXPECT_FLOAT_EQ(ship_->shakeBuildUp, 0.2f);
    EXPECT_EQ(splitParticles(), 4u) << "one build-up particle (four swirls) a step";
    for (int i = 0; i < 30; ++i) ship_->handleWarp();
    EXPECT_FLOAT_EQ(ship_->shakeBuildUp, 4.0f) << "the shake grows to 4";

    clock_.advance(3999);
    ship_->handleWarp();
    EXPECT_EQ(ship_->warp, 0) << "still building up just before its time";
    clock_.advance(1);
    ship_->handleWarp();
    EXPECT_EQ(ship_->warp, 1);
    EXPECT_EQ(ship_->warpBuildUpStart, 0);
    EXPECT_EQ(ship_->warpBuildUpTime, 0);
    EXPECT_EQ(targetZoom, 0.55);
    EXPECT_EQ(ship_->record.WarpedTimes, 1);
    EXPECT_EQ(hyperSpaceGateList.size(), 1u) << "a split gate opens where the ship jumps";
}

TEST_F(PlayerSplitDriveTest, InsideTheWellTheSpeedFollowsTheDepthAndBeyondItGrowsToTheCap) {
    ship_->crew_navigator = "Ada Vell";
    ship_->crewBonus[2] = 4;  // the navigator's bonus b = 0.5 x 4
    const double b = 2;

    splittingAt(25000);
    ship_->handleWarp();
    EXPECT_NEAR(speed(), (kSplitSpeed + b) * (0.8 + 0.2 * 0.5), 1e-3) << "halfway to the furthest planet";
    EXPECT_EQ(ship_->goneToFastSpeed, 0);
    EXPECT_FLOAT_EQ(ship_->distanceToFastSpeed, 25000.0f / 52000.0f);

    // A new ship's first flight beyond the well starts from standstill and gains 0.4 of the speed a step.
    splittingAt(60000);
    EXPECT_EQ(ship_->warpSpeedup, 0);
    ship_->handleWarp();
    EXPECT_EQ(ship_->goneToFastSpeed, 1);
    EXPECT_NEAR(speed(), 0, 1e-9);
    ship_->handleWarp();
    EXPECT_NEAR(speed(), (kSplitSpeed + b) * 0.4, 1e-3);
    for (int i = 0; i < 200; ++i) ship_->handleWarp();
    EXPECT_FLOAT_EQ(ship_->warpSpeedup, 63 + b) << "the cap is 63 plus the navigator's bonus";
    EXPECT_NEAR(speed(), (kSplitSpeed + b) * (63 + b), 0.05);
    EXPECT_NEAR(ship_->vx, speed(), 1e-6) << "along the heading";

    // The factor is never reset: the next flight beyond the well is at the cap from its first step.
    ship_->warpOFF();
    splittingAt(60000);
    ship_->handleWarp();
    EXPECT_NEAR(speed(), (kSplitSpeed + b) * (63 + b), 0.05);

    // A system without planets has no well: full inner speed at its star.
    home_->furthestPlanetInAU = 0;
    splittingAt(1000);
    ship_->handleWarp();
    EXPECT_NEAR(speed(), kSplitSpeed + b, 1e-3);
}

TEST_F(PlayerSplitDriveTest, TheBrokenDriveBuildsUpShortRunsSlowBurnsFuelAndSaysSo) {
    storyVars[100] = 2;
    ship_->warpON(0);
    EXPECT_EQ(ship_->warpBuildUpTime, 1000) << "4 ms per unit of split speed";
    ASSERT_FALSE(informationList.empty());
    EXPECT_EQ(informationList.last()->txt,
              "YOUR ENGINE HAS DEVELOPED A FAULT. PLEASE DOCK TO REPAIR. SPLIT RATIO IS NOW 1/8 NORMAL SPEED.");
    clearInformation();
    ship_->warpON(0);
    EXPECT_EQ(ship_->warpBuildUpStart, 0) << "a second call cancels the build-up";
    EXPECT_EQ(informationList.size(), 1u) << "and repeats the fault";
    ship_->fuel = 0;
    ship_->warpON(0);
    EXPECT_NE(ship_->warpBuildUpStart, 0) << "the broken drive does not ask for fuel";

    clock_.advance(1000);
    ship_->handleWarp();
    ASSERT_EQ(ship_->warp, 1);
    ship_->fuel = 1;
    splittingAt(60000);
    ship_->handleWarp();
    EXPECT_NEAR(speed(), kSplitSpeed * 0.6, 1e-3);
    EXPECT_FLOAT_EQ(ship_->fuel, 1 - 0.0003f);
    EXPECT_EQ(ship_->goneToFastSpeed, 0) << "no outer-system speed";
}

TEST_F(PlayerSplitDriveTest, DroppingOutLeavesThirtyOrEightWithTheCollapseAcceleratorAlongTheHeading) {
    for (const bool accelerator : {false, true}) {
        if (accelerator) fit("BASIC SPLIT COLLAPSE ACCELERATOR", "SPLIT DRIVE", 0);
        particleList.clear();
        splittingAt(60000);
        ship_->angle = 90;
        ship_->vx = 9000;
        ship_->goneToFastSpeed = 1;
        ship_->shakeBuildUp = 3;
        targetZoom = 0.55;
        clock_.advance(10);
        ship_->warpOFF();
        EXPECT_EQ(ship_->warp, 0);
        EXPECT_NEAR(ship_->vx, 0, 1e-9);
        EXPECT_NEAR(ship_->vy, accelerator ? 8 : 30, 1e-9);
        EXPECT_EQ(splitParticles(), 73u * 4) << "73 stop particles of four swirls";
        EXPECT_EQ(ship_->goneToFastSpeed, 0);
        EXPECT_EQ(ship_->shakeBuildUp, 0);
        EXPECT_EQ(targetZoom, 0.7);
        EXPECT_EQ(ship_->tractorSpeedCheck, clock_.now());
    }

    // Dropping out of a build-up only cancels it.
    particleList.clear();
    ship_->warpON(0);
    ship_->vx = 3;
    ship_->vy = 0;
    ship_->warpOFF();
    EXPECT_EQ(ship_->warpBuildUpStart, 0);
    EXPECT_EQ(ship_->vx, 3);
    EXPECT_EQ(splitParticles(), 0u);
}

}  // namespace
}  // namespace game
