// The galaxy's frame on the recording screen: drawing order of bodies, background cross-fade, star streaks,
// dust layers, screen clouds wrapping, comets moving on and suns drawing their flares.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/app/requests_acted_on.h"
#include "game/base/settings.h"
#include "game/ships/player_ship.h"
#include "game/ships/system_stations.h"
#include "game/universe/background_star.h"
#include "game/universe/factions.h"
#include "game/universe/body.h"
#include "game/universe/lightning.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "game/universe/universe_requests.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/galaxy_fixture.h"

namespace game {
namespace {

// Steps and draws the universe and its parts on a recording screen, then checks the positions,
// alphas and draw calls that result. A typical test sets the globals for scroll, zoom, lightning
// or settings, runs update, clears the recorded calls and draws once, so that only that frame is
// counted. SetUp brings those globals to a known start with no player ship, and tests that need a
// ship make one. Requests raised by the universe have to be answered for comets to move on, so the
// answers are installed before each test and dropped after it.
class UniverseFrame : public testing::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        testing::resetWorld();
        yourShip.reset();
        // All settings start at 0, so the dust clouds (index 0) and the sun glare (index 1) are
        // off until a test turns them on.
        settingsInts.fill(0);
        lightningLevel = 0;
        scrollVX = scrollVY = 0;
        zoom = 1;
        globalX = globalY = 0;
        // A fixed seed makes the random choices the same on each run.
        platform::seedRandom(7);
        answerUniverseRequests();  // systems are stepped and comets sent on as the program does it
    }
    void TearDown() override {
        yourShip.reset();
        universe.reset();
        // Drops the answers installed by SetUp, so that later tests do not inherit them.
        universeRequests = {};
        DrawingTest::TearDown();
    }

    // The image draws of one picture, in order.
    static std::vector<platform::DrawCall> drawsOf(const platform::ImagePtr& image) {
        // Single and tiled draws both count, so one helper serves backgrounds and sprites. Tests
        // give each slot an image of its own, so a match also tells which slot was drawn.
        std::vector<platform::DrawCall> found;
        for (const auto& call : calls())
            if ((call.kind == platform::DrawKind::Image || call.kind == platform::DrawKind::Tile) &&
                call.image == image)
                found.push_back(call);
        return found;
    }

    static std::shared_ptr<spaceDust> screenCloud(float x, float y) {
        auto cloud = std::make_shared<spaceDust>();
        cloud->value = 1;
        cloud->x = x;
        cloud->y = y;
        // At depth 1 a cloud moves by the full scroll: with scrollVX at 10 it goes from 300 to
        // 310.
        cloud->depth = 1;
        cloud->mode_d = 100;
        return cloud;
    }
};

TEST_F(UniverseFrame, BodiesSortLargerDepthFirstAndKeepOrderForEqualDepths) {
    std::vector<std::shared_ptr<body>> made;
    // By index the depths are 0:9, 1:0, 2:9, 3:5, 4:0, 5:9. Sorted, the 9s come first in the order
    // they were added (0, 2, 5), then the 5 (3), then the 0s (1, 4).
    for (int z : {9, 0, 9, 5, 0, 9}) {
        auto b = std::make_shared<body>();
        b->z = z;
        made.push_back(b);
        universe->addBody(b);
    }
    // Turns the sorted list back into creation indexes, since bodies of equal depth cannot be told
    // apart by z.
    auto order = [&] {
        std::vector<int> indexes;
        for (const auto& b : universe->bodies)
            indexes.push_back(static_cast<int>(std::find(made.begin(), made.end(), b) - made.begin()));
        return indexes;
    };
    EXPECT_EQ(order(), (std::vector<int>{0, 2, 5, 3, 1, 4}));
    universe->removeBody(made[2]);
    EXPECT_EQ(order(), (std::vector<int>{0, 5, 3, 1, 4}));
    // A negative result means "goes first", so the body with the larger z compares as smaller.
    EXPECT_EQ(made[0]->compare(*made[1]), -1);
    EXPECT_EQ(made[1]->compare(*made[0]), 1);
    EXPECT_EQ(made[0]->compare(*made[2]), 0);
}

