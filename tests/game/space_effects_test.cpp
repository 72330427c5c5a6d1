// Effects of flying through a system: entering and leaving the nearest nebula (slowing, shake, lamp, overlay) and
// the map's nebula grid; the drifting debris that is shown, recycled and shot; lightning storms that burst fork
// after fork and end.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "game/frontend/warning_lamps.h"
#include "game/base/geometry.h"
#include "game/base/input_sampling.h"
#include "game/ships/player_ship.h"
#include "game/base/screen_shake.h"
#include "game/ships/bullets.h"
#include "game/stations/missions.h"
#include "game/ships/station.h"
#include "game/universe/drifting_debris.h"
#include "game/universe/junk.h"
#include "game/universe/lightning.h"
#include "game/universe/nebula_positions.h"
#include "game/universe/nebulae.h"
#include "platform/draw_backend.h"
#include "platform/recording_backend.h"
#include "tests/game/combat_fixture.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/scripted_input.h"
#include "tests/game/trace_capture.h"

namespace game {
namespace {

class SpaceEffects : public testing::CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        nebulaPositionList.clear();
        nebulaIntensity = nebulaTargetIntensity = 0;
        spaceShitList.clear();
        lightningStormList.clear();
        makePlayer();
        yourShip->docked = 0;
    }
    void TearDown() override {
        nebulaPositionList.clear();
        nearestNebula.reset();
        nebulaCloudList.clear();
        editedNebula.reset();
        spaceShitList.clear();
        spaceShitLimit = 0;
        lightningStormList.clear();
        CombatTest::TearDown();
    }
    static void shipOnMapAt(int32_t x, int32_t y) {
        yourShip->mapxx = x;
        yourShip->mapyy = y;
    }
};

TEST_F(SpaceEffects, OnlyTheNearestNebulaCountsAndItsEdgeIsOutside) {
    nebulaPosition::createNebulaPosition(100, 100, 30);
    nebulaPosition::createNebulaPosition(140, 100, 30);  // overlaps the first
    shipOnMapAt(115, 100);                               // inside both, nearest the first
    updateNebulas(1, playerView());
    EXPECT_EQ(nearestNebula->mapx, 100);
    EXPECT_EQ(nearestNebula->closest, 1);
    EXPECT_EQ(playerInNebula, 1);
    EXPECT_FLOAT_EQ(nebulaTargetIntensity, 15 * 0.7f / 30);
    EXPECT_NE(screenShake.start, 0) << "entering shakes the screen";

    screenShake = {};
    shipOnMapAt(130, 100);  // the edge of the first, well inside the second, but nearer the second now
    updateNebulas(1, playerView());
    EXPECT_EQ(nearestNebula->mapx, 140);
    EXPECT_EQ(playerInNebula, 1);
    EXPECT_EQ(screenShake.start, 0) << "moving on inside does not shake again";

    shipOnMapAt(170, 100);  // exactly on the edge of the nearest: outside
    updateNebulas(1, playerView());
    EXPECT_EQ(playerInNebula, 0);
    EXPECT_FLOAT_EQ(nebulaTargetIntensity, 0);
}

// The list is put in order once its last nebula measures again, not after every pass; a nebula measures again
// once 40 ms have passed, also across a wrap of the millisecond clock.
TEST_F(SpaceEffects, TheNebulaListIsSortedWhenItsLastNebulaMeasuresAgain) {
    for (const int32_t start : {platform::kClockStart, std::numeric_limits<int32_t>::max() - 30}) {
        SCOPED_TRACE(start);
        nebulaPositionList.clear();
        clock_.set(start);
        const auto far = nebulaPosition::createNebulaPosition(100, 0, 10);
        const auto near = nebulaPosition::createNebulaPosition(10, 0, 10);
        shipOnMapAt(0, 0);
        nebulaPosition::updateAll(1, playerView());
        ASSERT_EQ(nebulaPositionList[0], near);

        shipOnMapAt(300, 0);  // now 200 from the first, 290 from the second
        clock_.advance(41);
        far->m = clock_.now();  // the last of the list (now `far`) is not due
        nebulaPosition::updateAll(0, playerView());
        EXPECT_FLOAT_EQ(near->dis, 290) << "due after 41 ms";
        EXPECT_EQ(nebulaPositionList[0], near) << "not sorted: the last nebula did not measure";

        clock_.advance(41);
        nebulaPosition::updateAll(0, playerView());
        EXPECT_FLOAT_EQ(far->dis, 200);
        EXPECT_EQ(nebulaPositionList[0], far) << "sorted as the last one measured";
    }
}

