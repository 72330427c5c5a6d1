// Asteroid fields: a belt shows pool asteroids while the player is near it in its system and hides them when the
// player leaves, special asteroids join every field, the rocks turn and draw into the bullets' collision layer, and
// a bullet that meets one explodes on it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/ships/bullets.h"
#include "game/base/geometry.h"
#include "game/base/goods_table.h"
#include "game/base/story_state.h"
#include "game/ships/player_ship.h"
#include "game/ships/asteroid_fields.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/draw_backend.h"
#include "platform/recording_backend.h"
#include "tests/game/combat_fixture.h"
#include "tests/game/drawing_fixture.h"

namespace game {
namespace {

class Asteroids : public testing::CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        asteroidPool.clear();
        asteroidPosition::clearSpecialAsteroids();
        asteroidParticleImages[0] = opaqueStrip(21);
        asteroidParticleImages[1] = opaqueStrip(31);
        here_ = std::make_shared<system>();
        here_->name = "testa";
        here_->r = 255;
        here_->g = 0;
        here_->b = 102;
        universe->systems.add(here_);
        createAsteroidPool(50);
        makePlayer()->sys = here_;
    }
    void TearDown() override {
        asteroidPool.clear();
        asteroidPosition::clearSpecialAsteroids();
        missionAddRoids.clear();
        asteroidParticleImages = {};
        zoom = 1;
        CombatTest::TearDown();
    }

    // A strip of opaque 16 x 16 frames, mid-handled, so that a drawn rock can be hit.
    static platform::ImagePtr opaqueStrip(int frames) {
        auto strip = platform::createImage(16, 16, frames, 0);
        for (int f = 0; f < frames; ++f)
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) strip->framePixels(f).writePixel(x, y, platform::makePixel(200, 200, 200));
        strip->midHandle();
        return strip;
    }
    // A belt of `count` rocks in a ring of radius 1000 about (atX, 0).
    static std::shared_ptr<asteroidPosition> beltAt(int32_t atX, int32_t count = 150) {
        asteroidPosition::Create(atX, 0, 1000, count, 1);
        return asteroidBelts[asteroidBelts.size() - 1];
    }
    static int visibleCount() {
        int n = 0;
        for (const auto& rock : asteroidPool) n += rock->visible;
        return n;
    }

    std::shared_ptr<system> here_;
};

TEST_F(Asteroids, ThePoolIsHiddenAndOrderedByDepth) {
    ASSERT_EQ(asteroidPool.size(), 50u);
    EXPECT_EQ(visibleCount(), 0);
    for (std::size_t i = 1; i < asteroidPool.size(); ++i) EXPECT_LE(asteroidPool[i - 1]->z, asteroidPool[i]->z);
    for (const auto& rock : asteroidPool) {
        EXPECT_GE(rock->size, 0.1f);
        EXPECT_LT(rock->size, 0.78f);
        EXPECT_TRUE(rock->maxFrame == 21 || rock->maxFrame == 31);
    }
}

TEST_F(Asteroids, ABeltShowsItsFieldNearThePlayerAndHidesItFarAway) {
    const auto belt = beltAt(0);
    yourShip->x = 3300;  // within 3.4 radii
    updateAndDrawAsteroids();
    EXPECT_EQ(belt->beenGenerated, 1);
    EXPECT_EQ(visibleCount(), 49) << "a field above 49 rocks uses entries 1 to 49";
    EXPECT_EQ(asteroidPool[0]->visible, 0);
    for (std::size_t i = 1; i < asteroidPool.size(); ++i) {
        const TAsteroid& rock = *asteroidPool[i];
        const double d = getDistance(0, 0, rock.x, rock.y);
        EXPECT_LE(d, 1000.5);
        EXPECT_FLOAT_EQ(rock.r, 255);
        EXPECT_FLOAT_EQ(rock.g, 155);
        EXPECT_FLOAT_EQ(rock.b, 195);
        EXPECT_GE(rock.mass, 2);
        EXPECT_LE(rock.mass, 52);
    }

    asteroidPool[5]->beenHit = 3;
    yourShip->x = 3400;  // 3.4 radii away: hidden again
    updateAndDrawAsteroids();
    EXPECT_EQ(belt->beenGenerated, 0);
    EXPECT_EQ(visibleCount(), 0);
    EXPECT_EQ(asteroidPool[5]->beenHit, 0);
}