TEST_F(UniverseFrame, BackgroundsCrossFadeAfterASwap) {
    for (auto& image : universe->backgroundImages) image = platform::createImage(8, 8);
    universe->oldBackgroundIndex = 1;
    universe->newBackgroundIndex = 4;
    universe->oldBackgroundAlpha = 0.2f;
    universe->newBackgroundAlpha = 0;
    universe->Draw(playerView());
    // One Draw moves each alpha by 0.2 / 260, about 0.00077. The fade advances in Draw, so calling
    // it more than once before these checks would break them.
    const float oldAlpha = 0.2f - 0.2f / 260, newAlpha = 0.2f / 260;
    EXPECT_FLOAT_EQ(universe->oldBackgroundAlpha, oldAlpha);
    EXPECT_FLOAT_EQ(universe->newBackgroundAlpha, newAlpha);
    const auto oldDraws = drawsOf(universe->backgroundImages[1]);
    const auto newDraws = drawsOf(universe->backgroundImages[4]);
    ASSERT_EQ(oldDraws.size(), 1u);
    ASSERT_EQ(newDraws.size(), 1u);
    // The recorded alpha is the one after the step, so the fade moves on before the picture is
    // drawn.
    EXPECT_FLOAT_EQ(oldDraws[0].state.alpha, oldAlpha);
    EXPECT_FLOAT_EQ(newDraws[0].state.alpha, newAlpha);
    EXPECT_FLOAT_EQ(newDraws[0].state.scaleX, 2);
    // Without a player ship the tiling is offset by (-800, -200).
    EXPECT_FLOAT_EQ(newDraws[0].x, -800);
    EXPECT_FLOAT_EQ(newDraws[0].y, -200);

    // Once the old one has faded below 0.01 only the new one is drawn, and it settles at 0.2.
    for (int i = 0; i < 3000; ++i) universe->Draw(playerView());
    // Discards the draws of the 3000 fading frames, which include the old background.
    platform::recordingBackend()->clearCalls();
    universe->Draw(playerView());
    EXPECT_TRUE(drawsOf(universe->backgroundImages[1]).empty());
    // The tolerance allows for an alpha that approaches 0.2 without landing on it exactly.
    EXPECT_NEAR(universe->newBackgroundAlpha, 0.2f, 1e-4);
}

TEST_F(UniverseFrame, StarsStreakOnlyFromTwoPixelsAFrame) {
    // The limit is inclusive, as 2.0 already gives a line, and it applies to the size of the
    // scroll, as -3.0 does too.
    const struct {
        float scroll;
        int line;
        platform::DrawKind drawn;
    } cases[] = {{1.9f, 0, platform::DrawKind::Rect}, {2.0f, 1, platform::DrawKind::Line},
                 {-3.0f, 1, platform::DrawKind::Line}};
    for (const auto& c : cases) {
        star s;
        s.x = s.y = 300;
        s.depth = 1;
        scrollVX = c.scroll;
        s.update(1, playerView());
        EXPECT_EQ(s.Line, c.line) << c.scroll;
        // At depth 1 with a step of 1 the star moves by the whole scroll, for example from 300 to
        // 301.9.
        EXPECT_FLOAT_EQ(s.x, 300 + c.scroll);
        platform::recordingBackend()->clearCalls();
        s.Draw();
        ASSERT_EQ(calls().size(), 1u);
        EXPECT_EQ(calls()[0].kind, c.drawn) << c.scroll;
    }
    // Split drive slows the drift.
    yourShip = smallShip::New<playerControlled>();
    yourShip->warp = 1;
    star s;
    s.x = s.y = 300;
    s.depth = 1;
    scrollVX = 10;
    s.update(1, playerView());
    // The star moves 4.5 instead of 10, so split drive leaves 45% of the drift.
    EXPECT_FLOAT_EQ(s.x, 304.5f);
}

TEST_F(UniverseFrame, StarLayersHold161StarsEachAndDistantOnesAreColoured) {
    universe->initStars();
    ASSERT_EQ(universe->starList->size(), 161u);
    ASSERT_EQ(universe->distantStars->size(), 161u);
    for (const auto& s : *universe->distantStars) {
        EXPECT_EQ(s->background, 1);
        EXPECT_FLOAT_EQ(s->depth, 0.0001f);
        // The first colour is checked by red and green, the other four by their red value alone.
        EXPECT_TRUE((s->cr == 109 && s->cg == 207) || s->cr == 177 || s->cr == 255 || s->cr == 246 || s->cr == 219);
    }
    // Destroying the stars drops the lists themselves, so both pointers become null rather than
    // pointing at empty lists.
    universe->destroyStars();
    EXPECT_EQ(universe->starList, nullptr);
    EXPECT_EQ(universe->distantStars, nullptr);
}

