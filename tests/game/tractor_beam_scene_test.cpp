// The tractor beam drawn in a real window (the test run provides a virtual display) with the game's pictures:
// the player's ship, drawn at the screen's centre with its beam, pulls a loaded debris piece in among the debris of a blast. With
// VOIDREND_SCENE_SHOTS naming a folder the frame is also saved there as a PNG picture.
#include <gtest/gtest.h>

#include "game/base/resources.h"
#include "game/ships/particle_pass.h"
#include "game/ships/upgrades.h"
#include "game/universe/debris.h"
#include "game/universe/junk.h"
#include "game/ships/tractor_beam.h"
#include "platform/graphics.h"
#include "tests/game/scene_shots.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

using testing::kSceneHeight;
using testing::kSceneWidth;

class TractorBeamSceneTest : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        testing::openSceneWindow({"images/particles", "images/hud", "images/suns"}, kSceneWidth, kSceneHeight);
        junkAnimImage = platform::loadAnimImage("data/images/anim.png", 32, 32, 0, 15);
        flotsamImage = platform::loadImage("data/images/particles/flotsam.png");
        trailImage = platform::loadImage("data/images/hud/trail.png");
        universe->sunFlares[4] = platform::loadImage("data/images/suns/4.png");
        for (const auto* image : {&junkAnimImage, &flotsamImage, &trailImage, &universe->sunFlares[4]}) {
            ASSERT_TRUE(*image);
            (*image)->midHandle();
        }
        beam_ = std::make_shared<upgrade>();
        beam_->name = "TRACTOR BEAM MK II";
        beam_->department = "TRACTOR BEAM";
        beam_->value = 19;
        upgradeList.add(beam_);
    }
    void TearDown() override {
        upgradeList.remove(beam_);
        particleList.clear();
        flotsamImage = trailImage = junkAnimImage = nullptr;
        yourShip = nullptr;
        testing::closeSceneWindow();
        ShipTest::TearDown();
    }

    std::shared_ptr<upgrade> beam_;
};

TEST_F(TractorBeamSceneTest, TheBeamReachesFromTheShipToThePieceItPulls) {
    makePlayer()->makeThisOfShipKind(getShipKindByName("Tarsa Hauler"));
    yourShip->docked = 0;
    yourShip->beenGenerated = 1;
    yourShip->angle = 0;  // heading right, toward the piece
    yourShip->upgrades.push_back(beam_->name);
    yourShip->actualCargoSize = 30;
    yourShip->x = 300;
    globalX = 300;
    zoom = 0.7;
    const auto piece = TExplosionBit::Create(300 + 220, 90, 1);  // right of the ship and a little below it
    piece->nowContains(3, 6, "");
    for (int i = 0; i < 12; ++i)  // the empty pieces of the blast, drifting apart
        TExplosionBit::Create(300 + 200, 60, 1)->setVel(0.3 * (i % 4 - 1.5), 0.2 * (i % 3 - 1));
    ASSERT_TRUE(tractorBeam::Create(yourShip, piece));

    platform::setClsColor(0, 0, 0);
    for (int frame = 0; frame < 20; ++frame) {
        platform::cls();
        updateAllParticles();
        yourShip->Draw(0, 0);  // the ship, and over it the beam
    }
    ASSERT_TRUE(yourShip->tractor) << "still pulling";
    EXPECT_LT(piece->xvel, 0) << "the piece comes toward the ship";
    const auto beamColoured = [](int r, int g, int b) { return r > 150 && g > 150 && b < 110; };
    // The beam runs from the screen's centre (400, 300) toward the piece, right and down.
    EXPECT_GT(testing::countPixels(410, 296, 100, 50, beamColoured), 60) << "the yellow beam of this kind";
    testing::saveSceneShot("tractor_beam.png", kSceneWidth, kSceneHeight);
}

}  // namespace
}  // namespace game
