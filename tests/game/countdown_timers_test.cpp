// Countdown timers: their texts, pausing together with the ships' timed orders, and the timer panel.
#include "game/stations/countdown_timers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "game/frontend/pages.h"
#include "game/base/input_sampling.h"
#include "game/ships/ship_lists.h"
#include "game/ships/ship_orders.h"
#include "game/ships/small_ship.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/scripted_input.h"

namespace game {
namespace {

// Runs the countdown timers against a fake clock: time moves only when a test advances it, so
// remaining times can be compared to the millisecond. A timer's text and time left are refreshed
// by an update, which is why the tests advance the clock first, then update, then check. The
// timers sit in one list shared by the whole program, so it is emptied before and after each test.
// The drawing tests read the recorded draw calls back instead of looking at pixels.
class CountdownTimerTest : public testing::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        platform::setFont(testing::monospacedFont(6, 12));  // timer texts fit their 38-pixel buttons
        gameTimer::timers.clear();
    }
    void TearDown() override {
        gameTimer::timers.clear();
        currentShips.clear();
        activeScreen = 0;
        mouseHit1 = 0;
        platform::setInputSource(nullptr);
        DrawingTest::TearDown();
    }

    // The text a timer shows with `left` ms remaining.
    std::string shownWith(int32_t left) {
        // The text is already set on creation, so no update is needed before reading it. The timer
        // stays in the shared list until TearDown.
        const auto timer = gameTimer::Create("t", "", left);
        return timer->timeString;
    }

    platform::FakeClock clock_;
};

TEST_F(CountdownTimerTest, TextsOfTheRemainingTime) {
    const auto timer = gameTimer::Create("Escort", "reach the station", 0);
    // Setting the time from text replaces the 0 given on creation and refreshes the shown text: 2
    // * 60 + 30 = 150 seconds, or 150000 ms.
    timer->setCountDownFromString("02:30");
    EXPECT_EQ(timer->countdown, 150000);
    EXPECT_EQ(timer->timeString, "2:30");
    EXPECT_EQ(timer->name, "escort");
    EXPECT_EQ(timer->desc, "REACH THE STATION");

    EXPECT_EQ(shownWith(65000), "1:05");
    // Part seconds are cut off, not rounded: 9500 ms shows 9, padded to two digits.
    EXPECT_EQ(shownWith(9500), "0:09");
    EXPECT_EQ(shownWith(600000), "10:00");
}

TEST_F(CountdownTimerTest, RunsOutStopsAndStaysListed) {
    const auto timer = gameTimer::Create("t", "", 1000);
    // One millisecond past the end leaves -1 ms, the smallest overrun, which must not show as a
    // negative time.
    clock_.advance(1001);
    timer->update();
    EXPECT_EQ(timer->timeString, "0:00") << "just below 0";
    EXPECT_EQ(timer->isFinished(), 1);
    EXPECT_EQ(timer->active, 1) << "noticed at the next update";
    clock_.advance(5000);
    timer->update();
    EXPECT_EQ(timer->active, 0);
    EXPECT_EQ(timer->timeString, "0:00") << "well past its end it still shows 0:00";
    clock_.advance(5000);
    gameTimer::updateAllTimers();
    // 1000 - 1001 - 5000 = -5001. The last 5000 ms are not counted because the timer was already
    // inactive when they passed.
    EXPECT_EQ(timer->getTimeLeft(), -5001) << "a stopped timer keeps its last values";
    EXPECT_EQ(gameTimer::getTimerFromName("T"), timer);
}

TEST_F(CountdownTimerTest, PausingTogetherSkipsThePausedTimeForTimersAndTimedOrders) {
    const auto a = gameTimer::Create("a", "", 60000);
    const auto b = gameTimer::Create("b [hidden]", "", 90000);
    // These 10 seconds pass without an update, so the timers still hold their starting values when
    // the pause begins.
    clock_.advance(10000);
    const auto miner = smallShip::New<smallShip>();
    const auto mining = taskThing::Create(miner, "MINE", 0, 0, "");
    // Only the mining order should move: 20000 plus the 30000 ms pause gives 50000.
    mining->m1 = 20000;
    const auto trader = smallShip::New<smallShip>();
    const auto going = taskThing::Create(trader, "goto", 0, 0, "");
    going->m1 = 20000;

    gameTimer::pauseAllTimers();  // the options menu opens...
    clock_.advance(30000);
    gameTimer::updateAllTimers();
    EXPECT_EQ(a->getTimeLeft(), 60000) << "a paused timer keeps its time left (texts of its last update)";
    gameTimer::unPauseAllTimers();  // ...and closes after 30 s
    gameTimer::updateAllTimers();
    // Of the 40 seconds gone by, only the 10 before the pause count: 60000 - 10000 here, and 90000
    // - 10000 for the hidden timer.
    EXPECT_EQ(a->getTimeLeft(), 50000);
    EXPECT_EQ(b->getTimeLeft(), 80000);
    EXPECT_EQ(mining->m1, 50000) << "the mining order's time is moved on by the pause";
    EXPECT_EQ(going->m1, 20000) << "other orders are not timed";

    a->unpause();  // never paused since: ignored
    gameTimer::updateAllTimers();
    EXPECT_EQ(a->getTimeLeft(), 50000);
}

