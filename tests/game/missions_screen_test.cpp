// The active-missions page (mission cards with CANCEL) and the passengers page drawn for fixture missions.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/frontend/station_computer.h"
#include "tests/game/info_pages_fixture.h"

namespace game {
namespace {

class MissionsScreen : public testing::InfoPagesTest {
protected:
    // The big panel's top on the missions page: 600 - 460 - 50.
    static constexpr int32_t kCardsTop = 90;

    std::shared_ptr<LUAMission> activeMission(const std::string& title, const std::string& file = "cargo1.lua") {
        auto mission = std::make_shared<LUAMission>();
        mission->small = title;
        mission->filename = file;
        playerMissions.add(mission);
        return mission;
    }
    // Clicks the CANCEL button of card k: (4 + 635 - 69, card top + 110 - 30).
    void clickCancel(int32_t k) { clickAt(600, kCardsTop + 25 + 114 * k + 88); }
};

TEST_F(MissionsScreen, FourMissionsAreDrawnAsCards114PixelsApart) {
    for (const char* title : {"First run", "Second run", "Third run", "Fourth run"}) activeMission(title);
    activeScreen = kMissionsPage;
    frame();
    for (int32_t k = 0; k < 4; ++k) {
        bool found = false;
        for (const auto& call : callsOf(platform::DrawKind::Rect))
            if (call.x == 4 && call.y == kCardsTop + 25 + 114 * k && call.width == 635) found = true;
        EXPECT_TRUE(found) << "card " << k;
    }
    EXPECT_TRUE(drewText("FOURTH RUN"));
}

TEST_F(MissionsScreen, CancellingTheOnlyMissionReturnsToTheShipPage) {
    const auto first = activeMission("First run");
    const auto second = activeMission("Second run");
    missionBoard.add(second);
    activeScreen = kMissionsPage;

    clickCancel(1);
    EXPECT_FALSE(playerMissions.contains(second));
    EXPECT_FALSE(missionBoard.contains(second));
    EXPECT_EQ(ship->record.missionsCancelled, 1);
    EXPECT_EQ(activeScreen, kMissionsPage);

    clickCancel(0);
    EXPECT_TRUE(playerMissions.empty());
    EXPECT_EQ(activeScreen, kShipInfoPage);
    EXPECT_EQ(reportReveal[0][0], clock_.now()) << "with a fresh staged report";
}

TEST_F(MissionsScreen, WithoutMissionsTheShipPageShowsInstead) {
    activeScreen = kMissionsPage;
    frame();
    EXPECT_EQ(activeScreen, kShipInfoPage);
}

// As on its sibling pages, without the player's ship (its cards read the ship's upgrades) nothing is drawn.
TEST_F(MissionsScreen, WithoutThePlayersShipNothingIsDrawn) {
    activeMission("First run")->alien = 1;
    activeScreen = kMissionsPage;
    yourShip = nullptr;
    frame();
    yourShip = ship;
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(activeScreen, kMissionsPage);
}

TEST_F(MissionsScreen, ThePassengersPageListsOnlyPassengerMissions) {
    activeScreen = kPassengersPage;
    frame();
    EXPECT_TRUE(drewText("YOU HAVE NO PASSENGERS AT THE MOMENT."));

    const auto passenger = activeMission("Take her home", "passenger2.lua");
    passenger->prize = 900;
    activeMission("Take him home", "Passenger3.lua");
    frame();
    EXPECT_TRUE(drewText("THERE ARE 4 CABINS FREE."));
    EXPECT_TRUE(drewText("TAKE HER HOME"));
    EXPECT_TRUE(drewText("$900"));
    EXPECT_FALSE(drewText("TAKE HIM HOME")) << "the file name must hold \"passenger\" in lower case";
    EXPECT_FALSE(drewText("YOU HAVE NO PASSENGERS AT THE MOMENT."));

    // CANCEL at (556, y, 64, 17) with y = 600 - 460 - 21 + 45.
    // The click asks for the cancellation; the mission's next update carries it out.
    clickAt(580, 164 + 8);
    EXPECT_EQ(passenger->cancelled, 1);
    passenger->update();
    EXPECT_EQ(playerMissions.size(), 1u);
    EXPECT_FALSE(playerMissions.contains(passenger));
}

}  // namespace
}  // namespace game
