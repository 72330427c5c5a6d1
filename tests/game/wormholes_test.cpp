// Wormholes in the generated galaxy: start-up makes the four paired holes and the seven comets; flying into a
// hole carries the player's ship to its pair, where the ship flies off and is not taken back at once; a hole more
// than four map cells away is ignored.
#include "game/universe/wormholes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/base/geometry.h"
#include "game/base/resources.h"
#include "game/ships/player_ship.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/recording_backend.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

class Wormholes : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        testing::generateGalaxy();
        lastWormholeTransit = 0;
        createWormholes();
        for (const auto& b : universe->bodies)
            if (auto hole = std::dynamic_pointer_cast<wormHole>(b)) holes_.push_back(hole);
        makePlayer();
    }
    void TearDown() override {
        lastWormholeTransit = 0;
        wormholeImages[0].reset();
        zoom = 1;
        ShipTest::TearDown();
    }
    // The player's ship at (atX, atY), undocked, with its map cell.
    static void shipAt(double atX, double atY) {
        yourShip->positionShip(platform::toInt(atX), platform::toInt(atY), 1);
        yourShip->gridx = worldToMap(atX);
        yourShip->gridy = worldToMap(atY);
    }

    // The hole whose x is `x`; null when there is none.
    std::shared_ptr<wormHole> holeAt(double x) const {
        for (const auto& hole : holes_)
            if (hole->x == x) return hole;
        return nullptr;
    }

    std::vector<std::shared_ptr<wormHole>> holes_;
};

TEST_F(Wormholes, StartUpMakesTwoPairsOfHolesAndSevenComets) {
    ASSERT_EQ(holes_.size(), 4u);
    int comets = 0;
    for (const auto& b : universe->bodies) {
        if (const auto c = std::dynamic_pointer_cast<comet>(b)) {
            ++comets;
            EXPECT_TRUE(c->sys.lock()) << "every comet circles a named system";
        }
    }
    EXPECT_EQ(comets, 7);
    const auto landsOn = [](const wormHole& from, const wormHole& to) {
        return from.destinationX == platform::toInt(to.x) && from.destinationY == platform::toInt(to.y);
    };
    for (const auto& hole : holes_) EXPECT_EQ(hole->sx, 2);
    EXPECT_EQ(holes_[0]->name, "UNKNOWN OBJECT");
    EXPECT_EQ(holes_[0]->communicate(), 0);
    EXPECT_TRUE(landsOn(*holes_[0], *holes_[1]) || landsOn(*holes_[1], *holes_[0]));
}

TEST_F(Wormholes, FlyingIntoAHoleCarriesTheShipToItsPairAndNotStraightBack) {
    const auto there = holeAt(-8986480), back = holeAt(7625335);
    ASSERT_TRUE(there && back);
    shipAt(there->x + 30, there->y);
    there->update(playerView());

    EXPECT_EQ(yourShip->x, back->x);
    EXPECT_EQ(yourShip->y, back->y);
    EXPECT_NEAR(std::hypot(yourShip->vx, yourShip->vy), 23, 1e-4);
    EXPECT_EQ(yourShip->sys.lock(), getClosestSystemToPoint(platform::toInt(back->x), platform::toInt(back->y)));
    ASSERT_NE(lastWormholeTransit, 0);
    EXPECT_GE(platform::millisecs() - lastWormholeTransit, 0);

    // Arriving on the far hole, the ship is not sent back within 7000 ms.
    yourShip->gridx = worldToMap(yourShip->x);
    yourShip->gridy = worldToMap(yourShip->y);
    back->update(playerView());
    EXPECT_EQ(yourShip->x, back->x);
    clock_.advance(7001);
    back->update(playerView());
    EXPECT_NEAR(yourShip->x, -8983127, 0.5) << "after the pause the way back lands beside the first hole";
}

// The pause after a transit is measured across a wrap of the millisecond clock too.
TEST_F(Wormholes, ThePauseAfterATransitEndsAcrossAClockWrap) {
    const auto back = holeAt(7625335);
    ASSERT_TRUE(back);
    shipAt(back->x, back->y);
    clock_.set(std::numeric_limits<int32_t>::max() - 3000);
    lastWormholeTransit = clock_.now();  // a transit has just ended on this hole
    clock_.advance(1000);
    back->update(playerView());
    EXPECT_EQ(yourShip->x, back->x) << "within the pause, before the wrap";
    clock_.advance(6000);
    back->update(playerView());
    EXPECT_EQ(yourShip->x, back->x) << "within the pause";
    clock_.advance(1);
    back->update(playerView());
    EXPECT_NEAR(yourShip->x, -8983127, 0.5) << "carried back beside the first hole";
}

// The hole asks for the transit while the universe's pass updates it; the answer runs at once, so the pass
// returns with the ship through and the system at the far end loaded (it joins the ship's footsteps).
TEST_F(Wormholes, TheUniversesPassCarriesTheShipThroughAndLoadsTheSystemThere) {
    const auto there = holeAt(7609715);
    ASSERT_TRUE(there);
    shipAt(there->x, there->y - 20);
    yourShip->record.footsteps.clear();
    universe->update(playerView());

    EXPECT_EQ(yourShip->x, there->destinationX);
    EXPECT_EQ(yourShip->y, there->destinationY);
    const auto arrivedIn = getClosestSystemToPoint(there->destinationX, there->destinationY);
    ASSERT_TRUE(arrivedIn);
    EXPECT_EQ(yourShip->sys.lock(), arrivedIn);
    ASSERT_FALSE(yourShip->record.footsteps.empty());
    EXPECT_EQ(yourShip->record.footsteps.back(), arrivedIn->name);
    EXPECT_NE(lastWormholeTransit, 0);
}

TEST_F(Wormholes, AHoleMoreThanFourMapCellsFromTheShipIsIgnored) {
    const auto hole = holes_[0];
    shipAt(hole->x, hole->y);
    yourShip->gridx = worldToMap(hole->x) + 4;
    hole->update(playerView());
    EXPECT_EQ(yourShip->x, hole->x);
    EXPECT_EQ(lastWormholeTransit, 0);
}

// The hole and its glows all follow the zoom.
TEST_F(Wormholes, TheHoleAndItsGlowsDrawAtTheZoom) {
    wormholeImages[0] = platform::createImage(64, 64);
    for (std::size_t i = 3; i <= 5; ++i) universe->sunFlares[i] = platform::createImage(32, 32);
    zoom = 0.5;
    platform::recordingBackend()->clearCalls();
    holes_[0]->Draw(0, 0, playerView());
    const auto hole = testing::recordedDrawsOf(wormholeImages[0]);
    ASSERT_EQ(hole.size(), 2u);
    EXPECT_FLOAT_EQ(hole[0].state.scaleX, 0.4f);
    EXPECT_FLOAT_EQ(hole[0].state.scaleY, 0.43f);
    const auto scaleOf = [](std::size_t flare) {
        std::vector<float> scales;
        for (const auto& draw : testing::recordedDrawsOf(universe->sunFlares[flare])) scales.push_back(draw.state.scaleX);
        return scales;
    };
    // The glows are 5.5, 1.3, 7.3 and 12.3 times the hole's size factor 2, at zoom 0.5.
    EXPECT_EQ(scaleOf(4), std::vector<float>({5.5f}));
    EXPECT_EQ(scaleOf(5), std::vector<float>({1.3f, 12.3f}));
    EXPECT_EQ(scaleOf(3), std::vector<float>({7.3f}));
}

}  // namespace
}  // namespace game
