// Timed duty tasks driven frame by frame with scripted keys and clicks on a fake clock: the engine repair counted
// in taps, clicking the marked rectangle, the queue where only the first task runs, the bars laid side by side,
// the time limit with the captain's displeasure, docking ending the tasks, and removal by name.
#include <gtest/gtest.h>

#include <limits>

#include "game/ui_kit/timed_texts.h"
#include "game/base/input_sampling.h"
#include "game/ships/ship_lists.h"
#include "game/ships/duty_tasks.h"
#include "game/ships/player_ship.h"
#include "game/ships/person.h"
#include "tests/game/frontend_fixture.h"
#include "tests/game/scripted_input.h"

namespace game {
namespace {

// Plays duty tasks through frame(), which samples scripted input, refreshes the frame's input
// state and then runs updateAllTasks, so a tap or click acts in the frame that carries it. The
// tests share the globals taskList, informationList, yourShip and you, which the fixture sets up
// and empties around each test. Time moves only through clock_: 16 milliseconds after a frame,
// plus what a test adds. Completion takes two frames: one sets complete, and the next drops the
// task from the list and starts its successor.
constexpr int kComma = 188, kFullStop = 190;

// Gives each test an undocked ship and a player of known job and standing, so that a change in
// either can be measured from a fixed start.
class DutyTasks : public testing::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        taskList.clear();
        informationList.clear();
        yourShip = smallShip::New<playerControlled>();
        // Docking ends every task, so the ship has to be undocked before a task can run.
        yourShip->docked = 0;
        you = std::make_shared<man>();
        // Any job but captain will do here: a captain loses no standing when a task runs out.
        you->job = "first mate";
        you->captainLike = 50;
    }
    void TearDown() override {
        // These globals outlive a test, so they are emptied here before the base fixture takes
        // down what it set up.
        taskList.clear();
        informationList.clear();
        currentShips.clear();
        yourShip.reset();
        you.reset();
        FrontEndTest::TearDown();
    }

    // One frame as the frame loop runs it: input sampled, then the tasks.
    void frame(platform::ScriptedFrame input = {}) {
        // The log is emptied first, so the drawing checks after a frame see that frame alone.
        platform::recordingBackend()->clearCalls();
        sample(std::move(input));
        updateFrameInput();
        mouseHit1 = platform::mouseHit(1);
        updateAllTasks();
        // The clock moves after the tasks have run, so a frame runs at the very time the test has
        // set before calling it.
        clock_.advance(16);
    }
    // The labels drawn in the bars at the bottom of the screen, left to right.
    static std::vector<platform::DrawCall> barLabels() {
        std::vector<platform::DrawCall> found;
        for (const auto& call : testing::recordedCallsOf(platform::DrawKind::Text))
            if (call.y > 560) found.push_back(call);
        return found;
    }
};

TEST_F(DutyTasks, AnEngineRepairCompletesOnTheTapAfterItsCountAndRestoresTheEngines) {
    yourShip->setDamage("engines", 20);
    auto repair = task_repair_engine::create(3);
    EXPECT_EQ(repair->friendlyName, "REPAIR ENGINE");
    EXPECT_EQ(repair->time_to_complete, 25000);
    EXPECT_FLOAT_EQ(repair->disappointmentValue, 0.2f);
    addTask(repair);
    ASSERT_EQ(repair->running, 1);
    ASSERT_EQ(repair->minimised, 0) << "the first task shows its panel";

    frame();
    EXPECT_TRUE(testing::drewRecordedText("3/3"));
    frame(testing::keyHitsFrame({kComma, kFullStop}));
    EXPECT_EQ(repair->amount, 2) << "both keys in one frame count once";
    EXPECT_TRUE(testing::drewRecordedText("2/3"));
    frame(testing::keyHitsFrame({kFullStop}));
    frame(testing::keyHitsFrame({kComma}));
    // The taps took the count from 3 to 2, 1 and 0, yet the task is still open at 0; it takes a
    // fourth tap to complete it and repair the engines.
    EXPECT_EQ(repair->amount, 0);
    EXPECT_EQ(taskExists("repair engine"), 1);
    EXPECT_EQ(yourShip->getDamage("engines"), 20);
    frame(testing::keyHitsFrame({kComma}));
    EXPECT_EQ(repair->complete, 1);
    EXPECT_EQ(yourShip->getDamage("engines"), 100);
    frame();
    EXPECT_TRUE(taskList.empty());
    EXPECT_TRUE(testing::drewRecordedText("REPAIR ENGINE")) << "the ended task's bar is drawn once more";
    EXPECT_TRUE(informationList.empty());
}

