// The combat pilot: the kinds it flies as, the modes one step can lead to from each mode (tables under a seeded
// generator), the guns' range, the turret ships' "runaway", strafing, thrust, the missile volley, detaching, and
// the geometric helpers.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/ships/cleaners.h"
#include "game/ships/combat_pilot.h"
#include "game/ships/pirate.h"
#include "game/ships/ship_orders.h"
#include "platform/maths.h"
#include "tests/game/combat_fixture.h"

namespace game {
namespace {

// A pirate that counts what its pilot fires instead of firing.
class Fighter : public pirate {
public:
    using pirate::pirate;
    // The three overrides only count, so thousands of pilot steps can run without adding a bullet
    // to the world.
    int32_t shootBaby() override { return ++shots; }
    int32_t shootTurretBaby() override { return ++turretShots; }
    // No bullet is made, so the result is null and a pilot step that fires has to get by without
    // one.
    std::shared_ptr<bullet> fireMissile() override {
        ++missiles;
        return nullptr;
    }
    // Running totals: nothing here sets them back, so a test that measures a stretch of steps
    // zeroes its counter first.
    int32_t shots = 0, turretShots = 0, missiles = 0;
};

// One pirate under test, 700 units from its target, with the means to repeat single pilot steps
// from a chosen state.
class CombatPilot : public testing::CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        enemy_ = shipAt<pirate>(0, 0, "PI-T");
        me_ = shipAt<Fighter>(700, 0, "PI-M");
        // Both fields name the enemy: the pilot gives up when `target` is empty, while
        // `combatTarget` is what marks the ships attacking the same enemy in the missile test.
        me_->target = enemy_;
        me_->combatTarget = enemy_;
        // The ship holds its pilot as well. This second reference keeps the pilot alive for the
        // test when a step makes the ship drop it.
        pilot_ = AIModule::createAndAttachAIModule(me_, 3, "pirate");
    }

    // The ship `distance` units east of the target, heading at `heading` (180 faces the target, 0 away).
    void place(int32_t distance, float heading) {
        me_->x = distance, me_->y = 0;
        // A step thrusts, so the speed left by the step before has to go or the trials would not
        // start alike.
        me_->vx = me_->vy = 0;
        me_->angle = heading;
    }
    // The modes one pilot step leads to from `mode`, over many seeded steps from the same state.
    std::set<std::string> reachedFrom(const std::string& mode, int32_t distance, float heading, int trials = 20000) {
        // The fixed seed makes the set the same on every run. The many trials let the rare draws
        // turn up, so comparing whole sets catches a missing mode as well as an extra one.
        platform::seedRandom(4242);
        std::set<std::string> reached;
        for (int i = 0; i < trials; ++i) {
            place(distance, heading);
            pilot_->combatmode = mode;
            // A damaged pilot settles on a temperament and would carry it into the next trial.
            pilot_->kindOfPilot.clear();
            // Exactly one step, so the mode read afterwards is a direct successor and not the end
            // of a chain.
            pilot_->update();
            reached.insert(pilot_->combatmode);
        }
        return reached;
    }

    std::shared_ptr<pirate> enemy_;
    std::shared_ptr<Fighter> me_;
    std::shared_ptr<AIModule> pilot_;
};

using Modes = std::set<std::string>;

TEST_F(CombatPilot, KindsSetTheAimAndTheChanceOfAnAfterburner) {
    const struct {
        const char* kind;
        float field;
        int32_t oneIn;
    } kinds[] = {{"PIRATE", 3, 12}, {"cargo", 5, 50}, {"police", 2, 8}, {"cleaner", 1, 3}, {"other", 8, 0}};
    for (const auto& k : kinds) {
        int burners = 0;
        for (int i = 0; i < 6000; ++i) {
            const auto pilot = AIModule::createAndAttachAIModule(me_, 2, k.kind);
            EXPECT_EQ(pilot->hittableField, k.field) << k.kind;
            burners += pilot->hasAfterburner;
        }
        // A kind without a chance is checked apart, as dividing by its 0 would fail. For the
        // others the margin is a quarter of the expected count plus 8: one in 12 expects 500 of
        // 6000, give or take 133.
        if (k.oneIn == 0) EXPECT_EQ(burners, 0);
        else EXPECT_NEAR(burners, 6000 / k.oneIn, 6000 / k.oneIn / 4 + 8) << k.kind;
    }
    const auto pilot = AIModule::createAndAttachAIModule(me_, 5, "police");
    EXPECT_EQ(me_->AI, pilot) << "the ship carries its pilot";
    EXPECT_EQ(pilot->combatmode, "attack1");
    EXPECT_EQ(pilot->skill, 5);
    EXPECT_EQ(pilot->shipKind, "police");
}