TEST_F(UniverseFrame, CloseDustMovesAndShowsOnlyDuringLightning) {
    for (auto& image : universe->dust) image = platform::createImage(8, 8);
    // The three clouds start at the same spot, one in each layer, so any difference between them
    // comes from the layer.
    auto close = screenCloud(300, 300);
    auto layer = screenCloud(300, 300);
    auto near = screenCloud(300, 300);
    universe->closeDust.add(close);
    universe->dustLayer_close.add(layer);
    universe->dustLayer_near.add(near);
    scrollVX = 10;
    settingsInts[0] = 1;

    universe->update(playerView());
    // The scroll is 10, yet both close clouds stay at 300 because the lightning level is 0.
    EXPECT_DOUBLE_EQ(close->x, 300);
    EXPECT_DOUBLE_EQ(layer->x, 300);
    platform::recordingBackend()->clearCalls();
    universe->Draw(playerView());
    // Only the near layer draws, at an alpha scaled by the (zero) lightning level.
    const auto dustDraws = drawsOf(universe->dust[static_cast<std::size_t>(near->ji)]);
    // The near cloud is still drawn, only with alpha 0, so the check on the alphas below has
    // something to look at.
    ASSERT_GE(dustDraws.size(), 1u);
    for (const auto& draw : dustDraws) EXPECT_FLOAT_EQ(draw.state.alpha, 0);

    lightningLevel = 0.5f;
    universe->update(playerView());
    EXPECT_DOUBLE_EQ(close->x, 310);
    EXPECT_DOUBLE_EQ(layer->x, 310);
    // The near cloud has moved by a single scroll step too, although two updates have run by now.
    EXPECT_DOUBLE_EQ(near->x, 310);
    // Scale and angle are moved away from their neutral values, otherwise the check for leaked
    // drawing state could not fail.
    near->sx = 4;
    near->angle = 30;
    platform::recordingBackend()->clearCalls();
    universe->Draw(playerView());
    // One image for each of the three clouds, now that lightning brings out the close layers.
    EXPECT_EQ(callsOf(platform::DrawKind::Image).size(), 3u);
    // The clouds' scale, rotation and colour do not leak into what is drawn after the universe.
    const platform::DrawState& after = platform::currentDrawState();
    EXPECT_FLOAT_EQ(after.scaleX, 1);
    EXPECT_FLOAT_EQ(after.rotation, 0);
    // White is 255 in each channel, and 3 * 255 = 765.
    EXPECT_EQ(after.red + after.green + after.blue, 765);
    EXPECT_EQ(after.blend, platform::kAlphaBlend);

    // With the clouds setting off nothing of the dust is drawn, though the close layers still move.
    settingsInts[0] = 0;
    universe->update(playerView());
    // The lightning level is still 0.5, so the close cloud takes another step from 310 to 320 even
    // with the clouds switched off.
    EXPECT_DOUBLE_EQ(close->x, 320);
    platform::recordingBackend()->clearCalls();
    universe->Draw(playerView());
    EXPECT_TRUE(callsOf(platform::DrawKind::Image).empty());
}

TEST_F(UniverseFrame, ScreenCloudsWrapToTheOppositeEdge) {
    // A cloud may drift to 110 before the left or top edge, to 910 across and to 710 down. One
    // step further and it reappears on the opposite side, with the other coordinate chosen anew:
    // at x = 911 it goes to x = -100 and a random y. The last row sits exactly on the limit of 910
    // and must not move.
    const struct {
        float x, y;
        float wantX, wantY;  // -1: random within the range checked below
    } cases[] = {{911, 300, -100, -1}, {-111, 300, 900, -1}, {400, 711, -1, -100}, {400, -111, -1, 700},
                 {910, 300, 910, 300}};
    for (const auto& c : cases) {
        auto cloud = screenCloud(c.x, c.y);
        cloud->captureToScreen();
        if (c.wantX == -1) {
            EXPECT_GE(cloud->x, -100);
            EXPECT_LE(cloud->x, 900);
        } else {
            EXPECT_DOUBLE_EQ(cloud->x, c.wantX);
        }
        if (c.wantY == -1) {
            EXPECT_GE(cloud->y, -100);
            EXPECT_LE(cloud->y, 700);
        } else {
            EXPECT_DOUBLE_EQ(cloud->y, c.wantY);
        }
    }
}

