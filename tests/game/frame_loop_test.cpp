// The frame loop driven pass by pass with scripted input, a fake clock and the recording graphics backend.
#include "game/app/frame_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "game/frontend/developer_console.h"
#include "game/frontend/pages.h"
#include "game/base/input_sampling.h"
#include "game/base/session.h"
#include "game/base/resources.h"
#include "game/ships/player_ship.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/collision.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/recording_backend.h"
#include "platform/text.h"
#include "tests/game/scripted_input.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

using testing::keyHitsFrame;
using Trace = std::vector<std::string>;

class FrameLoopTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        platform::setGraphicsDriver(platform::GraphicsDriver::Recording);
        ASSERT_TRUE(platform::openGraphics(1024, 768));
        input_ = std::make_shared<platform::ScriptedInputSource>();
        platform::setInputSource(input_);
        cursorImage = std::make_shared<platform::Image>(8, 8, 1, 0);
        activeScreen = 0;
        newGameRequested = 0;
        pendingLoadFile.clear();
        screenFadeAlpha = 1;
        screenFadeAlpha2 = 1;
        yourShip = nullptr;
        universe = std::make_shared<Tuniverse>();
        platform::collisionLayers().clear();
    }
    void TearDown() override {
        platform::setInputSource(nullptr);
        platform::closeGraphics();
        cursorImage = nullptr;
        yourShip = nullptr;
        universe = nullptr;
        developerConsole = nullptr;
        TempFolderTest::TearDown();
    }

    // Runs one pass with the given input and returns the steps that ran.
    Trace pass(platform::ScriptedFrame frame = {}, const FrameStepObserver& also = {}) {
        input_->addFrame(std::move(frame));
        Trace trace;
        frameLoopStep([&](std::string_view step) {
            trace.emplace_back(step);
            if (also) also(step);
        });
        return trace;
    }
    static bool ran(const Trace& trace, const std::string& step) {
        return std::find(trace.begin(), trace.end(), step) != trace.end();
    }
    static size_t at(const Trace& trace, const std::string& step) {
        return static_cast<size_t>(std::find(trace.begin(), trace.end(), step) - trace.begin());
    }

    platform::FakeClock clock_;
    std::shared_ptr<platform::ScriptedInputSource> input_;
};

TEST_F(FrameLoopTest, APassRunsItsStepsInOrderAndEndsWithCursorPresentAndSleep) {
    platform::ScriptedFrame frame;
    frame.mouseX = 300;
    frame.mouseY = 200;
    size_t layerEntriesAtCursor = 99;
    int presentedBeforePresent = -1;
    int32_t clockAtSleep = 0;
    const Trace trace = pass(frame, [&](std::string_view step) {
        if (step == "fade") {  // something drawn into a collision layer late in the pass
            auto image = std::make_shared<platform::Image>(1, 1, 1, 0);
            image->framePixels(0).fill(platform::makePixel(255, 255, 255));
            platform::collisionLayers().write(image, 0, {}, 1, image);
            ASSERT_EQ(platform::collisionLayers().writtenCount(), 1u);
        }
        if (step == "cursor") layerEntriesAtCursor = platform::collisionLayers().writtenCount();
        if (step == "present") presentedBeforePresent = platform::recordingBackend()->framesPresented();
        if (step == "sleep") clockAtSleep = platform::millisecs();
    });

    const Trace expected = {"end on signal", "sample input", "ship load queue", "clear screen", "frame counter",
                            "frame input", "screen shake", "pending load", "loading screen", "game music",
                            "pirate station", "mouse hits", "universe update", "universe draw", "updateSmallShips",
                            "drawSmallShips", "drawBackgroundShips", "particles", "space battles", "overlord.update", "missions",
                            "junk", "draw hud", "developer panel", "conversations", "camera shutter", "tutorial",
                            "tooltip and screen frame", "ship list", "texties", "fade in space", "fade",
                            "collision layers", "cursor", "present", "ship update counts", "sleep"};
    EXPECT_EQ(trace, expected);

    EXPECT_EQ(layerEntriesAtCursor, 0u) << "collision layers are cleared before the cursor is drawn";
    EXPECT_EQ(platform::recordingBackend()->framesPresented(), presentedBeforePresent + 1);
    EXPECT_EQ(platform::millisecs(), clockAtSleep + 1) << "the pass ends with a 1 ms sleep";

    // The screen is cleared first and the cursor drawn last, at the mouse, white and opaque over a hidden pointer.
    const auto& calls = platform::recordingBackend()->calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().kind, platform::DrawKind::Clear);
    const platform::DrawCall& cursor = calls.back();
    EXPECT_EQ(cursor.kind, platform::DrawKind::Image);
    EXPECT_EQ(cursor.image, cursorImage);
    EXPECT_EQ(cursor.x, 300);
    EXPECT_EQ(cursor.y, 200);
    EXPECT_EQ(cursor.state.alpha, 1.0f);
    EXPECT_EQ(cursor.state.blend, platform::kAlphaBlend);
    EXPECT_FALSE(platform::recordingBackend()->cursorVisible());
}

