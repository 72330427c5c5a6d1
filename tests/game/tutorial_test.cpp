// The tutorial of a new game: each hint box shows once the player has done what the one before asked, a step
// waits while its condition does not hold, and the tutorial ends after its last box.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ui_kit/timed_texts.h"
#include "game/frontend/tutorial.h"
#include "game/frontend/job_console.h"
#include "game/ships/station.h"
#include "game/frontend/station_computer.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

class TutorialTest : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        hintTexties.clear();
        ship_ = makePlayer();
        ship_->docked = 0;
        ship_->shipLoaderName = "Lochu Detra";
        station_ = smallShip::New<station>();
        createTutorial();
    }
    void TearDown() override {
        freeTutorial();
        hintTexties.clear();
        computerMode.clear();
        jobConsoleOpen = 0;
        ShipTest::TearDown();
    }

    // Moves the clock on and runs the tutorial for one frame.
    void frameAfter(int32_t ms) {
        clock_.advance(ms);
        updateTutorial();
    }

    // The lines of the hint boxes shown now, in order.
    static std::vector<std::string> boxLines() {
        std::vector<std::string> lines;
        for (size_t i = 0; i < hintTexties.size(); ++i) lines.push_back(hintTexties[i]->txt);
        return lines;
    }
    static std::string boxTitle() { return hintTexties.empty() ? "" : hintTexties.first()->txt; }

    // The player targets the station (or, with another kind, an object of that kind) at that distance.
    void targetAt(const std::string& kind, int32_t distance) {
        ship_->target = station_;
        ship_->targetClass = kind;
        ship_->targetX = static_cast<int32_t>(ship_->x) + distance;
        ship_->targetY = static_cast<int32_t>(ship_->y);
    }

    // The tutorial up to "Damaged split drive detected": the welcome box, then the split drive engaged.
    void reachTheDamagedDrive() {
        updateTutorial();
        frameAfter(3600);
        ship_->warp = 1;
        frameAfter(16);
        frameAfter(600);
        ASSERT_EQ(tutorial->id, 1001);
    }

    std::shared_ptr<playerControlled> ship_;
    std::shared_ptr<station> station_;
};

TEST_F(TutorialTest, TheWelcomeBoxShowsAfterThreeAndAHalfSecondsWhateverThePlayerDoes) {
    updateTutorial();
    ship_->warp = 1;  // the split drive counts only once the welcome box has shown
    frameAfter(3000);
    EXPECT_TRUE(hintTexties.empty());
    EXPECT_EQ(tutorial->id, 0);
    frameAfter(501);
    EXPECT_EQ(boxLines(), (std::vector<std::string>{"Welcome to 2961 Voidrend", "- Use the arrow keys to move",
                                                    "- Press -W- to split",
                                                    "- Press -F1- at any time to see a help screen"}));
    // At the left, the title in the big font, black on a box; the last line stands apart.
    const std::vector<int32_t> ys{400, 428, 440, 468};
    for (size_t i = 0; i < ys.size(); ++i) {
        const texty& line = *hintTexties[i];
        EXPECT_EQ(line.x, 20);
        EXPECT_EQ(line.y, ys[i]) << line.txt;
        EXPECT_EQ(line.bigfont, i == 0 ? 1 : 0);
        EXPECT_EQ(line.background, 1);
        EXPECT_EQ(line.r + line.g + line.b, 0);
        EXPECT_EQ(line.stayTime, 180000);
    }
    EXPECT_EQ(tutorial->id, 1);
}

TEST_F(TutorialTest, TheSplitDriveFailsHalfASecondAfterItEngages) {
    updateTutorial();
    frameAfter(3600);
    ship_->warp = 1;
    frameAfter(16);
    frameAfter(400);
    EXPECT_EQ(boxTitle(), "Welcome to 2961 Voidrend");
    EXPECT_EQ(ship_->warp, 1);
    frameAfter(200);
    EXPECT_EQ(boxLines(), (std::vector<std::string>{"Damaged split drive detected", "- You need to dock to repair...",
                                                    "- Select the nearest station by pressing -D-"}));
    EXPECT_EQ(ship_->warp, 0) << "the tutorial switches the drive off";
}