TEST_F(SpaceEffects, EnteringANebulaHidesTheDebrisAndTheOverlayFadesInWithTheIntensity) {
    universe->dust[1] = platform::createImage(32, 32);
    for (int i = 0; i < 3; ++i) {
        auto cloud = std::make_shared<nebulaCloudEffect>();
        cloud->image = universe->dust[1];
        nebulaCloudList.add(cloud);
    }
    spaceShitLimit = 9;
    nebulaPosition::createNebulaPosition(0, 0, 50);
    shipOnMapAt(0, 0);
    updateNebulas(1, playerView());
    EXPECT_EQ(spaceShitLimit, 0);
    // The clouds show at the eased intensity: an 86th of the way to 0.7 at the centre after one frame.
    const auto draws = testing::recordedDrawsOf(universe->dust[1]);
    ASSERT_EQ(draws.size(), 6u) << "each cloud twice";
    EXPECT_FLOAT_EQ(draws[0].state.alpha, 0.7f / 86);
    EXPECT_EQ(draws[0].state.blend, platform::kLightBlend);

    // Outside, the overlay fades out and stops drawing below 0.001.
    shipOnMapAt(500, 500);
    int frames = 0;
    while (nebulaIntensity >= 0.001f && frames < 2000) {
        updateNebulas(1, playerView());
        ++frames;
    }
    EXPECT_GT(frames, 100) << "a gradual fade";
    platform::recordingBackend()->clearCalls();
    updateNebulas(1, playerView());
    EXPECT_TRUE(testing::recordedDrawsOf(universe->dust[1]).empty());
}

TEST_F(SpaceEffects, TheGridRevealsOneHiddenCellPerDockingAndCountsPercent) {
    nebulaGrid1 grid;
    grid.setImage(platform::createImage(400, 200));
    EXPECT_EQ(grid.vx, 20);
    EXPECT_EQ(grid.vy, 10);
    grid.showNewRandomPiece();
    grid.showNewRandomPiece();
    EXPECT_EQ(grid.countPartsFoundPercentage(), 0) << "two cells are half a percent";
    int revealed = 0;
    for (const auto& column : grid.grid)
        for (const int32_t cell : column) revealed += cell;
    EXPECT_EQ(revealed, 2);

    grid.showAll();
    grid.showNewRandomPiece();
    EXPECT_EQ(grid.countPartsFoundPercentage(), 100);
    grid.clear();
    EXPECT_EQ(grid.countPartsFoundPercentage(), 0);
}

// Each revealed cell: its box and outline, then its piece of the picture lit additively; the blend stays
// additive after the first piece, for the boxes of the cells after it and for what is drawn after the grid.
TEST_F(SpaceEffects, TheGridLightsItsPicturePiecesAndLeavesTheBlendAdditive) {
    nebulaGrid1 grid;
    grid.setImage(platform::createImage(400, 200));
    grid.grid[0][0] = grid.grid[1][0] = 1;
    platform::setBlend(platform::kAlphaBlend);
    platform::recordingBackend()->clearCalls();
    grid.drawGrid();
    const auto pieces = testing::recordedCallsOf(platform::DrawKind::Image);
    ASSERT_EQ(pieces.size(), 2u);
    for (const auto& piece : pieces) EXPECT_EQ(piece.state.blend, platform::kLightBlend);
    std::vector<int> boxBlends;
    for (const auto& call : testing::recordedCallsOf(platform::DrawKind::Rect))
        if (call.width == 20 && call.height == 10) boxBlends.push_back(call.state.blend);
    EXPECT_EQ(boxBlends, (std::vector<int>{platform::kAlphaBlend, platform::kLightBlend}));
    EXPECT_EQ(platform::currentDrawState().blend, platform::kLightBlend);
}

TEST_F(SpaceEffects, TheGridTestPatternDrawsEveryCellAfreshAboutOneInSix) {
    nebulaGrid1 grid;
    grid.showAll();
    platform::seedRandom(77);
    grid.testRandom();
    int revealed = 0;
    for (const auto& column : grid.grid)
        for (const int32_t cell : column) revealed += cell;
    EXPECT_GT(revealed, 400 / 6 - 30) << "about one cell in six";
    EXPECT_LT(revealed, 400 / 6 + 30) << "cells revealed before are drawn afresh too";
}

