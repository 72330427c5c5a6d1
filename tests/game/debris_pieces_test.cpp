// Debris pieces: thrown by a large explosion, they drift, turn, fade and end in a puff of smoke; loaded ones
// stay visible and live long; a ship's hold loads a piece by chance; clicking a loaded piece targets it, and a
// piece that ends stops being the player's target and the tractor beam's.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

#include "game/base/input_sampling.h"
#include "game/base/screen_shake.h"
#include "game/ships/particle_pass.h"
#include "game/ships/upgrades.h"
#include "game/universe/debris.h"
#include "game/universe/junk.h"
#include "game/ships/tractor_beam.h"
#include "platform/input.h"
#include "tests/game/effects_fixture.h"

namespace game {
namespace {

// Drives debris pieces through whole particle passes and checks their state, the particle list and
// the recorded draws. Each updateAllParticles call is one frame that moves, ages and draws the
// particles, and also handles a click on them. Loaded and empty pieces use different pictures, so
// counting the draws of one picture tells which kind was shown. Pictures, zoom, click and screen
// shake are globals, set by the tests and put back in TearDown so that nothing leaks into the next
// test.
class DebrisPieces : public testing::EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        flotsamImage = platform::createImage(16, 16);
        // A strip of 15 frames, since an empty piece picks one of them by its bitFrame.
        junkAnimImage = platform::createImage(32, 32, 15);
    }
    void TearDown() override {
        flotsamImage.reset();
        junkAnimImage.reset();
        containersImage.reset();
        selectedHudImage.reset();
        zoom = 1;
        mouseHit1 = 0;
        screenShake = {};
        platform::setInputSource(nullptr);
        EffectsTest::TearDown();
    }

    // The list mixes particle kinds, so the kind is checked before the static cast, which checks
    // nothing itself.
    static std::vector<std::shared_ptr<TExplosionBit>> pieces() {
        std::vector<std::shared_ptr<TExplosionBit>> found;
        for (const auto& p : particleList)
            if (p->kind == ParticleKind::TExplosionBit) found.push_back(std::static_pointer_cast<TExplosionBit>(p));
        return found;
    }
};

TEST_F(DebrisPieces, AnExplosionThrowsPiecesThatDriftFadeAndEndInSmoke) {
    placePlayer(5000, 5000);  // out of the blast's push
    bigglow_explosion::Create(100, 200, 1);
    const auto thrown = pieces();
    ASSERT_GE(thrown.size(), 1u);
    ASSERT_LE(thrown.size(), 5u);
    for (const auto& piece : thrown) {
        EXPECT_GE(piece->maxLife, 80);
        EXPECT_LE(piece->maxLife, 200);
        EXPECT_EQ(piece->lifeTime, piece->maxLife);
        EXPECT_EQ(piece->containsCargo, 0);
        EXPECT_GT(std::hypot(piece->xvel, piece->yvel), 0.2) << "thrown out at 0.3 to 6 units a frame";
    }

    // One piece on its own from here.
    const auto piece = thrown.front();
    // With the other pieces and the explosion gone, the counts of draws and list entries below are
    // exact.
    particleList.clear();
    particleList.add(piece);
    const double x0 = piece->x, y0 = piece->y;
    const float turn0 = piece->rotangel;
    updateAllParticles();
    EXPECT_NEAR(piece->x, x0 + piece->xvel, 1e-9);
    EXPECT_NEAR(piece->y, y0 + piece->yvel, 1e-9);
    EXPECT_FLOAT_EQ(piece->rotangel, turn0 + piece->rotspeed);
    const auto drawn = drawsOf(junkAnimImage);
    ASSERT_EQ(drawn.size(), 1u) << "an empty piece shows a frame of the debris strip";
    EXPECT_EQ(drawn[0].frame, piece->bitFrame);
    EXPECT_LT(drawn[0].state.alpha, piece->a2);

    float lastAlpha = piece->a;
    // Runs until the piece marks itself dead, checking on each pass that its alpha never rises.
    while (piece->dead == 0) {
        updateAllParticles();
        EXPECT_LE(piece->a, lastAlpha);
        lastAlpha = piece->a;
    }
    EXPECT_EQ(piece->a, 0) << "faded out when its life ends";
    // The dead piece is still listed beside its smoke: the pass that ends a piece only marks it.
    ASSERT_EQ(particleList.size(), 2u);
    const auto& smoke = *particleList.last();
    EXPECT_EQ(smoke.kind, ParticleKind::TParticle_Smoke);
    EXPECT_LE(std::fabs(smoke.x - piece->x), 5.0) << "a puff starts within 4 units and drifts";
    updateAllParticles();
    EXPECT_FALSE(particleList.contains(piece.get())) << "the next pass removes it";
}