// The way to the station: each row is what the player does and the box that follows it ("" for none: the
// tutorial waits at its step).
TEST_F(TutorialTest, TargetingAndFlyingToTheStationLeadOnBoard) {
    ASSERT_NO_FATAL_FAILURE(reachTheDamagedDrive());
    struct Move {
        const char* kind;
        int32_t distance, warp, docked, ms;
        const char* box;
        int32_t step;
    };
    const Move moves[] = {
        {"Planet", 5000, 0, 0, 100, "Damaged split drive detected", 1001},  // a planet is not a station
        {"Station", 50000, 0, 0, 100, "You targeted a station", 1002},
        {"Station", 50000, 1, 0, 100, "You targeted a station", 1002},  // splitting, still far
        {"Planet", 10000, 1, 0, 100, "You targeted a station", 1002},
        {"Station", 19000, 1, 0, 100, "Press -W- to disengage split when close to the station", 1003},
        {"Station", 5000, 0, 0, 100, "Now get closer to the station", 1004},
        {"Station", 1000, 0, 0, 100, "Now get closer to the station", 1004},
        {"Station", 800, 0, 0, 100, "Ask the station for docking clearance", 1005},
        {"Station", 2000, 0, 0, 100, "Get closer to the station", 1004},  // drifting away again
        {"Station", 850, 0, 0, 100, "Ask the station for docking clearance", 1005},
        {"Station", 850, 0, 1, 100, "", 1005},  // docked: the boxes go, the welcome follows half a second later
        {"Station", 850, 0, 1, 300, "", 1005},
        {"Station", 850, 0, 1, 300, "Welcome on board", 1006},
    };
    for (const Move& move : moves) {
        targetAt(move.kind, move.distance);
        ship_->warp = move.warp;
        ship_->docked = move.docked;
        frameAfter(move.ms);
        EXPECT_EQ(boxTitle(), move.box) << move.kind << " at " << move.distance;
        EXPECT_EQ(tutorial->id, move.step) << move.kind << " at " << move.distance;
    }
    EXPECT_EQ(hintTexties.first()->stayTime, 6000);
}

TEST_F(TutorialTest, DockingWithoutAskingStillReachesTheWelcomeOnBoard) {
    ASSERT_NO_FATAL_FAILURE(reachTheDamagedDrive());
    targetAt("Station", 50000);
    frameAfter(16);
    ship_->warp = 1;
    targetAt("Station", 15000);
    frameAfter(16);
    ship_->warp = 0;
    frameAfter(16);
    ASSERT_EQ(tutorial->id, 1004);
    ship_->target = nullptr;  // docking drops the target
    ship_->docked = 1;
    frameAfter(16);
    EXPECT_EQ(tutorial->id, 1005);
    frameAfter(16);
    EXPECT_EQ(boxTitle(), "") << "the welcome waits half a second from the first docked frame";
    frameAfter(600);
    EXPECT_EQ(boxTitle(), "Welcome on board");
}

// On board: the next box waits for the shuttle, then the later ones come 15 s apart and only while the
// station computer and the job console are closed; after the last box the tutorial is gone.
TEST_F(TutorialTest, OnBoardTheBoxesWaitForTheShuttleAndClosedTerminalsThenTheTutorialEnds) {
    tutorial->id = 1006;
    tutorial->temp = 0;
    ship_->docked = 1;
    frameAfter(1000);
    EXPECT_TRUE(hintTexties.empty()) << "the player still has the ship they came in";
    ship_->shipLoaderName = "Shuttle";
    frameAfter(5);
    frameAfter(6);
    EXPECT_TRUE(hintTexties.empty()) << "10 ms after the shuttle showed up";
    frameAfter(5);
    EXPECT_EQ(boxTitle(), "Have a look around");

    computerMode = "station";
    frameAfter(16000);
    EXPECT_EQ(boxTitle(), "Have a look around") << "the station computer is open";
    computerMode.clear();
    jobConsoleOpen = 1;
    frameAfter(16);
    EXPECT_EQ(boxTitle(), "Have a look around") << "the job console is open";
    jobConsoleOpen = 0;
    frameAfter(16);
    EXPECT_EQ(boxTitle(), "Review your goals");
    EXPECT_EQ(hintTexties.size(), 4u);

    frameAfter(14000);
    EXPECT_EQ(boxTitle(), "Review your goals");
    frameAfter(1001);
    EXPECT_EQ(boxTitle(), "View the map");
    frameAfter(15001);
    EXPECT_EQ(boxTitle(), "That's it for this tutorial");
    EXPECT_EQ(hintTexties.size(), 5u);
    EXPECT_EQ(hintTexties.first()->stayTime, 15000);
    ASSERT_TRUE(tutorial);
    frameAfter(16);
    EXPECT_EQ(tutorial, nullptr);
    frameAfter(60000);
    EXPECT_EQ(boxTitle(), "That's it for this tutorial") << "nothing runs any more";
}

TEST_F(TutorialTest, FreeingDropsTheTutorialAndCreatingStartsAgain) {
    updateTutorial();
    frameAfter(3600);
    ASSERT_EQ(tutorial->id, 1);
    freeTutorial();
    EXPECT_EQ(tutorial, nullptr);
    frameAfter(16);  // nothing to run
    createTutorial();
    EXPECT_EQ(tutorial->id, -1);
}

}  // namespace
}  // namespace game