TEST_F(CountdownTimerTest, RemovingAndLookingUp) {
    const auto a = gameTimer::Create("first", "", 1000);
    gameTimer::Create("second", "", 1000);
    EXPECT_EQ(gameTimer::getTimerFromName("FIRST"), a);
    // The local pointer keeps the object alive, so the failed lookup below shows that it left the
    // list, not that it was destroyed.
    a->removeTimer();
    EXPECT_EQ(gameTimer::getTimerFromName("first"), nullptr);
    EXPECT_EQ(gameTimer::timers.size(), 1u);
    gameTimer::removeAllTimers();
    EXPECT_TRUE(gameTimer::timers.empty());
}

TEST_F(CountdownTimerTest, PanelDrawsVisibleTimersRightToLeftColouredByTheirPartLeft) {
    const auto low = gameTimer::Create("low", "", 100000);
    // The clock moves before the other two timers are created, so they start full while this one
    // has 15000 of 100000 ms left.
    clock_.advance(85000);
    low->update();  // 15% left
    gameTimer::Create("secret [hidden]", "", 100000);
    gameTimer::Create("full", "", 100000);
    platform::recordingBackend()->clearCalls();

    gameTimer::drawAllTimers_Ex();
    std::vector<platform::DrawCall> captions = callsOf(platform::DrawKind::Text);
    ASSERT_EQ(captions.size(), 2u) << "the hidden timer is not drawn";
    EXPECT_EQ(captions[0].text, "0:15");
    EXPECT_EQ(captions[1].text, "1:40");
    EXPECT_FLOAT_EQ(captions[0].x - captions[1].x, 43) << "each next visible timer 43 pixels further left";

    // Finds a button by the left edge of its rectangle and returns the draw state it was recorded
    // with, whose colour is then compared.
    const auto colourAt = [&](float left, float right) {
        for (const auto& call : callsOf(platform::DrawKind::Rect))
            if (call.x >= left && call.x < right) return call.state;
        ADD_FAILURE() << "no button between " << left << " and " << right;
        return platform::DrawState{};
    };
    // The first button spans 642 to 680 and the next starts 43 further left, at 599: 38 pixels of
    // button and a gap of 5.
    const platform::DrawState red = colourAt(642, 680), green = colourAt(599, 637);
    EXPECT_EQ(std::tie(red.red, red.green, red.blue), std::make_tuple(237, 28, 36)) << "below 20%";
    EXPECT_EQ(std::tie(green.red, green.green, green.blue), std::make_tuple(0, 166, 80)) << "80% and more";
    EXPECT_EQ(platform::currentDrawState().green, 255) << "white afterwards";
}

TEST_F(CountdownTimerTest, HoveringShowsTheDescriptionAndAClickOpensTheMissionsPage) {
    const auto timer = gameTimer::Create("t", "find the wreck", 60000);
    auto input = std::make_shared<platform::ScriptedInputSource>();
    platform::setInputSource(input);
    // The left edge of the rightmost button, 642, so the mouse at 652 is well inside it.
    const int buttonX = 800 - 120 - 38;
    input->addFrame(testing::mouseAtFrame(buttonX + 10, 10));
    platform::sampleInput();
    mouseHit1 = 1;
    platform::recordingBackend()->clearCalls();

    gameTimer::drawAllTimers_Ex();
    const auto shown = texts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "FIND THE WRECK"), shown.end());
    EXPECT_EQ(activeScreen, 7);
    EXPECT_EQ(mouseHit1, 0) << "the click is used up";

    input->addFrame(testing::mouseAtFrame(10, 300));
    platform::sampleInput();
    platform::recordingBackend()->clearCalls();
    gameTimer::drawAllTimers_Ex();
    const auto unhovered = texts();
    EXPECT_EQ(std::count(unhovered.begin(), unhovered.end(), "FIND THE WRECK"), 0) << "not hovered";
    // The mouse is still away from the button, so only the toggle can bring the description back.
    timer->toggleDescOn();
    platform::recordingBackend()->clearCalls();
    gameTimer::drawAllTimers_Ex();
    const auto always = texts();
    EXPECT_NE(std::find(always.begin(), always.end(), "FIND THE WRECK"), always.end()) << "shown permanently";
}

}  // namespace
}  // namespace game