TEST_F(DutyTasks, ATouchRectTaskEndsOnAClickInsideItsRectangleOnly) {
    auto touch = task_touchRect::create(200, 150, 40, 30);
    addTask(touch);
    // The rectangle covers x from 200 to 240, so 260 misses it on the right and 199 by one pixel
    // on the left, while y 160 is inside for both.
    frame(testing::clickFrame(260, 160));
    frame(testing::clickFrame(199, 160));
    EXPECT_EQ(touch->complete, 0);
    bool marked = false;
    for (const auto& call : testing::recordedCallsOf(platform::DrawKind::Rect))
        marked |= call.x == 200 && call.y == 150 && call.width == 40 && call.height == 30 &&
                  call.state.red == 255 && call.state.green == 0 && call.state.alpha == 0.3f;
    EXPECT_TRUE(marked);
    frame(testing::clickFrame(220, 160));
    EXPECT_EQ(touch->complete, 1);
    frame();
    EXPECT_TRUE(taskList.empty());
}

TEST_F(DutyTasks, OnlyTheFirstTaskRunsAndTheNextStartsWhenItEnds) {
    auto first = task_touchRect::create(200, 150, 40, 30);
    first->setName("AB");  // 2 characters of 10 pixels: a bar of 35
    auto second = task_repair_engine::create(1);  // a long name: a bar of 80
    auto third = task_touchRect::create(0, 0, 5, 5);
    addTask(first);
    addTask(second);
    addTask(third);
    EXPECT_EQ(second->running, 0);
    frame(testing::keyHitsFrame({kComma, kComma}));
    EXPECT_EQ(second->amount, 1) << "a queued task takes no input";
    const auto labels = barLabels();
    ASSERT_EQ(labels.size(), 3u);
    // The bars start at x 10 and lie end to end, each label 10 pixels inside its bar. The third is
    // therefore at 10 + 35 + 80 + 10 = 135.
    EXPECT_EQ(labels[0].x, 10 + 10);
    EXPECT_EQ(labels[1].x, 10 + 35 + 10);
    EXPECT_EQ(labels[2].x, 10 + 35 + 80 + 10);
    EXPECT_EQ(labels[0].y, 600 - 30 + 4) << "a shown task's bar stands higher";
    EXPECT_EQ(labels[1].y, 600 - 20 + 4);

    // The wait separates the time the second task was added from the time its turn comes, so the
    // startTime check below can tell them apart.
    clock_.advance(5000);
    frame(testing::clickFrame(220, 160));
    EXPECT_EQ(second->running, 0) << "the first task ends on the next frame";
    // Read after the frame has advanced the clock, this is the time at which the next frame runs
    // and hands over the turn.
    const int32_t endedAt = clock_.now();
    frame();
    EXPECT_EQ(second->running, 1);
    EXPECT_EQ(second->startTime, endedAt);
    EXPECT_EQ(second->minimised, 0);
    EXPECT_EQ(third->running, 0);
}