TEST_F(UniverseFrame, BodiesDrawOnlyNearTheCamera) {
    universe->planetImages[3] = platform::createImage(8, 8);
    auto p = std::make_shared<planet>();
    p->image = 3;
    p->sx = 20;
    universe->addBody(p);
    zoom = 0.5;
    // At zoom 0.5 a body at 2398 lands on 2398 * 0.5 + 400 = 1599 and one at 2402 on 1601, either
    // side of the limit of 1600, which is the 800-pixel screen width plus 800.
    const struct {
        double x;
        bool drawn;
    } cases[] = {{0, true}, {2398, true}, {2402, false}};  // on screen up to 800 beyond the right edge
    for (const auto& c : cases) {
        p->x = c.x;
        universe->update(playerView());
        platform::recordingBackend()->clearCalls();
        universe->Draw(playerView());
        const auto draws = drawsOf(universe->planetImages[3]);
        EXPECT_EQ(draws.size(), c.drawn ? 1u : 0u) << c.x;
        if (!draws.empty()) {
            EXPECT_FLOAT_EQ(draws[0].x, static_cast<float>(c.x * 0.5 + 400));
            // The planet's own size times 0.09 times the zoom: 20 * 0.09 * 0.5 = 0.9.
            EXPECT_FLOAT_EQ(draws[0].state.scaleX, 20 * 0.09f * 0.5f);
        }
    }
}

// The update reports the milliseconds it took; the clock counter may wrap while it runs.
TEST_F(UniverseFrame, UpdateTimeIsMeasuredAcrossAClockWrap) {
    // Its update moves the clock on by 7 ms, standing in for work that takes time.
    struct SlowBody : body {
        void update(const PlayerView&) override { clock->advance(7); }
        platform::FakeClock* clock = nullptr;
    };
    // The counter starts 3 below its maximum, so 7 ms later it has wrapped to a large negative
    // value, and the time taken must still come out as 7. The clock is not handed to the universe,
    // so creating it is what puts it in use.
    platform::FakeClock clock(INT32_MAX - 3);
    auto slow = std::make_shared<SlowBody>();
    slow->clock = &clock;
    universe->addBody(slow);
    EXPECT_EQ(universe->update(playerView()), 7);
}

TEST_F(UniverseFrame, RegionLabelsFadeTowardTheirTargetAndShowUpperCased) {
    regionLabel label;
    label.txt = "Outer Rim";
    label.x = 400;
    label.y = 100;
    // a2 is the alpha the label fades toward, a the one it has now. One Draw covers an eighth of
    // the way from 0 to 1, hence 0.125.
    label.a2 = 1;
    label.Draw();
    EXPECT_FLOAT_EQ(label.a, 0.125f);
    const auto shown = callsOf(platform::DrawKind::Text);
    ASSERT_EQ(shown.size(), 2u);  // shadow, then the text
    EXPECT_EQ(shown[1].text, "OUTER RIM");
    EXPECT_FLOAT_EQ(shown[1].x, 400 - 45);  // 9 characters of 10 pixels, centred
    EXPECT_FLOAT_EQ(shown[1].y, 100);       // on a 600-pixel screen no shift
    EXPECT_FLOAT_EQ(shown[1].state.alpha, 0.125f);
}