TEST_F(Asteroids, ABeltOfAnotherSystemIsLeftAlone) {
    auto elsewhere = std::make_shared<system>();
    elsewhere->x = 9000000;
    universe->systems.add(elsewhere);
    const auto belt = beltAt(8000000);
    ASSERT_EQ(belt->closestSystem.lock(), elsewhere);
    yourShip->x = 8000000;
    updateAndDrawAsteroids();
    EXPECT_EQ(belt->beenGenerated, 0);
    EXPECT_EQ(visibleCount(), 0);
}

TEST_F(Asteroids, SpecialAsteroidsJoinEveryFieldAndAreRemovedByPlaceAndGood) {
    const auto first = beltAt(0, 10);
    first->makeSpecialAsteroidHere(40, 50, 7, 0, 1, 0.5f);
    first->makeSpecialAsteroidHere(40, 50, 7, 0, 0, 0.4f);
    first->makeSpecialAsteroidHere(-40, 60, 9, 0, 0, 0.4f);
    first->removeSpecialAsteroidHere(40, 50, 7);  // the first match only
    first->removeSpecialAsteroidHere(1, 2, 3);    // none matches
    ASSERT_EQ(specialAsteroidList->size(), 2u);
    EXPECT_FLOAT_EQ((*specialAsteroidList)[0]->p1, 0.4f);

    const auto second = beltAt(2000, 10);  // made elsewhere, shown in this field too
    second->generateAsteroidField(playerView());
    int specials = 0;
    for (const auto& rock : asteroidPool) {
        if (rock->visible == 0) continue;
        const bool atSpecial = (rock->x == 40 && rock->y == 50) || (rock->x == -40 && rock->y == 60);
        if (!atSpecial) continue;
        ++specials;
        EXPECT_TRUE(rock->oreIndex == 7 || rock->oreIndex == 9);
        EXPECT_LE(rock->mass, 9);
    }
    EXPECT_GE(specials, 1);  // two picks among ten entries may meet on one rock

    // Shown and near, the belt draws every special asteroid each frame in its system's light.
    yourShip->x = 2000;
    updateAndDrawAsteroids();  // generates
    platform::recordingBackend()->clearCalls();
    updateAndDrawAsteroids();
    const auto draws = testing::recordedDrawsOf(asteroidParticleImages[0]);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.front().state.red, 250);
    EXPECT_EQ(draws.front().state.green, 200);

    asteroidPosition::clearSpecialAsteroids();
    EXPECT_EQ(specialAsteroidList, nullptr);
}

TEST_F(Asteroids, ASpecialAsteroidTakesAFieldEntryAndIsHiddenWithTheField) {
    const auto belt = beltAt(0, 1);  // a one-rock field: its only entry is 1
    belt->makeSpecialAsteroidHere(40, 50, 7, 0, 0, 0.4f);
    yourShip->x = 3300;
    updateAndDrawAsteroids();
    EXPECT_EQ(asteroidPool[0]->visible, 0);
    EXPECT_EQ(asteroidPool[1]->oreIndex, 7);
    yourShip->x = 3400;
    updateAndDrawAsteroids();
    EXPECT_EQ(visibleCount(), 0);
}

// A field of 50 rocks, as systems make them, uses pool entries 1 to 49: every showing puts the special asteroid
// and the story item on one of those, never past the pool and never on entry 0, which hiding would leave shown.
TEST_F(Asteroids, EveryShowingOfAFullFieldPlacesItsSpecialAsteroidAndStoryItem) {
    const auto belt = beltAt(0, 50);
    const auto showAndHide = [](int32_t atX, int32_t atY) {
        for (int showing = 0; showing < 200; ++showing) {
            yourShip->x = 3300;
            updateAndDrawAsteroids();
            int placed = 0;
            for (const auto& rock : asteroidPool) placed += rock->visible != 0 && rock->x == atX && rock->y == atY;
            EXPECT_EQ(placed, 1) << atX << " showing " << showing;
            EXPECT_EQ(asteroidPool[0]->visible, 0) << atX << " showing " << showing;
            yourShip->x = 3400;
            updateAndDrawAsteroids();
            ASSERT_EQ(visibleCount(), 0) << atX << " showing " << showing;
        }
    };
    belt->makeSpecialAsteroidHere(40, 50, 7, 0, 0, 0.4f);
    showAndHide(40, 50);
    asteroidPosition::clearSpecialAsteroids();
    missionAddRoids.push_back({-30, 20, "Gold", 3});
    showAndHide(-30, 20);
}