TEST_F(CombatPilot, OneStepFromEachModeReachesOnlyItsModes) {
    // Far (700) and facing away, the target stopped with hull 100: re-selection picks "stopandtarget" or one of
    // its chances, "pummel" among them.
    const Modes reselected = {"stopandtarget", "attack1", "slowattack1", "flee", "ram", "fleeleft", "fleeright",
                              "pummel"};
    EXPECT_EQ(reachedFrom("stopandtarget", 700, 0), reselected);
    EXPECT_EQ(reachedFrom("ATTACK1", 700, 0), reselected) << "modes are compared lower-cased";
    EXPECT_EQ(reachedFrom("burnoff", 700, 0), (Modes{"burnoff", "closeattack"}));
    EXPECT_EQ(reachedFrom("fleeleft", 700, 0), (Modes{"fleeleft", "slowattack1"}));
    EXPECT_EQ(reachedFrom("fleeright", 700, 0), (Modes{"fleeright", "slowattack1"}));
    EXPECT_EQ(reachedFrom("ram", 700, 0), (Modes{"ram", "slowattack1"})) << "not hittable: no re-selection";
    EXPECT_EQ(reachedFrom("ram", 700, 180), reselected) << "hittable: re-selection";
    EXPECT_EQ(reachedFrom("runaway", 700, 0), Modes{"runaway"}) << "runaway never re-selects";
    EXPECT_EQ(reachedFrom("no such mode", 700, 0), Modes{"no such mode"});

    // Near (300), facing away: "closeattack" and "backup" join; "stopandtarget" is out of reach.
    EXPECT_EQ(reachedFrom("backup", 300, 0), (Modes{"backup", "closeattack", "attack1", "slowattack1", "flee",
                                                   "ram", "fleeleft", "fleeright", "pummel"}));
    EXPECT_EQ(reachedFrom("flee", 800, 0), reselected) << "fleeing beyond 700 always re-selects";
    // Backing up beyond 400 turns to "slowattack1" before re-selecting.
    EXPECT_EQ(reachedFrom("backup", 500, 0), (Modes{"slowattack1", "backup", "attack1", "flee", "ram", "fleeleft",
                                                   "fleeright", "pummel"}));

    // A moving target: pummelling re-selects, and at more than 3 x the stopped speed attacks.
    enemy_->vx = 5;
    EXPECT_EQ(reachedFrom("pummel", 700, 0), (Modes{"stopandtarget", "attack1", "slowattack1", "flee", "ram",
                                                   "fleeleft", "fleeright"}));
    // The two speeds lie on either side of the limit: 5 counts as moving but still leaves the
    // choice open, 9.5 is fast enough to force the attack.
    enemy_->vx = 9.5;
    EXPECT_EQ(reachedFrom("pummel", 700, 0), Modes{"attack1"});
    enemy_->vx = 0;
    EXPECT_EQ(reachedFrom("pummel", 700, 0), Modes{"pummel"});

    // Badly damaged with an afterburner: "burnoff"; and a damaged pilot settles its temperament.
    me_->hull = 20;
    pilot_->hasAfterburner = 1;
    // Only the presence of "burnoff" matters here, since the other modes remain possible.
    EXPECT_TRUE(reachedFrom("stopandtarget", 700, 0).contains("burnoff"));
    platform::seedRandom(9);
    // The last trial above may already have settled the temperament, and then the loop does not
    // run. The cap turns a pilot that never settles into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 3000 && pilot_->kindOfPilot.empty(); ++i) pilot_->reselectMode();
    EXPECT_TRUE(pilot_->kindOfPilot == "killer" || pilot_->kindOfPilot == "safe") << pilot_->kindOfPilot;
}

