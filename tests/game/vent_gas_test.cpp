// Vent gas: how many puffs a vent makes from its two draws, where a puff starts, and its rise, fade and restart
// as drawn on the recording screen.
#include "game/stations/vent_gas.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/stations/interior_figures.h"
#include "game/universe/universe.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/recording_backend.h"
#include "tests/game/drawing_fixture.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

// Builds vents and their puffs on a recording graphics driver, so both the puffs' fields and the
// drawing calls they make can be checked. The fixture opens an 800 by 600 recorded screen and a
// fresh universe for each test, then drops universe, player and station scene before the graphics
// close. One test replays the random generator to predict a vent's puffs, the other steps a single
// puff with chosen values through a whole fade.
class VentGasTest : public ::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        platform::setGraphicsDriver(platform::GraphicsDriver::Recording);
        ASSERT_TRUE(platform::openGraphics(800, 600));
        universe = std::make_shared<Tuniverse>();
    }
    void TearDown() override {
        universe.reset();
        playerPerson = nullptr;
        clearStationScene();
        platform::closeGraphics();
        TempFolderTest::TearDown();
    }
};

TEST_F(VentGasTest, AVentMakesAPuffForEachStepFromItsFirstDrawToItsSecond) {
    bool sawNone = false, sawSome = false;
    for (int32_t seed = 1; seed <= 40; ++seed) {
        // The same seed is set twice: the first run predicts the two draws, the second lets the
        // vent repeat them. This holds while the vent makes these two draws first, in this order
        // and with these ranges.
        platform::seedRandom(seed);
        const int32_t first = platform::Rand(4, 8), last = platform::Rand(1, 12);
        platform::seedRandom(seed);
        const auto vent = createStationVent();
        // Both ends count, so draws 5 and 8 give four puffs, while 6 and 3 give none.
        const auto expected = static_cast<std::size_t>(last >= first ? last - first + 1 : 0);
        ASSERT_EQ(vent->vent_gas.size(), expected) << "seed " << seed;
        (expected == 0 ? sawNone : sawSome) = true;
        for (const auto& puff : vent->vent_gas) {
            EXPECT_EQ(std::make_pair(puff->x, puff->y), std::make_pair(1224.0f, 300.0f));
            EXPECT_EQ(std::make_pair(puff->sx, puff->sy), std::make_pair(1224.0f, 300.0f));
            EXPECT_GE(puff->scale, 0.2f);
            EXPECT_LE(puff->scale, 0.4f);
            EXPECT_GE(puff->index, 1);
            EXPECT_LE(puff->index, 9);
            EXPECT_LE(puff->alpha, 0.1f);
            EXPECT_GE(puff->dim, 0.006f);
            EXPECT_LE(puff->dim, 0.01f);
            EXPECT_EQ(puff->faded, 0);
        }
    }
    // Without both outcomes among the forty seeds, either the empty vent or the checks inside the
    // puff loop would go untried.
    EXPECT_TRUE(sawNone && sawSome);
}

TEST_F(VentGasTest, APuffRisesFadesInThenOutAndStartsAgainAtTheVent) {
    universe->dust[4] = platform::createImage(16, 16);
    playerPerson = station_person::New();
    playerPerson->x = 1000;
    const auto puff = ventGas::Create(1224, 300, 0.2f, 0.4f);
    puff->index = 4;
    // One step of 0.01 takes alpha from 0.995 to 1.005, so the very first update turns the puff
    // from fading in to fading out.
    puff->alpha = 0.995f;
    puff->dim = 0.01f;
    puff->scale = 0.3f;
    puff->rotate = 10;

    platform::recordingBackend()->clearCalls();
    puff->update();
    const auto drawn = testing::recordedDrawsOf(universe->dust[4]);
    ASSERT_EQ(drawn.size(), 1u);
    // World x 1224 less the player's 1000 gives 224. The recorded y and alpha are those from
    // before the step, so the puff is drawn first and moved afterwards.
    EXPECT_EQ(std::make_pair(drawn[0].x, drawn[0].y), std::make_pair(224.0f, 300.0f)) << "seen from player x 1000";
    EXPECT_FLOAT_EQ(drawn[0].state.alpha, 0.995f);
    EXPECT_FLOAT_EQ(drawn[0].state.scaleX, 0.3f);
    EXPECT_FLOAT_EQ(drawn[0].state.rotation, 10);
    EXPECT_FLOAT_EQ(platform::currentDrawState().alpha, 1) << "the drawing state is reset";
    EXPECT_FLOAT_EQ(puff->y, 300 - 0.0089f);
    EXPECT_FLOAT_EQ(puff->rotate, 10.04f);
    EXPECT_EQ(puff->faded, 1) << "alpha passed 1";

    int frames = 1;
    // The limit of 200 ends the loop even if the puff stays in its fading state.
    while (puff->faded == 1 && frames < 200) {
        puff->update();
        ++frames;
    }
    // The update above counts as frame 1, and 101 further steps bring 1.005 to about -0.005.
    EXPECT_EQ(frames, 102) << "from 1.005 down by 0.01 a frame until below 0";
    EXPECT_EQ(std::make_pair(puff->x, puff->y), std::make_pair(1224.0f, 300.0f));
    EXPECT_LE(puff->alpha, 0.1f);
}

}  // namespace
}  // namespace game