TEST_F(SpaceEffects, TheCellUnderAMapPositionIsHighlightedAndTraced) {
    nebulaGrid1 grid;
    grid.highlightPlayersCurrentGrid(29, 102, 200, 200);
    EXPECT_EQ(grid.hix, 0) << "no picture, no cell size: nothing changes";
    EXPECT_EQ(grid.hiy, 0);

    grid.setImage(platform::createImage(400, 200));  // cells of 20 x 10
    const int32_t top = platform::graphicsHeight() / 2 - 198;
    TraceCapture trace;
    grid.highlightPlayersCurrentGrid(29, top, 29 + 3 * 20 + 19, top + 7 * 10);
    EXPECT_EQ(grid.hix, 3);
    EXPECT_EQ(grid.hiy, 7);
    EXPECT_TRUE(trace.has("nebula grid cell 3, 7"));

    grid.grid[0][0] = grid.grid[3][7] = 1;
    platform::recordingBackend()->clearCalls();
    grid.drawGrid();
    int green = 0, white = 0;
    for (const auto& cell : testing::recordedCallsOf(platform::DrawKind::Rect)) {
        const bool isGreen = cell.state.red == 0 && cell.state.green == 255 && cell.state.blue == 0;
        if (cell.x == 29 + 3 * 20 && cell.y == top + 7 * 10) {
            EXPECT_TRUE(isGreen);
        }
        if (cell.x == 29 && cell.y == top) {
            EXPECT_FALSE(isGreen) << "the cell (0, 0) is no longer the green one";
        }
        (isGreen ? green : white) += 1;
    }
    EXPECT_GT(green, 0);
    EXPECT_GT(white, 0);
}

TEST_F(SpaceEffects, AShiftClickOnTheMapPlacesANebulaThatDraggingSizesAndEveryCircleIsDrawn) {
    auto input = std::make_shared<platform::ScriptedInputSource>();
    platform::setInputSource(input);
    const auto frame = [&input](platform::ScriptedFrame keys) {
        input->addFrame(std::move(keys));
        platform::sampleInput();
        sampleClicks();
        nebulaPosition::editNebulaWithMouse();
    };
    platform::ScriptedFrame plainClick = testing::clickFrame(300, 200);
    plainClick.mouseHeld = {1};
    frame(plainClick);
    EXPECT_TRUE(nebulaPositionList.empty()) << "a click without Shift makes nothing";
    frame({});

    platform::ScriptedFrame shiftClick = testing::clickFrame(300, 200);
    shiftClick.held = {platform::key::kLeftShift};
    shiftClick.mouseHeld = {1};
    frame(shiftClick);
    ASSERT_EQ(nebulaPositionList.size(), 1u);
    const auto placed = nebulaPositionList[0];
    EXPECT_EQ(placed, editedNebula);
    EXPECT_EQ(placed->mapx, 300);
    EXPECT_EQ(placed->mapy, 200);
    EXPECT_EQ(placed->radius, 0.0f);

    platform::ScriptedFrame drag = testing::mouseAtFrame(330, 240);
    drag.mouseHeld = {1};
    frame(drag);
    EXPECT_EQ(placed->radius, 50.0f);
    frame(testing::mouseAtFrame(390, 200));  // released: the radius stays
    EXPECT_FALSE(editedNebula);
    EXPECT_EQ(placed->radius, 50.0f);
    frame(testing::mouseAtFrame(400, 200));
    EXPECT_EQ(nebulaPositionList.size(), 1u);
    platform::setInputSource(nullptr);

    nebulaPosition::createNebulaPosition(100, 80, 20);
    platform::recordingBackend()->clearCalls();
    nebulaPosition::drawOnMap();
    int onFirst = 0, onSecond = 0;
    for (const auto& line : testing::recordedCallsOf(platform::DrawKind::Line)) {
        if (std::abs(getDistance(300, 200, line.x, line.y) - 50) < 0.5) ++onFirst;
        else if (std::abs(getDistance(100, 80, line.x, line.y) - 20) < 0.5) ++onSecond;
        else ADD_FAILURE() << "a line off both circles at " << line.x << ", " << line.y;
    }
    EXPECT_GE(onFirst, 36);
    EXPECT_GE(onSecond, 36);
}