TEST_F(DebrisPieces, LoadedPiecesLiveLongAndStayFullyVisible) {
    const auto goods = TExplosionBit::Create(0, 0, 1);
    goods->nowContains(7, 12, "");
    EXPECT_EQ(std::make_tuple(goods->containsCargo, goods->whichCargo, goods->howMuchCargo), std::make_tuple(1, 7, 12));
    EXPECT_GE(goods->maxLife, 780);
    EXPECT_LE(goods->maxLife, 1350);
    EXPECT_FLOAT_EQ(goods->size, 0.6f);

    const auto loot = TExplosionBit::Create(0, 0, 1);
    // The same good and amount as above, but the upgrade name takes precedence, so the 12 is
    // dropped.
    loot->nowContains(7, 12, "SPARE SCANNER");
    EXPECT_EQ(loot->upgradeName, "SPARE SCANNER");
    EXPECT_EQ(loot->howMuchCargo, 0) << "an upgrade is carried instead of goods";
    EXPECT_GE(loot->maxLife, 880);
    EXPECT_LE(loot->maxLife, 1550);

    // 700 passes stay below the shortest loaded life of 780, so the piece is still alive whatever
    // life it rolled.
    for (int frame = 0; frame < 700; ++frame) updateAllParticles();
    EXPECT_EQ(goods->a, 1);
    EXPECT_EQ(goods->dead, 0);
    EXPECT_EQ(drawsOf(flotsamImage).back().state.alpha, 1);
    EXPECT_TRUE(drawsOf(junkAnimImage).empty());
}

TEST_F(DebrisPieces, AShipsHoldLoadsAPieceByChanceAndAnEmptyHoldDrawsNothing) {
    const auto ship = placePlayer(0, 0);
    const auto piece = TExplosionBit::Create(0, 0, 1);
    // Seeding twice with the same number exposes hidden rolls: had containCargo drawn a random
    // number, the next one would differ from the first after a fresh seed.
    platform::seedRandom(9);
    piece->containCargo(ship->cargo);
    const int32_t next = platform::Rand(1, 1000000);
    platform::seedRandom(9);
    EXPECT_EQ(platform::Rand(1, 1000000), next) << "no roll for a ship that carries nothing";
    EXPECT_EQ(piece->containsCargo, 0);

    ship->cargo[3] = 10;
    ship->cargo[20] = 4;
    int loaded = 0;
    // The rolls carry on from the seed set above, so the run is repeatable. At one roll in five
    // for each of two goods, a piece stays empty with chance 0.8 * 0.8 = 0.64, so 60 attempts give
    // a mix of loaded and empty ones.
    for (int attempt = 0; attempt < 60; ++attempt) {
        const auto tried = TExplosionBit::Create(0, 0, 1);
        tried->containCargo(ship->cargo);
        if (tried->containsCargo == 0) continue;
        ++loaded;
        EXPECT_TRUE(tried->whichCargo == 3 || tried->whichCargo == 20) << tried->whichCargo;
        EXPECT_GE(tried->howMuchCargo, 1);
        // The amount is limited by what the hold has of that good: at most 10 of good 3 and 4 of
        // good 20.
        EXPECT_LE(tried->howMuchCargo, ship->cargo[static_cast<size_t>(tried->whichCargo)]);
        EXPECT_GE(tried->maxLife, 780);
    }
    EXPECT_GT(loaded, 0);
    EXPECT_LT(loaded, 60) << "each good wins only one roll in five";
    EXPECT_EQ(ship->cargo[3], 10) << "the ship keeps its cargo";
}