TEST_F(DutyTasks, ATaskThatRunsOutDispleasesTheCaptainUnlessThePlayerIsTheCaptain) {
    // The second captain's task runs while the millisecond counter wraps.
    const struct {
        const char* job;
        int32_t clockAt;
    } cases[] = {{"first mate", platform::kClockStart}, {"captain", platform::kClockStart},
                 {"captain", std::numeric_limits<int32_t>::max() - 10000}};
    for (const auto& [job, clockAt] : cases) {
        SCOPED_TRACE(::testing::Message() << job << " from " << clockAt);
        // The clock is set before the task is added, because a first task starts running at once
        // and its time counts from there.
        clock_.set(clockAt);
        informationList.clear();
        you->job = job;
        you->captainLike = 50;
        auto repair = task_repair_engine::create(5);
        addTask(repair);
        frame();
        // The first frame added 16, so the next one runs at 16 + 24980 = 24996, just short of the
        // limit of 25000. With another 16 and the 10 below, the last runs at 25022, past it.
        clock_.advance(24980);
        frame();
        EXPECT_EQ(taskList.size(), 1u) << "within its time";
        clock_.advance(10);
        frame();
        EXPECT_TRUE(taskList.empty());
        EXPECT_TRUE(barLabels().empty()) << "a task that ran out draws no bar";
        const bool captain = std::string(job) == "captain";
        // The loss is the task's disappointmentValue: 50 - 0.2 = 49.8.
        EXPECT_FLOAT_EQ(you->captainLike, captain ? 50 : 49.8f);
        if (captain) EXPECT_TRUE(informationList.empty());
        else {
            ASSERT_FALSE(informationList.empty());
            EXPECT_EQ(informationList.last()->txt,
                      "YOU COULD NOT COMPLETE YOUR TASK IN THE ALLOTED TIME. CAPTAIN IS DISPLEASED WITH YOU.");
        }
    }
}

TEST_F(DutyTasks, ATaskThatRunsOutHandsTheTurnToTheNext) {
    auto first = task_repair_engine::create(5);
    auto next = task_touchRect::create(0, 0, 5, 5);
    addTask(first);
    addTask(next);
    // Exactly the time limit has passed when the frame runs, which already counts as run out.
    clock_.advance(25000);
    frame();
    ASSERT_EQ(taskList.size(), 1u);
    EXPECT_EQ(taskList.first(), next);
    EXPECT_EQ(next->running, 1) << "the queue does not stall behind a task that ran out";
    EXPECT_EQ(next->minimised, 0);
}

TEST_F(DutyTasks, DockingEndsEveryTaskAtOnceWithoutComplaint) {
    addTask(task_repair_engine::create(3));
    addTask(task_touchRect::create(0, 0, 5, 5));
    frame();
    yourShip->docked = 1;
    frame();
    EXPECT_TRUE(taskList.empty());
    EXPECT_TRUE(informationList.empty());
    EXPECT_FLOAT_EQ(you->captainLike, 50);
}

TEST_F(DutyTasks, TasksAreFoundAndRemovedByNameIgnoringCaseAndTheNextTakesItsTurn) {
    auto repair = task_repair_engine::create(3);
    repair->setName("repair engines");
    auto waiting = task_touchRect::create(0, 0, 5, 5);
    addTask(repair);
    addTask(waiting);
    EXPECT_EQ(taskExists("REPAIR Engines"), 1);
    // The whole name must match; sharing its first word is not enough, and removing an unknown
    // name leaves the list as it was.
    EXPECT_EQ(taskExists("repair warp"), 0);
    removeTaskByName("repair warp");
    EXPECT_EQ(taskList.size(), 2u);
    removeTaskByName("Repair Engines");
    ASSERT_EQ(taskList.size(), 1u);
    EXPECT_EQ(taskList.first(), waiting);
    // No frame has run since the removal, so removeTaskByName itself must start the next task.
    EXPECT_EQ(waiting->running, 1);
}

TEST_F(DutyTasks, ClickingARunningTasksBarHidesAndShowsItsPanel) {
    auto repair = task_repair_engine::create(3);
    addTask(repair);
    // A shown panel's bar starts at y 570, so this click lands 5 pixels into it. Once the panel is
    // hidden the bar drops to 580, which is why the second click is 10 pixels lower.
    frame(testing::clickFrame(20, 600 - 30 + 5));
    EXPECT_EQ(repair->minimised, 1);
    // A further frame gives a log drawn entirely with the panel hidden.
    frame();
    EXPECT_FALSE(testing::drewRecordedText("3/3")) << "a hidden panel is not drawn";
    frame(testing::clickFrame(20, 600 - 20 + 5));
    EXPECT_EQ(repair->minimised, 0);
}

}  // namespace
}  // namespace game