TEST_F(CombatPilot, ATurretShipEndsEveryReselectionInRunaway) {
    me_->turretWeapon = testWeapon(0);
    platform::seedRandom(3);
    for (const int32_t distance : {50, 300, 700}) {
        for (int i = 0; i < 3000; ++i) {
            pilot_->combatmode = "attack1";
            // Re-selection is called directly, without the step that works out the distance from
            // the positions, so the distance is set by hand.
            pilot_->targetDistance = distance;
            pilot_->reselectMode();
            ASSERT_EQ(pilot_->combatmode, "runaway");
        }
    }
    EXPECT_EQ(reachedFrom("stopandtarget", 700, 0), Modes{"runaway"});
}

TEST_F(CombatPilot, GunsFireAlwaysBelow680NeverFrom920AndBetweenByTheStepsDraw) {
    const auto shotsAt = [&](int32_t distance) {
        me_->shots = 0;
        for (int i = 0; i < 2000; ++i) {
            place(distance, 180);
            pilot_->combatmode = "";
            // Mode and action are both set again for each trial, because a step may change either.
            pilot_->combataction = "shoot";
            pilot_->update();
        }
        return me_->shots;
    };
    EXPECT_EQ(shotsAt(679), 2000);
    EXPECT_EQ(shotsAt(920), 0);
    EXPECT_EQ(shotsAt(1500), 0);
    // 800 is halfway between 680 and 920, so about half of the 2000 steps fire.
    EXPECT_NEAR(shotsAt(800), 1000, 120);

    me_->turretShots = 0;
    // Heading 0 faces away from the target: the turret fires all the same, without the ship being
    // turned to its enemy.
    place(600, 0);
    pilot_->combataction = "shootturret";
    pilot_->update();
    EXPECT_EQ(me_->turretShots, 1);
}

TEST_F(CombatPilot, FacingTheTargetExactlyASkilledPilotStrafesAndOthersKeepTheirAction) {
    pilot_->hittableField = 0;  // nothing is hittable: "shoot" never overrides the strafe
    for (const int32_t skill : {1, 2, 3, 4, 5}) {
        pilot_->skill = skill;
        std::set<std::string> actions;
        for (int i = 0; i < 200; ++i) {
            place(700, 180);
            pilot_->combatmode = "attack1";
            // A known action to start from shows whether the step replaced it or left it alone.
            pilot_->combataction = "straight";
            pilot_->update();
            ASSERT_EQ(pilot_->targetDirection, 0);
            actions.insert(pilot_->combataction);
        }
        // From skill 4 up both sides must turn up within the 200 steps and nothing else may.
        if (skill > 3) EXPECT_EQ(actions, (std::set<std::string>{"strafeleft", "straferight"})) << skill;
        else EXPECT_EQ(actions, std::set<std::string>{"straight"}) << skill;
    }
}

TEST_F(CombatPilot, StepsTurnTowardTheTargetAndThrustAlongTheHeading) {
    place(700, 170);  // the target lies at 180: turn right (increasing angle)
    me_->turnSpeed = 2;
    pilot_->skill = 0;  // factors 1
    pilot_->combatmode = "attack1";
    pilot_->update();
    EXPECT_EQ(pilot_->targetAngle, 180);
    EXPECT_EQ(pilot_->targetDirection, 1);
    EXPECT_EQ(pilot_->combataction, "right");
    EXPECT_FLOAT_EQ(me_->angle, 172);
    // Thrust follows the turn: the push is along the new heading of 172, not the 170 the step
    // began with.
    EXPECT_NEAR(me_->vx, platform::cosDeg(172) * me_->enginePower, 1e-9);

    place(700, 180);
    pilot_->combatmode = "backup";
    pilot_->update();
    // The ship stands east of its target facing west, so forward thrust would make this speed
    // negative.
    EXPECT_GT(me_->vx, 0) << "backing up pushes away from the target";
}

