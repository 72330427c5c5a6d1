// Ship combat: firing the front gun, the turret and missiles with their reload countdowns, switching weapons, the
// NPC's ECM, hits on shield and hull, destruction with the player's kill score, and repair.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/base/session.h"
#include "game/base/screen_shake.h"

#include "game/ships/npc_plans.h"
#include "game/ships/pirate.h"
#include "game/ships/player_ship.h"
#include "game/ships/police.h"
#include "game/ships/small_ship.h"
#include "game/ships/station.h"
#include "game/universe/star_system.h"
#include "platform/maths.h"
#include "tests/game/combat_fixture.h"
#include "tests/game/trace_capture.h"

namespace game {
namespace {

// Tests fighting by placing ships and bullets at chosen points and calling the ships' methods
// directly. Shots are read back from bulletList, blasts and glows from the particles, losses from
// currentShips, and the player's score from the global person and the player ship's record. Each
// gun shot starts a countdown that holds back the next, so a test that wants another shot from the
// same gun sets the countdown to 0 by hand. Expected places and speeds are worked out from the
// ship's heading, a muzzle distance of 25 and a bullet speed of 12.
class ShipCombat : public testing::CombatTest {};

TEST_F(ShipCombat, TheShieldTakesAWholeHitAndOnlyThenTheHullIsHit) {
    const auto ship = shipAt(0, 0, "TR-1");
    ship->shield = 5;
    // The shield is still above zero, so it takes the whole hit: 5 - 50 = -45. The next hit finds
    // it below zero and goes entirely to the hull: 100 - 30 = 70.
    ship->damage(nullptr, 50, 0, 0);
    EXPECT_FLOAT_EQ(ship->shield, -45);
    EXPECT_FLOAT_EQ(ship->hull, 100) << "a hit never spills over from the shield into the hull";
    EXPECT_GE(ship->showShieldAmount, 0.6f);
    EXPECT_LE(ship->showShieldAmount, 1.0f);
    ship->damage(nullptr, 30, 0, 0);
    EXPECT_FLOAT_EQ(ship->shield, -45);
    EXPECT_FLOAT_EQ(ship->hull, 70);

    const auto st = station::Create("station.png", "Korva", 0, 0, system::New());
    // Read beforehand, so the check holds whatever values a new station starts with.
    const float stationShield = st->shield, stationHull = st->hull;
    st->damage(ship, 500, 0, 0);
    EXPECT_FLOAT_EQ(st->shield, stationShield);
    EXPECT_FLOAT_EQ(st->hull, stationHull);
}

TEST_F(ShipCombat, DestroyingAShipChangesThePlayersKillScoreNeverBelowZero) {
    const auto player = makePlayer();
    struct Case {
        std::shared_ptr<smallShip> ship;
        int32_t killsBefore, killsAfter;
    };
    // A pirate adds 1, a police ship costs 2 and a cargo carrier costs 1. The score stops at 0:
    // GP-2 would take it from 1 to -1 and TR-2 from 0 to -1, but both end at 0.
    const Case cases[] = {
        {shipAt<pirate>(0, 0, "PR-1"), 3, 4},      {shipAt<police>(0, 0, "GP-1"), 3, 1},
        {shipAt<police>(0, 0, "GP-2"), 1, 0},      {shipAt<cargoCarrier>(0, 0, "TR-1"), 3, 2},
        {shipAt<cargoCarrier>(0, 0, "TR-2"), 0, 0},
    };
    for (const Case& c : cases) {
        you->kills = c.killsBefore;
        // With no shield left the hit reaches the hull, and 150 is enough to destroy the ship in
        // one call.
        c.ship->shield = 0;
        player->target = c.ship;
        c.ship->damage(player, 150, 0, 0);
        EXPECT_EQ(you->kills, c.killsAfter) << c.ship->name;
        EXPECT_FALSE(currentShips.contains(c.ship)) << c.ship->name;
        EXPECT_EQ(player->target, nullptr) << "the player no longer targets a destroyed ship";
    }
    // Names are recorded in lower case, in the order of destruction, and for kills that cost score
    // as well as for pirates.
    EXPECT_EQ(player->record.shipsYouveKilled, (platform::TextList{"pr-1", "gp-1", "gp-2", "tr-1", "tr-2"}));

    const auto byAnother = shipAt<pirate>(0, 0, "PR-2");
    byAnother->shield = 0;
    you->kills = 5;
    // The attacker passed to damage() gets the kill, so neither the player's score nor the list of
    // five names changes.
    byAnother->damage(shipAt(0, 0, "TR-3"), 150, 0, 0);
    EXPECT_EQ(you->kills, 5);
    EXPECT_FALSE(currentShips.contains(byAnother));
    EXPECT_EQ(player->record.shipsYouveKilled.size(), 5u);
}

TEST_F(ShipCombat, ADestroyedShipLeavesTheDockingQueueAndTheNextInLineIsToldToDock) {
    const auto player = makePlayer();
    // Set to a picture first, so that the null found afterwards shows it was cleared during the
    // destruction.
    player->lastPersonYouSpokeTosImage = platform::createImage(2, 2);
    const auto st = station::Create("station.png", "Korva", 0, 0, system::New());
    currentShips.add(st);
    const auto ship = shipAt<police>(0, 0, "GP-1");
    // A station keeps ships in docking but names in the two lists below, and a destroyed ship has
    // to leave all three. Once GP-1 is gone the player is first in the queue, and dockingTime
    // restarts at the current time.
    st->docking.add(ship);
    st->docking.add(player);
    st->dockingListOfShips = {"GP-1", "TR-9"};
    st->undockListofShips = {"GP-1"};
    const auto attacked = shipAt(0, 0, "TR-1");
    attacked->beingAttackedBy = ship;
    ship->shield = 0;
    ship->x = 300;  // 300 units from the player: the screen shakes by 5 - 300 x 0.00625
    // The glow count uses whole division: a hold of 200 tonnes gives 1 + 200 / 80 = 3 glows, and
    // from 320 tonnes on it stays at 5.
    ship->damage(nullptr, 500, 300, 0);

    // The blast: one large glow, and one more per 80 tonnes of hold up to four.
    EXPECT_EQ(particlesOf(ParticleKind::bigglow_explosion).size(),
              static_cast<std::size_t>(1 + std::min(ship->cargoSize / 80, 4)));
    // 300 x 0.00625 = 1.875, which leaves 3.125. By this formula the shake would fade to nothing
    // at 800 units.
    EXPECT_FLOAT_EQ(screenShake.amplitudeX, 5 - 300 * 0.00625f);
    EXPECT_EQ(screenShake.duration, 670);
    ASSERT_EQ(st->docking.size(), 1u);
    EXPECT_EQ(st->docking.first(), player);
    EXPECT_EQ(st->dockingTime, clock_.now());
    EXPECT_EQ(player->lastPersonYouSpokeTosImage, nullptr);
    // The police ship's death is its explosion, which takes it off the stations' lists and its attacks.
    EXPECT_EQ(st->dockingListOfShips, (std::vector<std::string>{"TR-9"}));
    EXPECT_TRUE(st->undockListofShips.empty());
    EXPECT_EQ(attacked->beingAttackedBy, nullptr);
}

// A destroyed ship leaves memory although other ships still refer to it: the police ship hunting it (its target,
// combat target and attack order); the ship itself had the player as its target. (A missile homing on it holds it
// until the missile's own end.)
TEST_F(ShipCombat, ADestroyedShipLeavesMemoryWhateverShipsStillReferToIt) {
    const auto player = makePlayer();
    const auto hunter = shipAt<police>(0, 0, "GP-1");
    // A weak pointer watches the ship without keeping it alive. The block below ends the test's
    // own reference, so a strong one still held by the hunter or by the world's lists would make
    // expired() false.
    std::weak_ptr<smallShip> gone;
    {
        const auto victim = shipAt<pirate>(100, 0, "PR-1");
        orderAttack(*hunter, victim);
        hunter->target = victim;
        hunter->combatTarget = victim;
        victim->target = player;
        victim->combatTarget = player;
        victim->beingAttackedBy = hunter;
        victim->shield = 0;
        pendingLoadFile = "save/any.2961";  // should the blast kill the player, the death screen ends at once
        victim->damage(hunter, 150, 100, 0);
        // Emptied again so that the file name does not stay behind as a pending load for later
        // tests.
        pendingLoadFile.clear();
        gone = victim;
    }
    EXPECT_TRUE(gone.expired());
    EXPECT_FALSE(hunter->combatTarget);
}

TEST_F(ShipCombat, RepairRestoresShieldHullAndRunningLights) {
    const auto ship = shipAt(0, 0, "TR-1");
    ship->proximity_Lights.add(std::make_shared<proximity_light>());
    // Light, shield and hull are all put out of order first, the shield only just below zero, so
    // that the full values afterwards must come from repair().
    ship->proximity_Lights.first()->on = 0;
    ship->shield = -0.1f;
    ship->hull = 12;
    ship->repair();
    EXPECT_FLOAT_EQ(ship->shield, 100);
    EXPECT_FLOAT_EQ(ship->hull, 100);
    EXPECT_EQ(ship->proximity_Lights.first()->on, 1);
}

TEST_F(ShipCombat, TheFrontGunFiresEachBulletFromAheadOfTheShipOncePerReload) {
    const auto ship = shipAt(100, 200, "TR-1");
    ship->angle = 90;  // heading down the screen
    ship->vx = 1;
    // The first argument picks the kind, 0 for a gun and 1 for a missile; the second is the number
    // of bullets in one shot.
    ship->currentWeapon = testWeapon(0, 3);
    // Each bullet may leave up to 4 degrees to either side of the heading: 90 - 4 = 86 to 90 + 4 =
    // 94.
    ship->currentWeapon->bulletSpread = 4;
    ship->weaponSpeed = 5;
    ship->weaponticker = 0;
    ship->shootBaby();
    ASSERT_EQ(bulletList.size(), 3u);
    for (const auto& b : bulletList) {
        // The muzzle lies 25 units along the ship's heading, not along the bullet's own angle: x =
        // 100 + 25 x cos 90 = 100 and y = 200 + 25 x sin 90 = 225.
        EXPECT_NEAR(b->x, 100, 1e-3);
        EXPECT_NEAR(b->y, 225, 1e-3);
        EXPECT_GE(b->Angle, 86);
        EXPECT_LE(b->Angle, 94);
        // The bullet's 12 runs along its own angle, and the ship's velocity, here 1 in x, is added
        // to it.
        EXPECT_NEAR(b->vx, 1 + platform::cosDeg(b->Angle) * 12, 1e-4);
        EXPECT_NEAR(b->vy, platform::sinDeg(b->Angle) * 12, 1e-4);
        EXPECT_TRUE(b->owner.is(ship.get()));
        EXPECT_EQ(b->target, nullptr) << "guns do not home";
        EXPECT_EQ(b->Life, 60);
    }
    EXPECT_EQ(ship->weaponticker, 5);
    ship->shootBaby();
    EXPECT_EQ(bulletList.size(), 3u) << "nothing fires while the countdown runs";

    // A missile in the front slot homes on the ship's target, when that is a ship.
    const auto enemy = shipAt(0, 0, "TR-2");
    ship->target = enemy;
    ship->currentWeapon = testWeapon(1);
    ship->weaponticker = 0;
    ship->shootBaby();
    EXPECT_EQ(bulletList.last()->target, enemy);
}

TEST_F(ShipCombat, AShipWithoutAWeaponIsGivenOneInsteadOfFiring) {
    TraceCapture trace;
    weaponList.add(testWeapon(0));
    const auto ship = shipAt(0, 0, "TR-1");
    ship->maxWeaponSlots = 2;
    ship->weaponSpeed = 7;
    ship->shootBaby();
    EXPECT_TRUE(bulletList.empty());
    EXPECT_TRUE(trace.has("ship TR-1 has no weapon. 2"));
    EXPECT_EQ(ship->currentWeapon, weaponList.first());

    ship->turret_weaponSpeed = 9;
    ship->shootTurret(0);
    EXPECT_TRUE(bulletList.empty());
    EXPECT_EQ(trace.startingWith("ship TR-1 has no weapon.").size(), 2u);
    EXPECT_EQ(ship->turret_weaponticker, 9) << "the reload countdown restarts all the same";
    // The list is global, so the test takes its weapon out again.
    weaponList.clear();
}

TEST_F(ShipCombat, TheTurretFiresFromBehindTheShipOrFromItsMount) {
    const auto ship = shipAt(0, 0, "TR-1");
    ship->angle = 0;
    ship->vx = 2;
    ship->turretWeapon = testWeapon(0);
    ship->shootTurret(45);
    ASSERT_EQ(bulletList.size(), 1u);
    const auto behind = bulletList.first();
    // The muzzle is 25 units behind along the ship's heading of 0, while the bullet flies at the
    // 45 degrees asked for and still carries the ship's 2 in x.
    EXPECT_NEAR(behind->x, -25, 1e-3);
    EXPECT_FLOAT_EQ(behind->Angle, 45);
    EXPECT_NEAR(behind->vx, 2 + platform::cosDeg(45) * 12, 1e-4);

    // An NPC turret fires from the kind's mount, not turned with the ship, and at rest.
    ship->angle = 77;
    ship->turretFromAngle = 180;
    ship->turretFromD = 10;
    ship->turretAngle = 90;
    ship->turret_weaponticker = 0;
    ship->shootTurretBaby();
    ASSERT_EQ(bulletList.size(), 2u);
    const auto mounted = bulletList.last();
    // The mount's offset is subtracted: x = 0 - 10 x cos 180 = 10. Turning it by the ship's 77
    // degrees would put the shot elsewhere.
    EXPECT_NEAR(mounted->x, 10, 1e-3);
    EXPECT_NEAR(mounted->y, 0, 1e-3);
    // The ship still moves at 2 in x, but this shot does not take it over: 12 x cos 90 = 0 and 12
    // x sin 90 = 12.
    EXPECT_NEAR(mounted->vx, 0, 1e-4);
    EXPECT_NEAR(mounted->vy, 12, 1e-4);

    // The player's own turret counts its shots.
    const auto player = makePlayer();
    player->turretWeapon = testWeapon(0);
    player->shootTurret(0);
    EXPECT_EQ(player->record.bulletsFired, 1);
}

TEST_F(ShipCombat, WithNoMissileArmedTheFirstOnBoardIsArmedAndLaunchedAtOnce) {
    const auto ship = shipAt(0, 0, "TR-1");
    const auto enemy = shipAt(500, 0, "TR-2");
    ship->target = enemy;
    const auto first = testWeapon(1), second = testWeapon(1), third = testWeapon(1);
    for (const auto& m : {first, second, third}) ship->missilesOnBoard.add(m);
    // Null does not mean that nothing flew. With none armed, the call launches the first missile
    // on board but returns null, so the shot has to be looked for in bulletList.
    EXPECT_EQ(ship->fireMissile(), nullptr);
    ASSERT_EQ(bulletList.size(), 1u);
    EXPECT_EQ(bulletList.first()->weapon, first);
    EXPECT_EQ(bulletList.first()->target, enemy);
    EXPECT_EQ(ship->missilesOnBoard.size(), 2u);
    EXPECT_EQ(ship->missilesOnBoard.first(), second);
    EXPECT_EQ(ship->armedMissile, nullptr);

    ship->armedMissile = second;
    const auto launched = ship->fireMissile();
    EXPECT_EQ(launched, bulletList.last());
    EXPECT_EQ(ship->missilesOnBoard.size(), 1u);

    // The player's auto reloader arms the next missile at once.
    const auto player = makePlayer();
    player->upgrades.push_back("M2 AUTO MISSILE RELOADER");
    player->missilesOnBoard.add(first);
    player->missilesOnBoard.add(third);
    // An armed missile stays in missilesOnBoard until launched. Firing the first therefore leaves
    // the third for the reloader to arm, and firing that one leaves nothing to arm.
    player->armedMissile = first;
    ASSERT_NE(player->fireMissile(), nullptr);
    EXPECT_EQ(player->record.missilesFired, 1);
    EXPECT_EQ(player->armedMissile, third);
    player->fireMissile();
    EXPECT_EQ(player->armedMissile, nullptr);
    EXPECT_EQ(player->fireMissile(), nullptr) << "no missile on board";
}

TEST_F(ShipCombat, SwitchingWeaponsTakesOnlyASlotTheShipHas) {
    const auto ship = shipAt(0, 0, "TR-1");
    const auto gun = testWeapon(0), other = testWeapon(0);
    // The slot's ticker becomes both the reload length and the running countdown, so a weapon just
    // switched to must wait a full reload before it fires.
    other->ticker = 11;
    ship->weaponSlots.add(gun);
    ship->weaponSlots.add(other);
    ship->switchToWeapon(1);
    EXPECT_EQ(ship->currentWeapon, other);
    EXPECT_EQ(ship->weaponSpeed, 11);
    EXPECT_EQ(ship->weaponticker, 11);
    EXPECT_EQ(ship->currentWeaponIndex, 1);
    // With two slots, 2 is one past the last and -1 is before the first; both are refused and
    // leave weapon and index as they were.
    for (int32_t outside : {2, -1}) {
        ship->switchToWeapon(outside);
        EXPECT_EQ(ship->currentWeapon, other) << outside;
        EXPECT_EQ(ship->currentWeaponIndex, 1) << outside;
    }
}

TEST_F(ShipCombat, AnNpcsEcmEndsOnlyMissilesWithinItsReach) {
    testing::HeardSounds sounds;
    makePlayer()->x = 100000;
    const auto ship = shipAt(0, 0, "TR-1");
    ship->skill_level = 2;  // reach 220
    // 219 and 221 lie on either side of the reach of 220. The gun shot at 10 is well inside it and
    // survives because it is not a missile.
    const auto nearMissile = bulletAt(testWeapon(1), 219, 0, nullptr);
    const auto farMissile = bulletAt(testWeapon(1), 221, 0, nullptr);
    const auto nearGun = bulletAt(testWeapon(0), 10, 0, nullptr);
    // In the drive the call must do nothing at all, so the same bullets can serve for the real
    // burst afterwards.
    ship->warp = 1;
    ship->fire_AI_ECM();
    EXPECT_GT(nearMissile->Life, 0) << "no ECM in the split drive";
    EXPECT_TRUE(particleList.empty());
    EXPECT_EQ(sounds.playing(), 0u);
    ship->warp = 0;
    ship->fire_AI_ECM();
    EXPECT_EQ(nearMissile->Life, -1);
    EXPECT_GT(farMissile->Life, 0);
    EXPECT_GT(nearGun->Life, 0);
    const auto bursts = particlesOf(ParticleKind::ecmExplosion);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->lifeTime, 220);
    // The ended missile leaves a small glow.
    const auto glows = particlesOf(ParticleKind::bigglow_explosion);
    ASSERT_EQ(glows.size(), 1u);
    EXPECT_FLOAT_EQ(glows[0]->x, 219);
    // The size is drawn from a range and scaled by 0.7, so it lies between 0.049 and 0.14.
    EXPECT_GE(glows[0]->size, 0.07f * 0.7f);
    EXPECT_LE(glows[0]->size, 0.2f * 0.7f);
    EXPECT_GT(sounds.playing(), 0u);
}

TEST_F(ShipCombat, MissilesAroundComparesScreenPositions) {
    const auto ship = shipAt(0, 0, "TR-1");
    // Ships are compared by dx and dy, bullets by drawx and drawy. The missile at (140, 100) is 40
    // from the ship at (100, 100), and the limit is strict: a radius of 41 counts it, 40 does not.
    ship->dx = 100;
    ship->dy = 100;
    const auto gunShot = bulletAt(testWeapon(0), 0, 0, nullptr);
    gunShot->drawx = gunShot->drawy = 100;
    EXPECT_EQ(ship->missilesAround(50), 0) << "guns are not missiles";
    const auto missile = bulletAt(testWeapon(1), 0, 0, nullptr);
    missile->drawx = 140;
    missile->drawy = 100;
    EXPECT_EQ(ship->missilesAround(41), 1);
    EXPECT_EQ(ship->missilesAround(40), 0);
    // The player's ship is always at the centre of the 800 x 600 screen.
    const auto player = makePlayer();
    // The player is taken to be at (400, 300), so this missile is 10 away and inside a radius of
    // 11.
    missile->drawx = 400;
    missile->drawy = 310;
    EXPECT_EQ(player->missilesAround(11), 1);

    // Missiles fired after a look are seen by the next; ended ones are gone once the bullets' pass drops them.
    const auto second = bulletAt(testWeapon(1), 0, 0, nullptr);
    second->drawx = second->drawy = 100;
    EXPECT_EQ(ship->missilesAround(1), 1);
    missile->Life = 0;
    second->Life = 0;
    updateAllBullets();
    // A radius of 1000 goes beyond the 500 from the centre of the screen to its corners, so 0
    // means that no missile is left, not that one is out of reach.
    EXPECT_EQ(ship->missilesAround(1000), 0);
    EXPECT_EQ(player->missilesAround(1000), 0);
    bulletAt(testWeapon(1), 0, 0, nullptr)->drawx = 100;
    EXPECT_EQ(player->missilesAround(1000), 1);
    clearAllBullets();
    EXPECT_EQ(player->missilesAround(1000), 0);
}

TEST_F(ShipCombat, CountsThePiratesFightingTheShip) {
    const auto ship = shipAt(0, 0, "TR-1");
    for (const char* name : {"PR-1", "PR-2", "PR-3"}) shipAt<pirate>(0, 0, name);
    // The first and third pirates aim at the ship, the second does not, and TR-2 is left out for
    // its class, which makes 2.
    shipsOfClass<pirate>(currentShips)[0]->combatTarget = ship;
    shipsOfClass<pirate>(currentShips)[2]->combatTarget = ship;
    shipAt(0, 0, "TR-2")->combatTarget = ship;  // not a pirate
    EXPECT_EQ(ship->countPiratesTargettingMe(), 2);
}

}  // namespace
}  // namespace game