TEST_F(SpaceEffects, DebrisLeavingTheScreenComesBackOnlyBelowTheLimitNearAStation) {
    junkAnimImage = platform::createImage(32, 32, 15);
    createSpaceShit();
    ASSERT_EQ(spaceShitList.size(), 22u);
    spaceShit& piece = *spaceShitList[0];
    for (const auto& p : spaceShitList) EXPECT_NEAR(getDistance(400, 300, p->x, p->y), 975, 0.01) << "on the circle";

    // Limit 0: a piece that leaves is never shown again.
    piece.visible = 1;
    piece.x = 5000;
    piece.update(playerView());
    EXPECT_EQ(piece.visible, 0);

    // Far from the nearest station a piece that left keeps its state.
    const auto st = smallShip::New<station>();
    st->x = 20000;
    yourShip->nearestStation = st;
    spaceShitLimit = 22;
    piece.visible = 1;
    piece.x = 5000;
    piece.update(playerView());
    EXPECT_EQ(piece.visible, 1);
    EXPECT_FLOAT_EQ(piece.x, 5000);

    // Near it, the piece comes back (one time in four) on the circle.
    st->x = 100;
    int back = 0;
    for (int tries = 0; tries < 40 && back == 0; ++tries) {
        piece.x = 5000;
        piece.update(playerView());
        back = piece.visible;
    }
    EXPECT_EQ(back, 1);
    EXPECT_NEAR(getDistance(400, 300, piece.x, piece.y), 975, 1);
    junkAnimImage.reset();
}

TEST_F(SpaceEffects, ShootingAShownPiecePaysTwoDollarsAndReplacesIt) {
    junkAnimImage = platform::createImage(32, 32, 15, 0);
    for (int f = 0; f < 15; ++f)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) junkAnimImage->framePixels(f).writePixel(x, y, platform::makePixel(9, 9, 9));
    junkAnimImage->midHandle();
    testing::HeardSounds sounds;
    auto piece = std::make_shared<spaceShit>();
    piece->x = 400;
    piece->y = 300;
    piece->visible = 1;
    spaceShitList.add(piece);

    yourShip->warp = 1;  // in split drive a piece is neither drawn nor hit
    updateAllSpaceShit(playerView());
    EXPECT_EQ(platform::collisionLayers().writtenCount(), 0u);
    yourShip->warp = 0;
    updateAllSpaceShit(playerView());
    ASSERT_EQ(platform::collisionLayers().writtenCount(), 1u);

    const int32_t money = yourShip->money;
    const int32_t destroyed = junkDestroyedCount;
    const auto shot = bulletAt(testWeapon(0), 0, 0, yourShip);
    updateAllBullets();
    EXPECT_LE(shot->Life, 0);
    EXPECT_EQ(yourShip->money, money + 2);
    EXPECT_TRUE(yourShip->record.moneyHistory.empty());
    EXPECT_EQ(junkDestroyedCount, destroyed + 1);
    EXPECT_EQ(piece->visible, 0) << "with limit 0 the piece is hidden";
    EXPECT_EQ(explosionList.size(), 1u);

    // Far from every station a shot piece is not placed again, but it is gone: no second payment.
    const auto st = smallShip::New<station>();
    st->x = 20000;
    yourShip->nearestStation = st;
    spaceShitLimit = 22;
    piece->visible = 1;
    platform::collisionLayers().clear();
    updateAllSpaceShit(playerView());
    bulletAt(testWeapon(0), 0, 0, yourShip);
    updateAllBullets();
    EXPECT_EQ(piece->visible, 0);
    EXPECT_FLOAT_EQ(piece->x, 400) << "not placed again";
    platform::collisionLayers().clear();
    updateAllSpaceShit(playerView());
    EXPECT_EQ(platform::collisionLayers().writtenCount(), 0u);
    junkAnimImage.reset();
}

TEST_F(SpaceEffects, AStormBurstsForkAfterForkFromTheLastEndAndIsDroppedOnceFaded) {
    lightningStorm::create(100, 50, 0, 3, 8, 46);
    ASSERT_EQ(lightningStormList.size(), 1u);
    const auto held = lightningStormList[0];
    const lightningStorm& storm = *held;
    ASSERT_EQ(storm.forks.size(), 1u);
    const auto& first = *storm.forks[0];
    EXPECT_EQ(first.x1, 100);
    const double length = getDistance(first.x1, first.y1, first.x2, first.y2);
    EXPECT_GE(length, 7);
    EXPECT_LE(length, 46 * 1.5);
    ASSERT_EQ(storm.times.size(), 4u);
    EXPECT_LT(storm.times[1], storm.times[2]);

    // Nothing before the first burst; by the last all have come, each branching from the end of the one before.
    lightningStorm::updateLightningStorms();
    EXPECT_EQ(storm.forks.size(), 1u);
    clock_.advance(storm.times[3] + 1);
    lightningStorm::updateLightningStorms();
    ASSERT_GE(storm.forks.size(), 4u);
    EXPECT_EQ(storm.forks[1]->x1, first.x2);
    EXPECT_EQ(storm.forks[1]->y1, first.y2);
    EXPECT_NE(screenShake.start, 0);

    int frames = 0;
    while (!storm.over() && frames < 100) {
        lightningStorm::updateLightningStorms();
        ++frames;
    }
    EXPECT_TRUE(storm.over());
    EXPECT_GE(frames, 20) << "forks stay bright for 12 to 14 frames and fade for about 14 more";
    lightningStorm::create(0, 0, 0, 0, 8, 46);
    lightningStorm::updateLightningStorms();
    ASSERT_EQ(lightningStormList.size(), 1u) << "a faded storm goes once another follows it";
    EXPECT_EQ(lightningStormList[0]->startx, 0);
}