TEST_F(Asteroids, AShownRockTurnsWrapsItsFrameAndWritesTheCollisionLayer) {
    TAsteroid& rock = *asteroidPool[3];
    rock.visible = 1;
    rock.x = rock.y = 0;
    rock.setRoidAnim(0);
    rock.frame = 21;  // past the strip: drawn as frame 0
    rock.rotspeed = 2;
    rock.rotangel = 0;
    rock.Draw(playerView());
    const auto draws = testing::recordedDrawsOf(rock.image);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].frame, 0);
    EXPECT_FLOAT_EQ(draws[0].state.rotation, 2);
    EXPECT_EQ(draws[0].x, 400);
    EXPECT_EQ(platform::collisionLayers().writtenCount(), 1u);

    rock.x = 5000;  // off screen: not drawn, not turned
    rock.Draw(playerView());
    EXPECT_EQ(testing::recordedDrawsOf(rock.image).size(), 1u);
    EXPECT_FLOAT_EQ(rock.rotangel, 2);
}

// A rock follows the zoom, and so does the range scanner's overlay of it.
TEST_F(Asteroids, ARockAndItsScannerOverlayDrawAtItsSizeTimesTheZoom) {
    TAsteroid& rock = *asteroidPool[3];
    rock.visible = 1;
    rock.x = rock.y = 0;
    rock.size = 0.6f;
    rock.oreIndex = 5;
    const int32_t basePrice = goodBasePrice[5];
    goodBasePrice[5] = 100;
    here_->stock_BaseCost[5] = 100;
    universe->sunFlares[1] = platform::createImage(32, 32);
    zoom = 0.5;
    rock.Draw(playerView(), AsteroidScan::TargetAndShade);
    goodBasePrice[5] = basePrice;
    const auto draws = testing::recordedDrawsOf(rock.image);
    EXPECT_EQ(draws.size(), 2u) << "the rock and its overlay";
    for (const auto& draw : draws) EXPECT_FLOAT_EQ(draw.state.scaleX, 0.3f);
    const auto flares = testing::recordedDrawsOf(universe->sunFlares[1]);
    EXPECT_EQ(flares.size(), 1u);
    for (const auto& flare : flares) EXPECT_FLOAT_EQ(flare.state.scaleX, 1.4f * 0.3f);
}

TEST_F(Asteroids, ABulletExplodesOnARockAndCountsItsHits) {
    testing::HeardSounds sounds;
    TAsteroid& rock = *asteroidPool[3];
    rock.visible = 1;
    rock.x = rock.y = 0;
    rock.Draw(playerView());
    const auto shot = bulletAt(testWeapon(0), 0, 0, yourShip);
    updateAllBullets();
    EXPECT_LE(shot->Life, 0);
    EXPECT_EQ(rock.beenHit, 1);
    EXPECT_EQ(explosionList.size(), 1u);
    EXPECT_GE(particlesOf(ParticleKind::TSparky).size(), 2u);
    EXPECT_EQ(yourShip->record.bulletsHit, 0) << "a rock is not a ship hit";
}

// What one bullet overlaps takes it ships first, whatever was drawn first: here the rock drew itself before the
// ship, yet the ship's hit explodes before the rock's.
TEST_F(Asteroids, ABulletOnARockAndAShipHitsTheShipFirst) {
    TAsteroid& rock = *asteroidPool[3];
    rock.visible = 1;
    rock.x = 5;
    rock.y = 0;
    rock.Draw(playerView());
    const auto ship = shipAt(0, 0, "TR-1");
    ship->shield = 0;
    ship->Draw(0, 0);
    const auto shot = bulletAt(testWeapon(0), 0, 0, shipAt(-9000, 0, "TR-2"));
    updateAllBullets();
    EXPECT_FLOAT_EQ(ship->hull, 90);
    EXPECT_EQ(rock.beenHit, 1);
    ASSERT_EQ(explosionList.size(), 2u);
    EXPECT_FLOAT_EQ(explosionList[0]->x, 0) << "the ship's hit";
    EXPECT_FLOAT_EQ(explosionList[1]->x, 5) << "then the rock's";
}

}  // namespace
}  // namespace game
