// Bullets in flight: hits through collision layer 1 on every overlapping ship but the shooter, the end of a
// bullet's life (guns silently, missiles with an explosion), homing, station guns and the streak drawn.
#include "game/ships/bullets.h"

#include <gtest/gtest.h>

#include "game/base/diagnostics.h"
#include "game/base/geometry.h"
#include "game/ships/cleaners.h"
#include "game/ships/pirate.h"
#include "platform/collision.h"
#include "platform/draw_backend.h"
#include "platform/maths.h"
#include "tests/game/combat_fixture.h"

namespace game {
namespace {

class Bullet : public testing::CombatTest {
protected:
    // Every ship of the player's system draws itself, as the frame does before the bullets fly.
    static void drawShips() {
        for (const auto& ship : currentShips) ship->Draw(0, 0);
    }
};

TEST_F(Bullet, OneBulletOverlappingSeveralShipsHitsEachButItsShooter) {
    const auto shooter = shipAt(0, 0, "TR-1");
    const auto first = shipAt(2, 0, "TR-2");
    const auto second = shipAt(-2, 3, "TR-3");
    const auto farAway = shipAt(5000, 0, "TR-4");
    drawShips();
    const auto shot = bulletAt(testWeapon(0, 1, 10), 0, 0, shooter);
    shot->vx = 3;

    updateAllBullets();
    for (const auto& hit : {first, second}) {
        EXPECT_FLOAT_EQ(hit->shield, 90) << hit->name;
        EXPECT_EQ(hit->beingAttackedBy, shooter) << hit->name;
    }
    EXPECT_FLOAT_EQ(shooter->shield, 100);
    EXPECT_FLOAT_EQ(farAway->shield, 100);
    // Spent by the hit, the bullet still moves this frame and goes in the next.
    EXPECT_LE(shot->Life, 0);
    EXPECT_FLOAT_EQ(shot->x, 3);
    ASSERT_TRUE(bulletList.contains(shot));
    updateAllBullets();
    EXPECT_FALSE(bulletList.contains(shot));
    EXPECT_FLOAT_EQ(first->shield, 90) << "an ended bullet hits nothing more";
}

// The ships a hit may reach are those listed now: one that joined since the last hit is found, and one that left
// the list after drawing itself is not hit.
TEST_F(Bullet, HitsReachTheShipsListedNowAfterTheListChanges) {
    const auto shooter = shipAt(-9000, 0, "TR-1");
    const auto first = shipAt(0, 0, "TR-2");
    drawShips();
    bulletAt(testWeapon(0, 1, 10), 0, 0, shooter);
    updateAllBullets();
    EXPECT_FLOAT_EQ(first->shield, 90);

    platform::collisionLayers().clear();
    const auto joined = shipAt(0, 0, "TR-3");
    drawShips();
    currentShips.remove(first);
    bulletAt(testWeapon(0, 1, 10), 0, 0, shooter);
    updateAllBullets();
    EXPECT_FLOAT_EQ(joined->shield, 90);
    EXPECT_FLOAT_EQ(first->shield, 90) << "drawn, but no longer listed";
    platform::collisionLayers().clear();
}

TEST_F(Bullet, HitsCountForThePlayerAndReachAPirateShooter) {
    const auto target = shipAt(0, 0, "TR-1");
    drawShips();
    const auto player = makePlayer();
    bulletAt(testWeapon(0), 0, 0, player);
    bulletAt(testWeapon(0), 0, 0, player);
    bulletAt(testWeapon(1), 0, 0, player);
    const auto raider = shipAt<pirate>(9000, 0, "PR-1");
    raider->lastHitSomething = 7;
    bulletAt(testWeapon(0), 0, 0, raider);
    updateAllBullets();
    EXPECT_EQ(player->record.bulletsHit, 2);
    EXPECT_EQ(player->record.missilesHit, 1);
    EXPECT_EQ(raider->lastHitSomething, 0);
    EXPECT_FLOAT_EQ(target->shield, 60);
}

TEST_F(Bullet, ACleanerScoutsBouncyShieldDeflectsBulletsInSparks) {
    const auto shooter = shipAt(-9000, 0, "TR-1");
    const auto scout = shipAt<cleanerScout>(0, 0, "CS-1");
    drawShips();
    const auto deflected = bulletAt(testWeapon(0, 1, 10), 0, 0, shooter);
    updateAllBullets();
    EXPECT_LE(deflected->Life, 0);
    EXPECT_FLOAT_EQ(scout->shield, 100);
    EXPECT_EQ(scout->beingAttackedBy, nullptr);
    const auto sparks = particlesOf(ParticleKind::TSparky).size();
    EXPECT_GE(sparks, 2u);
    EXPECT_LE(sparks, 8u);

    // Without its bouncy shield a scout is hit like any ship.
    scout->bouncyShields = 0;
    platform::collisionLayers().clear();
    drawShips();
    bulletAt(testWeapon(0, 1, 10), 0, 0, shooter);
    updateAllBullets();
    EXPECT_FLOAT_EQ(scout->shield, 90);
}

TEST_F(Bullet, GunBulletsAgeOutSilentlyAndMissilesExplode) {
    testing::HeardSounds sounds;
    makePlayer()->x = 100000;  // out of reach of the blast's push
    const auto shooter = shipAt(-9000, 0, "TR-1");
    const auto gunShot = bulletAt(testWeapon(0, 1, 10, 3), 0, 0, shooter);
    const auto missile = bulletAt(testWeapon(1, 1, 10, 3), 100, 0, shooter);
    gunShot->vx = missile->vx = 2;
    for (int frame = 0; frame < 3; ++frame) updateAllBullets();
    EXPECT_EQ(gunShot->Life, 0);
    EXPECT_FLOAT_EQ(gunShot->x, 6) << "moved on every frame of its life";
    EXPECT_EQ(bulletList.size(), 2u) << "a bullet whose life ran out goes in the next pass";
    EXPECT_TRUE(explosionList.empty());
    EXPECT_EQ(sounds.playing(), 0u);

    updateAllBullets();
    EXPECT_TRUE(bulletList.empty());
    EXPECT_FLOAT_EQ(gunShot->x, 6);
    // Only the missile explodes, where it ended: its explosion, and the large glow's own.
    ASSERT_FALSE(explosionList.empty());
    EXPECT_FLOAT_EQ(explosionList.first()->x, 106);
    const auto glows = particlesOf(ParticleKind::bigglow_explosion);
    ASSERT_EQ(glows.size(), 1u);
    EXPECT_NEAR(glows[0]->x, 106, 2);
    EXPECT_GE(glows[0]->size, 0.07f * 6);
    EXPECT_LE(glows[0]->size, 0.2f * 8);
    EXPECT_GT(sounds.playing(), 0u);
}

TEST_F(Bullet, MissilesTurnTowardTheirTargetAtTheirTurnRate) {
    const auto target = shipAt(0, 500, "TR-1");  // straight down the screen: heading 90
    const auto missile = bulletAt(testWeapon(1), 0, 0, nullptr);
    missile->Angle = 60;
    missile->target = target;
    const auto gunShot = bulletAt(testWeapon(0), 0, 0, nullptr);
    gunShot->Angle = 60;
    gunShot->vx = 1;
    updateAllBullets();
    EXPECT_FLOAT_EQ(missile->Angle, 65);
    EXPECT_NEAR(missile->vx, platform::cosDeg(65) * 12, 1e-4);
    EXPECT_NEAR(missile->vy, platform::sinDeg(65) * 12, 1e-4);
    EXPECT_FLOAT_EQ(gunShot->Angle, 60);
    EXPECT_FLOAT_EQ(gunShot->vx, 1);

    // The short way round, across 0: from 350 toward 10 the heading grows.
    target->x = 500;
    target->y = 90;  // almost straight right of the missile: heading about 10
    missile->x = missile->y = 0;
    missile->Angle = 350;
    updateAllBullets();
    EXPECT_FLOAT_EQ(wrapAngle(missile->Angle), -5);
}

// A missile holds its target: a ship that leaves space on the missile's way is still followed, to where it
// ended, until the missile's own life is over.
TEST_F(Bullet, AMissileFollowsATargetThatLeftSpaceUntilItsOwnEnd) {
    std::weak_ptr<smallShip> gone;
    auto missile = bulletAt(testWeapon(1), 0, 0, nullptr);
    missile->Angle = 60;
    {
        const auto target = shipAt(0, 500, "TR-1");  // straight down the screen: heading 90
        missile->target = target;
        gone = target;
        currentShips.remove(target);
    }
    ASSERT_FALSE(gone.expired());
    updateAllBullets();
    EXPECT_FLOAT_EQ(missile->Angle, 65) << "it still turns toward the ship";
    missile->Life = 0;
    updateAllBullets();
    EXPECT_FALSE(bulletList.contains(missile)) << "its life is over";
    missile.reset();
    EXPECT_TRUE(gone.expired()) << "the ended missile lets the ship go";
}

TEST_F(Bullet, StationGunsEndBulletsWithinNineteenUnitsButNotTheirOwn) {
    auto gun = std::make_shared<sentryGun>();
    gun->x = 100;
    sentryList.add(gun);
    const auto shooter = shipAt(-9000, 0, "TR-1");
    const auto near = bulletAt(testWeapon(0), 100 - 19.9f, 0, shooter);
    const auto far = bulletAt(testWeapon(0), 100 - 20, 0, shooter);
    const auto own = bulletAt(testWeapon(0), 100, 0, gun);
    updateAllBullets();
    EXPECT_EQ(near->Life, -1);
    EXPECT_GT(far->Life, 0);
    EXPECT_GT(own->Life, 0);
}

TEST_F(Bullet, AStreakInTheWeaponsColourAndItsGlowAreDrawnAdditively) {
    hudImages[6] = platform::createImage(8, 8, 1, 0);
    const auto w = testWeapon(0);
    w->trail = 1;
    const auto shot = bulletAt(w, 10, 20, nullptr);
    shot->Angle = 0;
    platform::setBlend(platform::kShadeBlend);
    platform::recordingBackend()->clearCalls();
    updateAllBullets();
    hudImages[6].reset();

    const auto& calls = platform::recordingBackend()->calls();
    ASSERT_EQ(calls.size(), 3u);
    const platform::DrawCall& streak = calls[0];
    EXPECT_EQ(streak.kind, platform::DrawKind::Line);
    EXPECT_EQ(streak.state.blend, platform::kLightBlend);
    EXPECT_EQ(streak.state.red, 10);
    EXPECT_EQ(streak.state.blue, 30);
    // Screen point (410, 320), five pixels either way along the heading.
    EXPECT_FLOAT_EQ(streak.x, 405);
    EXPECT_FLOAT_EQ(streak.x2, 415);
    EXPECT_FLOAT_EQ(streak.y, 320);
    for (std::size_t i : {1u, 2u}) {  // the glow at the tail, twice with a trail
        EXPECT_EQ(calls[i].kind, platform::DrawKind::Image);
        EXPECT_FLOAT_EQ(calls[i].state.alpha, 0.5f);
    }
    EXPECT_EQ(platform::currentDrawState().blend, platform::kShadeBlend) << "the pass restores the blend mode";
    EXPECT_EQ(shot->drawx, 410);
}

TEST_F(Bullet, TimeToAPointFollowsTheSpeedAndTheMeasuredFrameRate) {
    fpsCounter.result = 64;
    const auto shot = bulletAt(testWeapon(0), 0, 0, nullptr);
    shot->vx = 16;
    EXPECT_EQ(shot->predictTimeTo(0, 100), 400);  // 100 units at 16 a frame, 64 frames a second
}

}  // namespace
}  // namespace game