TEST_F(CombatPilot, ASkill5PiratesMissileCallsOtherAttackersOfTheTargetWithin1300) {
    me_->missilesOnBoard.add(testWeapon(1));
    pilot_->skill = 5;
    std::vector<std::shared_ptr<Fighter>> near, far;
    for (int i = 0; i < 40; ++i) {
        for (auto* group : {&near, &far}) {
            // The group's size before the push numbers the ship and the letter tells the groups
            // apart, giving "PI-0n", "PI-0f", "PI-1n" and so on, with no name twice.
            auto other = shipAt<Fighter>(0, 0, "PI-" + std::to_string(group->size()) + (group == &near ? "n" : "f"));
            other->combatTarget = enemy_;
            other->missilesOnBoard.add(testWeapon(1));
            // These pilots are never stepped, so the distance set here stays as it is, although
            // the ships themselves all stand at the target's position. The values 1299 and 1300
            // test the limit from both sides.
            AIModule::createAndAttachAIModule(other, 3, "pirate")->targetDistance = group == &near ? 1299 : 1300;
            group->push_back(other);
        }
    }
    place(1400, 180);
    pilot_->combatmode = "";
    pilot_->combataction = "missile";
    pilot_->update();
    EXPECT_EQ(me_->missiles, 1) << "within 1500";
    int called = 0;
    for (const auto& other : near) called += other->AI->combataction == "missile";
    for (const auto& other : far) EXPECT_NE(other->AI->combataction, "missile");
    EXPECT_GT(called, 0);
    // Each call is a matter of chance: some of the 40 near ships must answer, but fewer than 12.
    EXPECT_LT(called, 12);

    place(1600, 180);
    pilot_->update();
    EXPECT_EQ(me_->missiles, 1) << "not beyond 1500";
}

TEST_F(CombatPilot, ThePilotLeavesWhenItsTargetIsNoShipOrHasLeftTheSystem) {
    // An order to lose: it must outlast the first departure, where the target is empty, and go
    // with the second.
    taskThing::Create(me_, "wait", 0, 0, "wait - 1");
    me_->target.reset();
    pilot_->update();
    EXPECT_FALSE(me_->AI);
    EXPECT_EQ(me_->tasks.size(), 1u);

    pilot_ = AIModule::createAndAttachAIModule(me_, 3, "pirate");
    me_->target = enemy_;
    // The enemy still exists through `enemy_`, so the pilot's target is not empty, merely no
    // longer among the system's ships.
    currentShips.remove(enemy_);
    pilot_->update();
    EXPECT_FALSE(me_->AI);
    EXPECT_TRUE(me_->tasks.empty()) << "its orders go with it";
}

TEST_F(CombatPilot, GeometryHelpers) {
    // The signed shortest turn from the first angle to the second, positive for increasing angles:
    // 10 to 350 is 340, which becomes -20. Half a turn counts as -180, so results run from -180 up
    // to but not including 180.
    EXPECT_EQ(AIModule::CalcAngle(10, 350), -20);
    EXPECT_EQ(AIModule::CalcAngle(350, 10), 20);
    EXPECT_EQ(AIModule::CalcAngle(0, 180), -180);
    EXPECT_EQ(AIModule::CalcAngle(90, 90), 0);
    EXPECT_EQ(AIModule::CalcAngle(0, 179), 179);

    auto gun = testWeapon(0);
    gun->life = 40;
    // Range is life times projectile speed: 40 steps of 12 units.
    EXPECT_EQ(AIModule::getWeaponDistance(gun), 480);
    EXPECT_EQ(AIModule::getWeaponDistance(nullptr), 0);

    me_->currentWeapon = gun;  // 12 units a step: a shot covers 0.2 units a frame at 60 frames
    enemy_->x = 100, enemy_->y = 50, enemy_->vx = 1, enemy_->vy = -0.5;
    int32_t px = 0, py = 0;
    AIModule::predictPoint(*me_, *enemy_, 30, px, py, 1);
    // The shot needs 30 / 0.2 = 150 frames, in which the target moves 150 right and 75 up: 100 +
    // 150 = 250 and 50 - 75 = -25.
    EXPECT_EQ(px, 250);
    EXPECT_EQ(py, -25);
    me_->currentWeapon.reset();
    AIModule::predictPoint(*me_, *enemy_, 30, px, py, 1);
    EXPECT_EQ(px, 100) << "no moving shot: the target's own position";
}

}  // namespace
}  // namespace game