TEST_F(UniverseFrame, TheDaphiceSunGrowsOnceItsSystemIsDestroyed) {
    testing::generateGalaxy();
    for (auto& image : universe->sunFlares) image = platform::createImage(8, 8);
    const auto daphice = getSystemFromName("Daphice");
    ASSERT_TRUE(daphice && daphice->sun1);
    auto& sunOfIt = *daphice->sun1;
    // A sun with too few flares would make the counts further down meaningless.
    ASSERT_GE(sunOfIt.actual_flares, 5);
    auto firstFlareScale = [&] {
        // Clearing first makes entry 0 the first flare of this draw and not of an earlier one.
        platform::recordingBackend()->clearCalls();
        sunOfIt.Draw(1, 1, playerView());
        return callsOf(platform::DrawKind::Image).at(0).state.scaleX;
    };
    EXPECT_FLOAT_EQ(firstFlareScale(), 380 * 6 * 0.01f);
    // The flag is read on each draw, so the larger size shows at once without rebuilding the sun:
    // the scale goes from 22.8 to 240.
    daphice->destroyed = 1;
    EXPECT_FLOAT_EQ(firstFlareScale(), 4000 * 6 * 0.01f);
    // The glare is drawn as the last flare only with sun glare on.
    daphice->destroyed = 0;
    platform::recordingBackend()->clearCalls();
    sunOfIt.Draw(1, 1, playerView());
    // With the glare setting at 0 the last flare is left out, so there is one image fewer than the
    // sun has flares.
    EXPECT_EQ(callsOf(platform::DrawKind::Image).size(), static_cast<std::size_t>(sunOfIt.actual_flares - 1));
    settingsInts[1] = 1;
    platform::recordingBackend()->clearCalls();
    sunOfIt.Draw(1, 1, playerView());
    EXPECT_EQ(callsOf(platform::DrawKind::Image).size(), static_cast<std::size_t>(sunOfIt.actual_flares));
}

TEST_F(UniverseFrame, ACometNearItsSunMovesOnToASystemWithStations) {
    // The comet chooses its next system from the galaxy, so the systems and their stations must
    // exist before it updates.
    testing::generateGalaxy();
    auto c = std::make_shared<comet>();
    // Close enough to the sun to make the comet leave; after moving on it starts again between
    // 12000 and 27600 away.
    c->distanceFromSun = 2400;
    c->update(playerView());
    // The comet holds its system weakly, so it has to be locked, and a null here would mean that
    // no system was chosen.
    const auto home = c->sys.lock();
    ASSERT_TRUE(home);
    EXPECT_FALSE(compileStationsHere(*home, 1).empty());
    EXPECT_GE(c->distanceFromSun, 12000);
    EXPECT_LE(c->distanceFromSun, 27600);

    // In the player's system it circles that system's centre.
    yourShip = smallShip::New<playerControlled>();
    yourShip->sys = c->sys;
    c->update(playerView());
    // The position is compared with the system's centre and the distance after the update, with
    // one unit of slack.
    EXPECT_NEAR(std::hypot(c->x - home->x, c->y - home->y), c->distanceFromSun, 1.0);
}

// A comet's debris pieces are drawn with the asteroid picture their kind chooses (a kind of 0 is drawn again
// each frame until it comes out 1), its nucleus with the first.
TEST_F(UniverseFrame, ACometsDebrisPiecesShowTheAsteroidPictureOfTheirKind) {
    // The pictures are global and shared with other tests, so they are kept here and put back at
    // the end.
    const auto saved = asteroidParticleImages;
    asteroidParticleImages = {platform::createImage(150, 100, 21), platform::createImage(160, 120, 31)};
    comet c;
    c.drawX = 400, c.drawY = 300;
    PlayerView player;
    player.present = true;
    for (int frame = 0; frame < 100; ++frame) c.Draw(1, 1, player);  // every piece's kind has come out 1
    // All eight pieces must have settled on kind 1 before the counted frame, or the number of
    // draws per picture would vary.
    ASSERT_EQ(std::count(c.debris.begin(), c.debris.end(), 1), 8);
    platform::recordingBackend()->clearCalls();
    c.Draw(1, 1, player);
    const auto pieces = drawsOf(asteroidParticleImages[1]);
    // Kind 1 selects the picture at index 1, so it is drawn once for each of the eight pieces.
    EXPECT_EQ(pieces.size(), 8u);
    for (const auto& piece : pieces) EXPECT_EQ(piece.frame, 0);
    const auto nucleus = drawsOf(asteroidParticleImages[0]);
    // The picture at index 0 is left to the nucleus alone, so exactly one draw of it is expected.
    ASSERT_EQ(nucleus.size(), 1u);
    EXPECT_EQ(nucleus[0].frame, 0);
    asteroidParticleImages = saved;
}

}  // namespace
}  // namespace game