TEST_F(DebrisPieces, ClickingTargetsOnlyALoadedPieceAndAnEndingPieceIsLetGo) {
    auto input = std::make_shared<platform::ScriptedInputSource>();
    platform::setInputSource(input);
    platform::ScriptedFrame frame;
    // The screen centre is (400, 300), so at zoom 1 the mouse points at world position (50, 0),
    // where the piece is created.
    frame.mouseX = 400 + 50, frame.mouseY = 300;  // the camera sits on the origin of the 800 x 600 screen
    input->addFrame(frame);
    platform::sampleInput();
    const auto ship = placePlayer(0, 0);
    const auto empty = TExplosionBit::Create(50, 0, 1);
    // Stops the drift, so the piece stays under the mouse over several passes.
    empty->setVel(0, 0);
    mouseHit1 = 1;
    updateAllParticles();
    EXPECT_FALSE(ship->target) << "an empty piece cannot be clicked";

    // The click is not set again before the next pass: the empty piece must have left it unused
    // for the loaded one to take.
    empty->nowContains(2, 3, "");
    updateAllParticles();
    EXPECT_EQ(ship->target.get(), empty.get());

    auto beamUpgrade = std::make_shared<upgrade>();
    beamUpgrade->name = "TRACTOR BEAM 18";
    beamUpgrade->department = "TRACTOR BEAM";
    beamUpgrade->value = 18;
    // The beam's upgrade is both listed globally and fitted to the ship before the beam is
    // created.
    upgradeList.add(beamUpgrade);
    ship->upgrades.push_back(beamUpgrade->name);
    ASSERT_TRUE(tractorBeam::Create(ship, empty));
    // Without a pending click the ending piece cannot be targeted again in the pass that should
    // release it.
    mouseHit1 = 0;
    // One frame of life left makes the next pass the piece's last.
    empty->lifeTime = 1;
    updateAllParticles();
    EXPECT_EQ(empty->dead, 1);
    EXPECT_FALSE(ship->target);
    EXPECT_FALSE(ship->tractor) << "the beam lets go of a piece that ends";
    // TearDown above does not touch upgradeList, so the test takes its own entry out again.
    upgradeList.remove(beamUpgrade);
}

// Containers and suspect equipment follow the zoom like every other particle; their marker does not.
TEST_F(DebrisPieces, ContainersAndEquipmentDrawAtTheirSizeTimesTheZoom) {
    containersImage = platform::createImage(50, 50, 5);
    selectedHudImage = platform::createImage(64, 64);
    for (const double atZoom : {0.7, 0.5}) {
        zoom = atZoom;
        // Drops the previous round's two objects, which would otherwise be drawn again and double
        // the counts.
        particleList.clear();
        cargoContainer::Create(0, 0, 1);
        // Twice the usual size separates the object's own scale from the zoom: 2 * 0.7 = 1.4, then
        // 2 * 0.5 = 1.
        specialEquipment::Create(40, 0, 1)->size = 2;
        clearCalls();
        updateAllParticles();
        // Both objects are drawn from the containers picture, in order of creation: the container
        // first, then the equipment.
        const auto boxes = drawsOf(containersImage);
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_FLOAT_EQ(boxes[0].state.scaleX, static_cast<float>(atZoom));
        EXPECT_FLOAT_EQ(boxes[0].state.scaleY, static_cast<float>(atZoom));
        EXPECT_FLOAT_EQ(boxes[1].state.scaleX, static_cast<float>(2 * atZoom)) << "the equipment's own size";
        const auto markers = drawsOf(selectedHudImage);
        ASSERT_EQ(markers.size(), 2u);
        for (const auto& marker : markers) EXPECT_EQ(marker.state.scaleX, 1) << "the marker is not zoomed";
    }
}

}  // namespace
}  // namespace game
