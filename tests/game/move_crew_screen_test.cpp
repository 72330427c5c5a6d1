// The crew-transfer screen: nothing to choose while the new ship has room, MOVE only while places are free,
// MOVE BACK, FINISH once the ship is full, and the posts the moved crew take.
#include "game/frontend/move_crew_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/shipyard.h"
#include "game/ships/person.h"
#include "game/ships/player_ship.h"
#include "game/ships/ship_kinds.h"
#include "platform/recording_backend.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/terminal_fixture.h"

namespace game {
namespace {

using Names = std::vector<std::string>;

// Runs the screen one frame at a time, without its own loop: each clickRow call queues one click,
// advances the clock and takes one step, and the checks then read the text recorded for that
// frame. A row is found by its drawn text, so the names the screen lists in lower case are looked
// up in capitals.
class MoveCrewScreenTest : public testing::TerminalTest {
protected:
    void SetUp() override {
        TerminalTest::SetUp();
        you = std::make_shared<man>();
        you->name = "Jo Kell";
        player_ = makePlayer();
        // The player takes one of the three places, so two are left for the crew.
        player_->maxCrew = 3;
    }
    void TearDown() override {
        you.reset();
        // The screen's test sets this outside the fixture's own members, so it is cleared here to
        // keep a ship from reaching the next test.
        shipyardSelection = nullptr;
        TerminalTest::TearDown();
    }

    // The y of the last frame's row that shows `name`.
    static int rowOf(const std::string& name) {
        // Both the whole text and the column at x 20 must match, so the same words drawn elsewhere
        // are not taken for a row.
        for (const auto& call : testing::recordedCallsOf(platform::DrawKind::Text))
            if (call.text == name && call.x == 20) return static_cast<int>(call.y);
        ADD_FAILURE() << name << " is not listed";
        return -100;
    }
    // One frame with a click on the row's button (MOVE, MOVE BACK), or elsewhere.
    bool clickRow(MoveCrewScreen& screen, int y) {
        // Cleared before the step so the checks see this frame alone. A rowOf call in the argument
        // list has already run by now and read the frame before, which is why a test needs one
        // idle frame before its first row click.
        platform::recordingBackend()->clearCalls();
        input_->addFrame(clickAt(217 + 32, y + 8));
        clock_.advance(20);
        return screen.step();
    }
    // The click lands at y -92, above every row.
    bool idle(MoveCrewScreen& screen) { return clickRow(screen, -100); }

    std::shared_ptr<playerControlled> player_;
};

TEST_F(MoveCrewScreenTest, AShipWithRoomForEveryoneOpensNoScreen) {
    player_->crew_engineer = "ann";
    input_->addFrame(clickAt(217 + 32, 445 + 8));
    EXPECT_EQ(moveCrewScreen({"ann", "bo", "cy"}), 0);
    EXPECT_EQ(player_->crew_engineer, "ann");
    // finish() would have written the player's name here, so an empty post shows that no transfer
    // took place.
    EXPECT_EQ(player_->crew_captain, "");
}

TEST_F(MoveCrewScreenTest, MovedCrewTakeThePostsInOrderAndTheRestAreLost) {
    player_->crew_engineer = "ann";
    player_->crew_navigator = "bo";
    player_->crew_tactical = "cy";
    player_->crew_pilot = "di";
    MoveCrewScreen screen({"ann", "bo", "cy", "di"});
    EXPECT_FALSE(idle(screen));
    EXPECT_TRUE(testing::drewRecordedText("THERE ARE 2 PLACES OF 3 LEFT."));
    EXPECT_FALSE(testing::drewRecordedText("FINISH"));

    // DI goes before BO, against the list order, so the check below can tell order of moving from
    // order of listing.
    EXPECT_FALSE(clickRow(screen, rowOf("DI")));
    EXPECT_FALSE(clickRow(screen, rowOf("BO")));
    EXPECT_EQ(screen.moved(), (Names{"JO KELL", "di", "bo"}));
    EXPECT_EQ(screen.crewLeft(), (Names{"ann", "cy"}));
    EXPECT_FALSE(idle(screen));
    EXPECT_TRUE(testing::drewRecordedText("THERE ARE NO MORE PLACES LEFT ON YOUR NEW SHIP."));
    EXPECT_TRUE(testing::drewRecordedText("ALL UNMOVED CREW LEFT WILL BE LOST FOR GOOD."));

    EXPECT_FALSE(clickRow(screen, rowOf("ANN"))) << "no MOVE while the ship is full";
    EXPECT_EQ(screen.crewLeft(), (Names{"ann", "cy"}));
    EXPECT_FALSE(clickRow(screen, rowOf("JO KELL"))) << "the player's own row is no button";
    EXPECT_EQ(screen.moved().size(), 3u);

    EXPECT_FALSE(clickRow(screen, rowOf("DI")));  // MOVE BACK
    // A crew member moved back joins the end of the list instead of returning to the old place.
    EXPECT_EQ(screen.crewLeft(), (Names{"ann", "cy", "di"}));
    EXPECT_FALSE(clickRow(screen, 445)) << "no FINISH while a place is free";
    EXPECT_FALSE(clickRow(screen, rowOf("CY")));
    EXPECT_TRUE(clickRow(screen, 445));

    // Set to a ship first, so that the null check at the end proves finish() cleared it.
    shipyardSelection = std::make_shared<loadedShip>();
    screen.finish();
    // Posts go by position in the moved list, now JO KELL, bo, cy: captain, engineer, navigator.
    // The name comes out as "Jo Kell", not in the capitals of the list.
    EXPECT_EQ(player_->crew_captain, "Jo Kell");
    EXPECT_EQ(player_->crew_engineer, "bo");
    EXPECT_EQ(player_->crew_navigator, "cy");
    EXPECT_EQ(player_->crew_tactical, "") << "cy left the old post";
    EXPECT_EQ(player_->crew_pilot, "") << "di stayed behind";
    EXPECT_EQ(player_->countCrewOnBoard(), 3) << "ann stayed behind";
    EXPECT_EQ(shipyardSelection, nullptr);
}

}  // namespace
}  // namespace game
