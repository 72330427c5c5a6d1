// The cockpit warning lamps: which lamp a switch lights and where, how long it stays lit, the fading split lamp,
// the name on hover and the lamps hidden during conversations.
#include <functional>
#include <memory>
#include <string>

#include "game/frontend/warning_lamps.h"
#include "tests/game/hud_fixture.h"

namespace game::testing {
namespace {

// Switches the cockpit lamps on and off and reads back what one frame of updateWarningLights
// draws. A lamp's onFor decides whether it shows: negative stays lit, a positive count runs down
// with the frames and 0 is dark. Lamps and pictures are globals, so the fixture creates them for
// each test and clears them before the base fixture shuts down. Tests clear the recording just
// before the frame they look at, because earlier frames would be counted too.
class WarningLampsTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // Each lamp gets an image object of its own, so a recorded draw can be traced to one lamp.
        for (auto& image : warningLampImages) image = std::make_shared<platform::Image>(32, 32, 1, 0);
        setupWarningLights();
        mouseAt(700, 500);  // away from the row
        clearDrawing();
    }
    void TearDown() override {
        starProximityLamp = cabinTemperatureLamp = autoflyLamp = splitScrambledLamp = nebulaProximityLamp =
            fuelScoopLamp = nullptr;
        warningLampImages = {};
        HudTest::TearDown();
    }
};

TEST_F(WarningLampsTest, EachSwitchLightsItsOwnLampInItsColourAndPlace) {
    struct Case {
        std::function<void(int32_t)> lightSwitch;
        size_t picture;  // index into warningLampImages
        int32_t x, r, g, b;
    };
    // The row starts at x 90 and goes on in steps of 25. Pictures do not follow the row: autofly
    // uses number 3 and the split lamp number 2.
    const Case cases[] = {
        {enableStarProximityLight, 0, 90, 255, 0, 0},     {enableCabinTemperatureLight, 1, 115, 255, 170, 49},
        {enableAutoflyLight, 3, 140, 255, 170, 49},       {enableSplitScrambledLight, 2, 165, 255, 255, 255},
        {enableNebulaProximityLight, 4, 190, 181, 119, 93}, {enableFuelScoopLight, 5, 215, 25, 255, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // Fresh lamps for each case, so the case's own switch is what lights anything in this
        // frame.
        setupWarningLights();
        clock_.advance(10000);  // the split lamp has long faded in
        c.lightSwitch(1);
        clearDrawing();
        updateWarningLights();
        // All the pictures are checked, not just the expected one, so a switch that lights a
        // second lamp fails as well.
        for (size_t i = 0; i < warningLampImages.size(); ++i)
            EXPECT_EQ(drawsOf(warningLampImages[i]).size(), i == c.picture ? 1u : 0u) << "picture " << i;
        const auto icon = drawsOf(warningLampImages[c.picture]);
        ASSERT_EQ(icon.size(), 1u);
        EXPECT_EQ(icon[0].x, static_cast<float>(c.x + 10));  // centred on the 20-pixel frame
        EXPECT_EQ(icon[0].y, 30.0f);
        const auto frame = drawsOf(buttonBackImage);
        ASSERT_EQ(frame.size(), 2u);  // shadow, then the frame in the lamp's colour
        EXPECT_EQ(frame[1].state.red, c.r);
        EXPECT_EQ(frame[1].state.green, c.g);
        EXPECT_EQ(frame[1].state.blue, c.b);
        EXPECT_EQ(platform::currentDrawState().alpha, 1.0f);
        c.lightSwitch(0);
        clearDrawing();
        updateWarningLights();
        EXPECT_TRUE(calls().empty()) << "switched off, it goes dark in the next frame";
    }
}

TEST_F(WarningLampsTest, ALampSwitchedOnStaysLitUntilSwitchedOffAndACountedOneGoesOut) {
    enableCabinTemperatureLight(7);  // any non-zero flag
    for (int frame = 0; frame < 500; ++frame) updateWarningLights();
    // Still negative after 500 frames, so a lamp lit by its switch does not count down.
    EXPECT_LT(cabinTemperatureLamp->onFor, 0);
    clearDrawing();
    updateWarningLights();
    EXPECT_EQ(drawsOf(warningLampImages[1]).size(), 1u);
    enableCabinTemperatureLight(0);
    EXPECT_EQ(cabinTemperatureLamp->onFor, 0);

    // A positive value is a number of frames: the two updates below use it up and the third draws
    // nothing.
    fuelScoopLamp->enable(2);
    updateWarningLights();
    updateWarningLights();
    clearDrawing();
    updateWarningLights();
    EXPECT_TRUE(drawsOf(warningLampImages[5]).empty()) << "lit for two frames only";
}

TEST_F(WarningLampsTest, TheSplitLampFadesInOverSixSecondsFromTheScrambling) {
    clock_.advance(20000);
    // The fade is measured from this moment, so it is taken from the clock after the jump and the
    // steps below count from it.
    yourShip->warp_Scramble = platform::millisecs();
    enableSplitScrambledLight(1);
    const struct {
        int32_t after;
        // The fade rises evenly to 0.99 over 6000 ms: at 3000 it is half, 0.495, and at 9000 it
        // stays at 0.99.
        float iconAlpha;
    } steps[] = {{0, 0.0f}, {3000, 0.495f}, {6000, 0.99f}, {9000, 0.99f}};
    int32_t elapsed = 0;
    for (const auto& step : steps) {
        // The steps are times since the scrambling, while the clock takes a difference, so each
        // advance is the gap from the step before.
        clock_.advance(step.after - elapsed);
        elapsed = step.after;
        clearDrawing();
        updateWarningLights();
        const auto icon = drawsOf(warningLampImages[2]);
        ASSERT_EQ(icon.size(), 1u);
        EXPECT_NEAR(icon[0].state.alpha, step.iconAlpha, 1e-4) << step.after << " ms after scrambling";
    }
}

TEST_F(WarningLampsTest, HoveringALitLampShowsItsNameBelowIt) {
    enableStarProximityLight(1);
    enableFuelScoopLight(1);
    updateWarningLights();
    EXPECT_FALSE(drewText("STAR PROXIMITY ALERT"));
    // Inside the first lamp's frame, which spans x 90 to 110, and far from the fuel scoop lamp at
    // 215, whose name must stay away though it is lit.
    mouseAt(95, 25);
    clearDrawing();
    updateWarningLights();
    EXPECT_TRUE(drewText("STAR PROXIMITY ALERT"));
    EXPECT_FALSE(drewText("FUEL SCOOP"));
    const auto boxes = callsOf(platform::DrawKind::Rect);
    ASSERT_FALSE(boxes.empty());
    // The frame's top is at 20, so the name goes to 60, and its box begins 17 above that, at 43.
    EXPECT_EQ(boxes[0].y, 60.0f - 17.0f) << "the name's box hangs 40 pixels below the lamp";
}

TEST_F(WarningLampsTest, ConversationsHideTheLampsWithoutPuttingThemOut) {
    enableStarProximityLight(1);
    conversationActive = 1;
    updateWarningLights();
    EXPECT_TRUE(drawsOf(warningLampImages[0]).empty());
    // The lamp is hidden but keeps its state, so it shows again after the conversation without
    // being switched on anew.
    EXPECT_LT(starProximityLamp->onFor, 0);
    conversationActive = 0;
    updateWarningLights();
    EXPECT_EQ(drawsOf(warningLampImages[0]).size(), 1u);
}

}  // namespace
}  // namespace game::testing
