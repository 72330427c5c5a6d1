// Test support for the effects of space: the recording screen at 800 x 600 with the camera at the galaxy origin
// and zoom 1, blank pictures for every effect image (so that tests can tell which one was drawn), empty effect
// lists, and a ship standing in for the player that records the damage it takes.
#pragma once

#include <memory>
#include <vector>

#include "game/frontend/hud.h"
#include "game/base/resources.h"
#include "game/base/settings.h"
#include "game/ships/player_ship.h"
#include "game/universe/explosions.h"
#include "game/universe/particles.h"
#include "game/universe/universe.h"
#include "platform/random.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/galaxy_fixture.h"

namespace game::testing {

// The player's ship as far as the effects need it, keeping the hits it takes.
class PlayerStandIn : public playerControlled {
public:
    using playerControlled::playerControlled;
    int32_t damage(const Shooter&, float amount, int32_t, int32_t) override {
        hits.push_back(amount);
        return 0;
    }
    std::vector<float> hits;
};

class EffectsTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        resetWorld();
        clearEffects();
        settingsInts.fill(0);
        zoom = 1;
        globalX = globalY = 0;
        for (auto& image : blobImages) image = platform::createImage(64, 64);
        smokeImage = platform::createImage(256, 256);
        warpImage = platform::createImage(32, 32, 64);
        explosionImages[0] = platform::createImage(50, 50, 9);
        for (std::size_t i = 1; i <= 7; ++i) universe->sunFlares[i] = platform::createImage(128, 128);
        for (std::size_t i = 1; i <= 9; ++i) universe->dust[i] = platform::createImage(256, 256);
        secondaryHud = std::make_shared<hud>();
        platform::seedRandom(5);
    }
    void TearDown() override {
        clearEffects();
        blobImages = {};
        smokeImage.reset();
        warpImage.reset();
        explosionImages[0].reset();
        secondaryHud.reset();
        universe.reset();
        DrawingTest::TearDown();
    }

    static void clearEffects() {
        particleList.clear();
        explosionList.clear();
        hyperSpaceGateList.clear();
        yourShip.reset();
        currentShips.clear();
    }

    // A ship standing in for the player at (x, y).
    static std::shared_ptr<PlayerStandIn> placePlayer(double x, double y) {
        auto ship = smallShip::New<PlayerStandIn>();
        ship->x = x;
        ship->y = y;
        yourShip = ship;
        return ship;
    }

    static void clearCalls() { platform::recordingBackend()->clearCalls(); }
};

}  // namespace game::testing
