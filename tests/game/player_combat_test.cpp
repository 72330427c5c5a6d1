// The player's ship in a fight: the front gun with the tactical officer's bonus, the ECM, hits through collision
// layer 1 with the screen shaking, destruction, and the drawing at the screen centre (banking, nebula tint,
// shield flash, ECM range, split streak).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/app/requests_acted_on.h"
#include "game/base/session.h"
#include "game/base/saved_game_values.h"
#include "game/base/resources.h"
#include "game/base/screen_shake.h"
#include "game/ships/bullets.h"
#include "game/ships/player_ship.h"
#include "game/ships/upgrades.h"
#include "game/universe/nebulae.h"
#include "platform/draw_backend.h"
#include "platform/maths.h"
#include "tests/game/combat_fixture.h"
#include "tests/game/drawing_fixture.h"

namespace game {
namespace {

// Puts one player ship at the galaxy origin and checks what its combat code leaves in global state
// and in the recorded draw calls. Each test starts from flyingPlayer, sets by hand the few fields
// it depends on, then calls a method of the ship or the shared bullet pass. Tests in which bullets
// hit the ship call Draw first, because drawing is what puts the ship into the collision layer.
// Upgrades, bullets and load requests live in globals, so the tests and TearDown empty or reset
// what would otherwise carry over.
class PlayerCombat : public testing::CombatTest {
protected:
    // The player's ship of a kind, undocked and in view at the galaxy origin, under the camera.
    std::shared_ptr<playerControlled> flyingPlayer() {
        const auto player = makePlayer();
        player->makeThisOfShipKind(getShipKindByName("Tarsa Hauler"));
        player->docked = 0;
        player->beenGenerated = 1;
        // Round figures replace whatever the kind brings, so the results can be worked out by
        // hand: a hit of 30 must leave a shield of 70.
        player->shield = player->hull = 100;
        return player;
    }
    // The ECM upgrade of that value, fitted to the player's ship.
    static void fitEcm(playerControlled& player, float value) {
        auto emitter = std::make_shared<upgrade>();
        emitter->name = "ECM PULSE EMITTER";
        emitter->department = "ECM";
        emitter->value = value;
        upgradeList.add(emitter);
        // The ship holds only the upgrade's name, while the value sits in the record in
        // upgradeList, so both strings must stay the same.
        player.upgrades.push_back("ECM PULSE EMITTER");
    }
    void TearDown() override {
        // The list is global, so an emitter left in it would still be there for the next test.
        upgradeList.clear();
        CombatTest::TearDown();
    }
    static std::vector<platform::DrawCall> imageDraws() { return testing::recordedCallsOf(platform::DrawKind::Image); }
};

TEST_F(PlayerCombat, TheFrontGunProfitsFromTheTacticalOfficer) {
    const auto player = flyingPlayer();
    // With the ship at angle 0, a gun point 10 away in direction 90 lies at (0, 10), which is
    // where both bullets must appear.
    player->ShootFromAngle = 90;
    player->shootFromD = 10;
    player->angle = 0;
    player->weaponSpeed = 20;
    player->currentWeapon = testWeapon(0, 2, 4.57f);
    struct Case {
        const char* officer;
        float skill;
        float bulletDamage;
        int32_t reload;
    };
    // Both cases give the same skill of 40, so only the officer's name makes the difference. With
    // an officer the skill adds 40 / 100 = 0.4 to one factor: 4.57 * 4.97 is about 22.71, against
    // 4.57 * 4.57, about 20.88, without one.
    const Case cases[] = {
        {"", 40, 4.57f * 4.57f, 20},              // no officer: the damage squared
        {"ANNA LUND", 40, 4.57f * (4.57f + 0.4f), 18},
    };
    for (const Case& c : cases) {
        clearAllBullets();
        player->crew_tactical = c.officer;
        player->crewBonus[4] = c.skill;
        // The shot of the case before leaves its reload time here, and shootBaby fires nothing
        // until it has run down.
        player->weaponticker = 0;
        player->shootBaby();
        ASSERT_EQ(bulletList.size(), 2u) << c.officer;
        for (const auto& b : bulletList) {
            EXPECT_FLOAT_EQ(b->damage, c.bulletDamage) << c.officer;
            EXPECT_NEAR(b->x, 0, 1e-3);
            EXPECT_NEAR(b->y, 10, 1e-3) << "from the gun point of the kind";
            EXPECT_TRUE(b->owner.is(player.get()));
        }
        EXPECT_EQ(player->weaponticker, c.reload) << c.officer;
    }
    // The record counts calls that fired, not bullets: two cases with two bullets each make 2, not
    // 4.
    EXPECT_EQ(player->record.bulletsFired, 2);
    player->shootBaby();
    EXPECT_EQ(bulletList.size(), 2u) << "nothing while the countdown runs";
    // With the countdown cleared, the missing weapon is the only thing left that can stop the
    // shot.
    player->weaponticker = 0;
    player->currentWeapon.reset();
    player->shootBaby();
    EXPECT_EQ(bulletList.size(), 2u) << "nothing without a weapon";
    EXPECT_EQ(player->record.bulletsFired, 2);
}

TEST_F(PlayerCombat, TheEcmEndsOnlyMissilesWithinTwiceItsValue) {
    const auto player = flyingPlayer();
    fitEcm(*player, 100);
    player->ecmEnergy = 55;
    // An ECM value of 100 reaches 200, so 199 and 201 lie just on either side of the limit. The
    // gun shot at 5 is well inside and survives only because its weapon is not a missile.
    const auto nearMissile = bulletAt(testWeapon(1), 0, 199, nullptr);
    const auto farMissile = bulletAt(testWeapon(1), 0, 201, nullptr);
    const auto gunShot = bulletAt(testWeapon(0), 0, 5, nullptr);
    player->warp = 1;
    player->fireECM();
    EXPECT_GT(nearMissile->Life, 0) << "no ECM in the split drive";
    // A refused pulse costs nothing, whereas the one fired below drains the energy to 0.
    EXPECT_FLOAT_EQ(player->ecmEnergy, 55);
    player->warp = 0;
    player->fireECM();
    EXPECT_EQ(nearMissile->Life, -1);
    EXPECT_GT(farMissile->Life, 0);
    EXPECT_GT(gunShot->Life, 0);
    EXPECT_FLOAT_EQ(player->ecmEnergy, 0);
    EXPECT_EQ(particlesOf(ParticleKind::ecmExplosion).size(), 1u);
}

TEST_F(PlayerCombat, BulletsFindThePlayersShipAndItsHitsShakeTheScreen) {
    const auto player = flyingPlayer();
    // The enemy is needed only as the owner of the second bullet, and at 5000 it stands well clear
    // of the player's ship.
    const auto enemy = shipAt(5000, 0, "PR-1");
    // The bullet pass finds the ship through the collision layer, so the ship has to be drawn
    // before the pass.
    player->Draw(0, 0);
    const auto own = bulletAt(testWeapon(0, 1, 30), 0, 0, player);
    const auto enemyShot = bulletAt(testWeapon(0, 1, 30), 0, 0, enemy);
    updateAllBullets();
    EXPECT_GT(own->Life, 0) << "never hit by its own bullets";
    EXPECT_LE(enemyShot->Life, 0);
    // Both bullets sit on the ship with a damage of 30, so 70 means that one counted; 40 would
    // mean that the ship's own had hit as well.
    EXPECT_FLOAT_EQ(player->shield, 70);
    EXPECT_EQ(screenShake.duration, 250);
    EXPECT_GE(screenShake.amplitudeX, 1);
    EXPECT_LE(screenShake.amplitudeX, 5);
    EXPECT_GE(screenShake.amplitudeY, 1);
    EXPECT_LE(screenShake.amplitudeY, 5);
}

// A bullet that destroys the player's ship: the ship explodes and the death screen runs within the bullet pass,
// so before the rest of the frame (the missions among it). The wreck stays in the world until the save chosen
// there loads, and a further blow opens no second death screen.
TEST_F(PlayerCombat, ABulletThatDestroysThePlayersShipRunsTheDeathScreenWithinTheBulletPass) {
    answerSceneRequests();
    const auto player = flyingPlayer();
    // With the shield already down, the bullet's 50 meets a hull of only 10.
    player->shield = 0;
    player->hull = 10;
    const auto enemy = shipAt(5000, 0, "PR-1");
    player->Draw(0, 0);
    bulletAt(testWeapon(0, 1, 50), 0, 0, enemy);
    pendingLoadFile = "save/any.2961";  // the death screen ends after its first frame, as when a save is chosen
    // Cleared first, so that the 1 found after the pass can only have been set during it.
    loadWithoutAsking = 0;
    updateAllBullets();
    EXPECT_EQ(loadWithoutAsking, 1) << "the death screen ran before the pass returned";
    const auto texts = testing::recordedCallsOf(platform::DrawKind::Text);
    EXPECT_TRUE(
        std::any_of(texts.begin(), texts.end(), [](const auto& c) { return c.text == "OH DEAR, YOU DIED..."; }));
    EXPECT_TRUE(currentShips.contains(player)) << "the player's ship is not cleared away";
    EXPECT_GE(explosionList.size(), 3u) << "its explosion";

    loadWithoutAsking = 0;
    player->damage(nullptr, 50, 0, 0);
    EXPECT_EQ(loadWithoutAsking, 0) << "no second death screen";
    // This global would otherwise still ask for a load in the tests that follow.
    pendingLoadFile.clear();
}

TEST_F(PlayerCombat, TheShipIsDrawnAtTheCentreBankingAsItTurnsAndLevelInTheSplitDrive) {
    const auto player = flyingPlayer();
    player->x = 12345;  // drawn at the centre wherever it is
    player->angle = 10;
    player->amount_turned = 10;
    int frame = 0;
    for (int i = 0; i < 15; ++i) {
        // Earlier frames are dropped, so that draws[0] is the ship as drawn in this pass of the
        // loop.
        platform::recordingBackend()->clearCalls();
        player->angle += 3;
        player->Draw(0, 0);
        const auto draws = imageDraws();
        ASSERT_FALSE(draws.empty());
        EXPECT_FLOAT_EQ(draws[0].x, 400);
        EXPECT_FLOAT_EQ(draws[0].y, 300);
        frame = draws[0].frame;
    }
    EXPECT_EQ(frame, 4) << "turning steadily banks the ship fully";
    // The image of a test weapon serves as the probe. Fifteen draws still give one hit at the
    // screen centre, so redrawing does not pile up entries.
    EXPECT_EQ(platform::collideQuery(testWeapon(0)->image, 400, 300, 0, kShipCollisionLayer).size(), 1u);

    platform::recordingBackend()->clearCalls();
    // The streak is drawn with this global image, so the test supplies one for this single Draw
    // and releases it afterwards.
    particleJpgImage = platform::createImage(64, 64);
    player->warp = 1;
    player->angle += 3;
    player->Draw(0, 0);
    particleJpgImage.reset();
    const auto draws = imageDraws();
    // Frame 2 is the level one. The ship has just turned by another 3, so it is the split drive
    // that levels it.
    EXPECT_EQ(draws[0].frame, 2);
    // The split streak: the stretched glow, additive and faint.
    const platform::DrawCall& streak = draws.back();
    EXPECT_EQ(streak.state.blend, platform::kLightBlend);
    EXPECT_FLOAT_EQ(streak.state.alpha, 0.23f);
    EXPECT_FLOAT_EQ(streak.state.scaleX, 60);
    EXPECT_FLOAT_EQ(streak.state.scaleY, 27);
}

TEST_F(PlayerCombat, ANebulaTintsTheShipAndAHitFlashesItsShield) {
    const auto player = flyingPlayer();
    playerInNebula = 1;
    player->showShieldAmount = 0.5f;
    player->shieldColour_red = 11;
    player->Draw(0, 0);
    auto draws = imageDraws();
    // The ship comes first and the shield flash over it, which is why the checks below go by
    // index.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].state.red, 109);
    EXPECT_EQ(draws[0].state.green, 54);
    EXPECT_EQ(draws[1].state.blend, platform::kLightBlend);
    EXPECT_EQ(draws[1].state.red, 11);
    EXPECT_FLOAT_EQ(draws[1].state.alpha, 0.475f);
    EXPECT_FLOAT_EQ(draws[1].state.scaleX, draws[0].state.scaleX * 1.2f);
    // One Draw lowers the flash from 0.5 to 0.475, and the alpha above shows that it is drawn with
    // the lowered value.
    EXPECT_FLOAT_EQ(player->showShieldAmount, 0.475f);

    playerInNebula = 0;
    platform::recordingBackend()->clearCalls();
    player->Draw(0, 0);
    EXPECT_EQ(imageDraws()[0].state.red, 255);
}

TEST_F(PlayerCombat, TheEcmRangeShowsRedWhileMissilesAreNear) {
    const auto player = flyingPlayer();
    fitEcm(*player, 120.8f);
    player->Draw(0, 0);
    auto lines = testing::recordedCallsOf(platform::DrawKind::Line);
    ASSERT_FALSE(lines.empty());
    EXPECT_FLOAT_EQ(lines[0].state.alpha, 0.02f);
    // The radius loses its fraction: a value of 120.8 gives a circle 120 from the screen centre.
    EXPECT_NEAR(std::hypot(lines[0].x - 400, lines[0].y - 300), 120, 1e-3);

    platform::recordingBackend()->clearCalls();
    // Set by hand, as there is no missile in this test; Draw goes by the flag alone.
    player->missilesAroundYou = 1;
    player->Draw(0, 0);
    lines = testing::recordedCallsOf(platform::DrawKind::Line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].state.red, 255);
    EXPECT_EQ(lines[0].state.green, 0);
    EXPECT_FLOAT_EQ(lines[0].state.alpha, 1);
}

}  // namespace
}  // namespace game