TEST_F(FrameLoopTest, EscapeOpensTheOptionsMenuOnlyWhenNoPageIsOpen) {
    platform::ScriptedFrame escape;
    escape.hits = {platform::key::kEscape};

    Trace trace = pass(escape, [&](std::string_view step) {
        if (step == "options menu") input_->addFrame(keyHitsFrame({platform::key::kEscape}));  // closes it again
    });
    EXPECT_TRUE(ran(trace, "options menu"));
    EXPECT_EQ(at(trace, "options menu"), at(trace, "sample input") + 1);

    // With a page open the Escape hit is left to the page, which closes.
    activeScreen = 3;
    trace = pass(escape);
    EXPECT_FALSE(ran(trace, "options menu"));
    EXPECT_EQ(activeScreen, 0);

    trace = pass();
    EXPECT_FALSE(ran(trace, "options menu"));
}

// While the developer console shows, it takes the frame's keys: Escape opens no menu and the game sees no key
// hit but F12's, which still saves a screenshot with the console drawn before it.
TEST_F(FrameLoopTest, TheDeveloperConsoleTakesTheKeysWhileItShows) {
    setupDeveloperConsole();
    Trace trace = pass(keyHitsFrame({121}));
    ASSERT_TRUE(developerConsoleOpen());
    EXPECT_LT(at(trace, "frame input"), at(trace, "developer console input"));

    const platform::ScriptedFrame keys = keyHitsFrame({platform::key::kEscape, 'S', platform::key::kF12});
    int32_t gameSawS = -1, gameSawF12 = -1;
    trace = pass(keys, [&](std::string_view step) {
        if (step != "updateSmallShips") return;
        gameSawS = keyHitThisFrame('S');
        gameSawF12 = keyHitThisFrame(platform::key::kF12);
    });
    EXPECT_FALSE(ran(trace, "options menu"));
    EXPECT_EQ(gameSawS, 0);
    EXPECT_EQ(gameSawF12, 1);
    EXPECT_LT(at(trace, "developer console"), at(trace, "screenshot"));

    trace = pass(keyHitsFrame({121}));
    EXPECT_FALSE(developerConsoleOpen());
    EXPECT_FALSE(ran(pass(), "developer console"));
}

// Debug mode asks no question of its own: Left Shift held with a hit of Q asks nothing. (An Escape waits in the
// input for a question that would be asked.)
TEST_F(FrameLoopTest, InDebugModeShiftAndQAskNothing) {
    debugMode = 1;
    platform::ScriptedFrame shiftQ;
    shiftQ.held = {platform::key::kLeftShift};
    shiftQ.hits = {'Q'};
    input_->addFrame(shiftQ);
    pass(keyHitsFrame({platform::key::kEscape}));
    debugMode = 0;
    for (const auto& call : platform::recordingBackend()->calls())
        EXPECT_EQ(platform::lower(call.text).find("clearance"), std::string::npos) << call.text;
}

