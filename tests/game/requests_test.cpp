// The game's request queue: requests are acted on oldest first, once, including those posted while acting; a
// clear (a new game) drops what waits. And a request's way through the program: a passenger boarding the
// player's ship has the program collect the portraits; acting on requests reads out the player's ship.
#include "game/base/requests.h"

#include <gtest/gtest.h>

#include "game/app/requests_acted_on.h"
#include "game/base/player_readout.h"
#include "game/stations/passengers.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

TEST(RequestQueue, ActsOnEachRequestOnceOldestFirstAndAClearDropsWhatWaits) {
    RequestQueue queue;
    queue.post(RequestKind::PassengerPortraits, 1, "first");
    queue.post(RequestKind::PassengerPortraits, 2, "second");
    std::vector<int32_t> seen;
    queue.consume([&](const Request& request) {
        seen.push_back(request.number);
        if (request.number == 1) queue.post(RequestKind::PassengerPortraits, 3, "posted while acting");
    });
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_TRUE(queue.empty());
    queue.consume([&](const Request&) { ADD_FAILURE() << "acted on twice"; });

    for (int32_t number : {1, 2, 3}) queue.post(RequestKind::PassengerPortraits, number);
    seen.clear();
    queue.consume([&](const Request& request) {
        seen.push_back(request.number);
        queue.clear();  // as a new game started by the first request does
    });
    EXPECT_EQ(seen, (std::vector<int32_t>{1}));
    EXPECT_TRUE(queue.empty());
}

class RequestsActedOn : public testing::ShipTest {
protected:
    void TearDown() override {
        gameRequests.clear();
        releasePassengerImages();
        ShipTest::TearDown();
    }
};

TEST_F(RequestsActedOn, APassengerBoardingThePlayersShipHasTheProgramCollectThePortraits) {
    releasePassengerImages();
    gameRequests.clear();
    const auto player = makePlayer();
    player->passenger_quarters = 1;
    player->addCrewmember("Ada Quell", "passenger", 0);
    EXPECT_FALSE(passengerImages) << "collected by the program, not by the ship";
    EXPECT_FALSE(gameRequests.empty());
    actOnGameRequests();
    EXPECT_TRUE(passengerImages);
    EXPECT_TRUE(gameRequests.empty());
}

TEST_F(RequestsActedOn, ActingOnRequestsReadsOutThePlayersShipForWhatIsDrawnNext) {
    const auto player = makePlayer();
    player->docked = 1;
    actOnGameRequests();
    EXPECT_TRUE(playerReadout.docked) << "refreshed with no request waiting: the HUD is drawn next";
    player->docked = 0;
    gameRequests.post(RequestKind::PassengerPortraits, 0);
    actOnGameRequests();
    EXPECT_FALSE(playerReadout.docked);
}

}  // namespace
}  // namespace game