// The widest line of a fork takes the alpha in effect: after a faded storm that is 0, also once the faded storm
// has been dropped, whether it was the last storm or lay between two others.
TEST_F(SpaceEffects, AStormAfterAFadedOneStartsInvisibleAsIfTheFadedOneWereStillDrawn) {
    const auto fadeOut = [](std::shared_ptr<lightningStorm> storm) {  // kept while the list drops it
        for (int frame = 0; frame < 100 && !storm->over(); ++frame) lightningStorm::updateLightningStorms();
        ASSERT_TRUE(storm->over());
    };
    // The widest line of the first fork of the last storm, drawn with the alpha 1 other drawing left.
    const auto firstLineOfNewest = [] {
        platform::setAlpha(1);
        platform::recordingBackend()->clearCalls();
        lightningStorm::updateLightningStorms();
        const auto lines = testing::recordedCallsOf(platform::DrawKind::Line);
        EXPECT_GE(lines.size(), 3u);
        return lines.size() >= 3 ? lines[lines.size() - 3].state : platform::DrawState{};
    };

    lightningStorm::create(0, 0, 0, 0, 8, 46);
    fadeOut(lightningStormList[0]);
    lightningStorm::create(10, 0, 0, 0, 8, 46);
    const auto afterLast = firstLineOfNewest();
    EXPECT_EQ(afterLast.alpha, 0) << "the first storm was the last when it faded";
    EXPECT_EQ(afterLast.lineWidth, 5);

    // A long storm still bursting, then a short one that fades before it, then a new strike.
    lightningStormList.clear();
    lightningStorm::create(0, 0, 0, 17, 8, 46);
    const auto longStorm = lightningStormList[0];
    lightningStorm::create(20, 0, 0, 0, 8, 46);
    fadeOut(lightningStormList[1]);
    ASSERT_FALSE(longStorm->over());
    longStorm->spout();  // its newest fork is bright
    lightningStorm::create(30, 0, 0, 0, 8, 46);
    EXPECT_EQ(firstLineOfNewest().alpha, 0) << "the short storm lay between";
    EXPECT_EQ(lightningStormList.size(), 2u);
    lightningStorm::create(40, 0, 0, 0, 8, 46);
    EXPECT_FLOAT_EQ(firstLineOfNewest().alpha, 0.5f) << "after a storm still showing, its last fork's alpha";
}

// A storm's forks come at their times after its start, also when the millisecond clock wraps meanwhile.
TEST_F(SpaceEffects, AStormsForksComeAtTheirTimesAcrossAClockWrap) {
    clock_.set(std::numeric_limits<int32_t>::max() - 5);  // the first fork is due 20 ms or more later
    lightningStorm::create(100, 50, 0, 3, 8, 46);
    const lightningStorm& storm = *lightningStormList[0];
    clock_.advance(3);
    lightningStorm::updateLightningStorms();
    EXPECT_EQ(storm.forks.size(), 1u) << "before the wrap";
    clock_.advance(storm.times[1] - 3);
    lightningStorm::updateLightningStorms();
    EXPECT_EQ(storm.forks.size(), 1u) << "not before its time";
    clock_.advance(1);
    lightningStorm::updateLightningStorms();
    EXPECT_GE(storm.forks.size(), 2u);
}

TEST_F(SpaceEffects, AStormWithoutForksShowsOnlyItsFirstFork) {
    lightningStorm::create(0, 0, 90, 0, 8, 46);
    clock_.advance(10000);
    lightningStorm::updateLightningStorms();
    EXPECT_EQ(lightningStormList[0]->forks.size(), 1u);
}

}  // namespace
}  // namespace game
