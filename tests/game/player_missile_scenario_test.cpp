// A scene played through the game's own frame loop with a seeded generator and a fake clock: the player's ship,
// fitted out as a new game fits it (the first ship kind, one homing missile of the authored weapons, no gun), has a
// trader ahead; the player targets it (O), arms the missile (R) and fires it (Enter); the missile homes, hits the
// trader and explodes where it hit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game/ships/world_update.h"
#include "game/ships/weapon_images.h"
#include "tests/game/scenario_fixture.h"

namespace game {
namespace {

class PlayerMissileScenario : public testing::ScenarioTest {
protected:
    // The authored weapons, loaded as start-up loads them (after the loaders have set the mask colour).
    void SetUp() override {
        ScenarioTest::SetUp();
        std::filesystem::copy(std::filesystem::path(std::getenv("GAME_DIR")) / "data/weapons", "data/weapons");
        platform::setMaskColor(255, 0, 255);
        loadAllWeapons("data/weapons");
    }
    void TearDown() override {
        weaponList.clear();
        deleteWeaponImages();
        ScenarioTest::TearDown();
    }
};

TEST_F(PlayerMissileScenario, TheArmedMissileHomesOnTheTargetedTraderHitsAndExplodes) {
    platform::seedRandom(2961);
    const auto here = systemFarFromItsStar();
    auto player = playerInFlight(here);
    player->missilesOnBoard.add(getRandomHomingWeapon());
    ASSERT_FALSE(player->currentWeapon) << "a new game's ship has no gun";
    const auto missileKind = player->missilesOnBoard.first();
    ASSERT_TRUE(missileKind);
    zoom = 0.7;  // the flying zoom: the trader is on the screen

    // A trader 20 degrees off the ship's heading, 500 units away: a missile flying straight would pass it by.
    const auto trader = traderAt(here, 470, 171, 90);
    loadGameWorld();
    frame();
    const float shieldBefore = trader->shield, hullBefore = trader->hull;

    frame({'O'});
    EXPECT_EQ(player->target, trader) << "O targets the nearest trader";
    frame({platform::key::kEnter});
    EXPECT_TRUE(bulletList.empty()) << "nothing is fired before a missile is armed";
    frame({'R'});
    EXPECT_EQ(player->armedMissile, missileKind);
    frame({platform::key::kEnter});
    ASSERT_EQ(bulletList.size(), 1u);
    const auto missile = bulletList.first();
    EXPECT_TRUE(missile->isMissile());
    EXPECT_TRUE(missile->owner.is(player.get()));
    EXPECT_EQ(missile->target, trader);
    EXPECT_TRUE(player->missilesOnBoard.empty());
    EXPECT_EQ(player->record.missilesFired, 1);

    // It flies until it hits; the frame after the hit it explodes where it ended.
    int frames = 0;
    while (player->record.missilesHit == 0 && frames++ < missileKind->life) frame();
    ASSERT_EQ(player->record.missilesHit, 1) << "the missile never hit";
    EXPECT_LE(missile->Life, 0);
    EXPECT_LT(trader->shield + trader->hull, shieldBefore + hullBefore) << "the hit did damage";
    EXPECT_EQ(trader->beingAttackedBy, player);
    EXPECT_TRUE(explosionList.empty());
    frame();
    EXPECT_TRUE(bulletList.empty());
    ASSERT_FALSE(explosionList.empty());
    EXPECT_NEAR(explosionList.first()->x, missile->x, 1);
    EXPECT_NEAR(explosionList.first()->y, missile->y, 1);
    EXPECT_FALSE(particlesOf(ParticleKind::bigglow_explosion).empty()) << "the blast's glow";
}

}  // namespace
}  // namespace game