TEST_F(FrameLoopTest, F12SavesANumberedScreenshot) {
    platform::ScriptedFrame f12;
    f12.hits = {platform::key::kF12};
    Trace trace = pass(f12);
    ASSERT_TRUE(ran(trace, "screenshot"));
    EXPECT_LT(at(trace, "fade"), at(trace, "screenshot"));
    EXPECT_LT(at(trace, "screenshot"), at(trace, "collision layers"));
    EXPECT_TRUE(std::filesystem::exists("screenshots/ingame000.png"));

    trace = pass();
    EXPECT_FALSE(ran(trace, "screenshot"));
    pass(f12);
    EXPECT_TRUE(std::filesystem::exists("screenshots/ingame001.png"));
}

TEST_F(FrameLoopTest, BlackFades) {
    // Fade 2 draws a black cover every pass and stops at the first value not above 0.001.
    screenFadeAlpha2 = 0.0105f;
    screenFadeAlpha = 0.0005f;
    for (int i = 0; i < 4; ++i) pass();
    EXPECT_NEAR(screenFadeAlpha2, 0.0005f, 1e-6);
    platform::recordingBackend()->clearCalls();
    pass();
    EXPECT_NEAR(screenFadeAlpha2, 0.0005f, 1e-6);
    const auto& calls = platform::recordingBackend()->calls();
    const auto cover = std::find_if(calls.begin(), calls.end(), [](const platform::DrawCall& c) {
        return c.kind == platform::DrawKind::Rect && c.width == 1024 && c.height == 768;
    });
    ASSERT_NE(cover, calls.end());
    EXPECT_NEAR(cover->state.alpha, 0.0005f, 1e-6);
    EXPECT_EQ(cover->state.red, 0);
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const platform::DrawCall& c) {
                  return c.kind == platform::DrawKind::Rect;
              }),
              1) << "fade 1 has stopped";

    // A load pending after the pass's pending-load step (which carries out or refuses a request at once)
    // restarts both fades; fade 1 holds while the player is docked, fade 2 goes on.
    yourShip = smallShip::New<playerControlled>();
    yourShip->docked = 1;
    Trace trace = pass({}, [](std::string_view step) {
        if (step == "loading screen") pendingLoadFile = "save/x.2961";
    });
    EXPECT_TRUE(ran(trace, "load restarts fades"));
    EXPECT_FALSE(ran(trace, "fade in space"));
    EXPECT_FLOAT_EQ(screenFadeAlpha, 1.0f);
    EXPECT_FLOAT_EQ(screenFadeAlpha2, 0.995f);
    pendingLoadFile.clear();
    yourShip->docked = 0;
    pass();
    EXPECT_FLOAT_EQ(screenFadeAlpha, 1.0f - 0.0056f);
}

TEST_F(FrameLoopTest, RequestedNewGameStartsOnceAndMouseHitsAreTaken) {
    newGameRequested = 1;
    platform::ScriptedFrame click;
    click.mouseHits = {1, 3};
    Trace trace = pass(click, [&](std::string_view step) {
        if (step == "new game") input_->addFrame(keyHitsFrame({platform::key::kEscape}));  // skips the intro
    });
    EXPECT_TRUE(ran(trace, "new game"));
    EXPECT_EQ(newGameRequested, 0);
    EXPECT_EQ(mouseHit1, 1);
    EXPECT_EQ(mouseHit2, 0);
    EXPECT_EQ(mouseHit3, 1);
    trace = pass();
    EXPECT_FALSE(ran(trace, "new game"));
    EXPECT_EQ(mouseHit1, 0);
}

}  // namespace
}  // namespace game
