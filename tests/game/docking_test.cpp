// Docking and undocking, stepped frame by frame through the station's and the ships' real updates on a fake
// clock: a ship flying in from afar through every state to docked, a second ship waiting in the queue for its
// turn, the short cuts of the docking machine, leaving in the order of the undocking list, the station's side
// (permission, docking once, its turn and its queues), and the traffic of the home system in a new game.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/base/geometry.h"
#include "game/app/new_game.h"
#include "game/ships/world_update.h"
#include "game/ships/cargo_carrier.h"
#include "game/ships/ship_orders.h"
#include "game/ships/station.h"
#include "game/universe/star_system.h"
#include "platform/maths.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

// A carrier that plans nothing of its own and remembers every docking state it passed through.
class DockingShip : public cargoCarrier {
public:
    using cargoCarrier::cargoCarrier;
    int32_t decideWhatToDo(int32_t, const std::vector<std::string>&, const std::string&) override { return 0; }
    std::string update() override {
        if (states.empty() || states.back() != dock_part) states.push_back(dock_part);
        return cargoCarrier::update();
    }
    std::vector<std::string> states;
};

class Docking : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        station_ = station::Create("station.png", "Korva", 0, 0, system::New());
        currentShips.add(station_);  // as entering its system does
        station_->beenGenerated = 1;
        station_->angle = 90;
    }

    // A ship at (x, y) heading away from the station, with a "dock" order for it.
    std::shared_ptr<DockingShip> shipWithDockOrder(const std::string& name, double x, double y) {
        auto ship = smallShip::New<DockingShip>();
        ship->makeThisOfShipKind(getShipKindByName("Tarsa Hauler"));
        ship->name = name;
        ship->active = 1;
        ship->beenGenerated = 1;
        ship->docked = 0;
        ship->x = x;
        ship->y = y;
        ship->angle = getAngle(0, 0, x, y) + 90;
        taskThing::Create(ship, "dock", 0, 0, "dock - Korva")->obj = station_;
        return ship;
    }
    // One frame of the world: the station and then the ships, as the world update runs them.
    void frame(const std::vector<std::shared_ptr<DockingShip>>& ships) {
        clock_.advance(16);
        station_->update();
        for (const auto& ship : ships) ship->update();
    }

    std::shared_ptr<station> station_;
};

TEST_F(Docking, AShipFromAfarPassesEveryStateAndEndsDockedAtRest) {
    auto ship = shipWithDockOrder("TR-1", 3000, 0);
    const auto order = ship->getCurrentTask();
    for (int i = 0; i < 60 * 600 && ship->docked == 0; ++i) frame({ship});
    ASSERT_EQ(ship->docked, 1) << "still " << ship->dock_part;
    EXPECT_EQ(ship->states, (std::vector<std::string>{"none", "get to station", "permission 0", "permission",
                                                      "line up 1", "line up", "final approach", "dock"}));
    EXPECT_EQ(ship->dock_part, "none");
    EXPECT_EQ(ship->speed(), 0);
    EXPECT_EQ(ship->x, station_->x);
    EXPECT_EQ(ship->y, station_->y);
    EXPECT_EQ(order->complete, 1);
    EXPECT_EQ(station_->dockedShips, std::vector<std::string>{"TR-1"});
    EXPECT_TRUE(station_->dockingListOfShips.empty());
    EXPECT_EQ(ship->stationDockedName, "korva");
    EXPECT_EQ(ship->stationState, "walking");
    frame({ship});
    frame({ship});
    EXPECT_TRUE(ship->tasks.empty()) << "the completed order leaves on the next step";
    ship->Draw(0, 0);
    EXPECT_EQ(ship->drawnOnce, 0) << "a docked ship is not drawn";
}

TEST_F(Docking, ASecondShipWaitsAtItsPlaceUntilItIsFirstInTheQueue) {
    auto first = shipWithDockOrder("TR-1", 600, 0);
    auto second = shipWithDockOrder("TR-2", -600, 0);
    // The first asks first and docks at once; the second joins the queue behind it.
    for (int i = 0; i < 60 * 600 && first->docked == 0; ++i) {
        frame({first, second});
        if (first->docked == 0 && second->dock_part == "in a queue 2") {
            ASSERT_EQ(station_->dockingListOfShips, (std::vector<std::string>{"TR-1", "TR-2"}));
            // Gliding into place 2 of the queue, out from the station along its heading turned by the queue angle.
            const double a = station_->angle + station_->DOCKING_QUEUE_ANGLE;
            const double r = station_->DOCKING_QUEUE_DISTANCE + station_->DOCKING_QUEUE_EXTRA_PER * 2;
            EXPECT_LT(getDistance(second->x, second->y, platform::cosDeg(a) * r, platform::sinDeg(a) * r), 60);
        }
    }
    ASSERT_EQ(first->docked, 1);
    EXPECT_EQ(second->docked, 0);
    EXPECT_EQ(second->states, (std::vector<std::string>{"none", "get to station", "permission", "in a queue 0",
                                                        "in a queue 1", "in a queue 2"}));
    for (int i = 0; i < 60 * 600 && second->docked == 0; ++i) frame({first, second});
    ASSERT_EQ(second->docked, 1) << "still " << second->dock_part;
    EXPECT_EQ(second->states.at(6), "line up 1") << "once first in the queue it lines up";
    EXPECT_EQ(station_->dockedShips, (std::vector<std::string>{"TR-1", "TR-2"}));
}

TEST_F(Docking, ShortCutsNearTheStationAndAtTheHeadOfTheQueue) {
    // Arriving 650 out, a ship asks at once instead of flying to the point in front of the station.
    auto near = shipWithDockOrder("TR-1", 650, 0);
    for (int i = 0; i < 6; ++i) frame({near});
    EXPECT_EQ(near->states, (std::vector<std::string>{"none", "get to station", "permission", "line up 1"}));

    // A ship that finds itself first in the queue as it starts for its place lines up at once.
    auto waiting = shipWithDockOrder("TR-2", -300, 0);
    waiting->dock_part = "in a queue 1";
    station_->dockingListOfShips = {"tr-2"};
    frame({waiting});
    frame({waiting});
    EXPECT_EQ(waiting->dock_part, "line up 1");

    // A ship whose undocking was cut short starts the docking machine afresh instead of waiting for ever.
    auto stray = shipWithDockOrder("TR-3", 5000, 0);
    stray->dock_part = "move away";
    frame({stray});
    frame({stray});
    EXPECT_EQ(stray->dock_part, "get to station");
}

TEST_F(Docking, ShipsUndockInTheOrderOfTheListAndMoveAway) {
    auto ship = shipWithDockOrder("TR-1", 0, 0);
    ship->clearAllTasks();
    station_->dock(ship, 0);
    ship->docked = 1;
    ship->enginePower = 10;  // clear of the station in a few steps
    auto order = taskThing::Create(ship, "undock", 0, 0, "undock - Korva");
    order->obj = station_;
    smallShip::New<DockingShip>()->name = "TR-0";
    station_->undockListofShips = {"TR-0"};  // another ship leaves first
    for (int i = 0; i < 10; ++i) frame({ship});
    EXPECT_EQ(ship->docked, 1);
    EXPECT_EQ(station_->undockListofShips, (std::vector<std::string>{"TR-0", "TR-1"})) << "joined once";

    station_->undockListofShips.erase(station_->undockListofShips.begin());
    frame({ship});
    frame({ship});
    EXPECT_EQ(ship->docked, 0);
    EXPECT_EQ(ship->dock_part, "move away");
    EXPECT_TRUE(station_->dockedShips.empty());
    EXPECT_NEAR(ship->angle, station_->angle, 2 * station::kTurnPerFrame) << "it leaves the way the station faces";
    for (int i = 0; i < 200 && order->complete == 0; ++i) frame({ship});
    EXPECT_EQ(order->complete, 1);
    EXPECT_EQ(ship->dock_part, "none");
    EXPECT_GT(getDistance(ship->x, ship->y, 0, 0), 450);
    EXPECT_TRUE(station_->undockListofShips.empty());
}

TEST_F(Docking, AnUndockingCanEndByChanceNearTheStationLeavingTheNameInTheList) {
    auto ship = shipWithDockOrder("TR-1", 0, 0);
    ship->clearAllTasks();
    ship->docked = 1;
    ship->enginePower = 0;  // it never gets clear
    auto order = taskThing::Create(ship, "undock", 0, 0, "undock - Korva");
    order->obj = station_;
    for (int i = 0; i < 60 * 600 && order->complete == 0; ++i) frame({ship});
    EXPECT_EQ(order->complete, 1);
    EXPECT_EQ(ship->dock_part, "none");
    EXPECT_LT(getDistance(ship->x, ship->y, 0, 0), 450);
    EXPECT_EQ(station_->undockListofShips, std::vector<std::string>{"TR-1"});
}

TEST_F(Docking, TheStationLetsOneShipInAtOnceDocksEachOnceTurnsAndForgetsShipsThatAreGone) {
    auto a = shipWithDockOrder("TR-1", 900, 0);
    auto b = shipWithDockOrder("TR-2", 900, 0);
    EXPECT_EQ(station_->askPermissionToDock(a), 1);
    EXPECT_EQ(station_->askPermissionToDock(b), 0);
    EXPECT_EQ(station_->askPermissionToDock(b), 0);
    EXPECT_EQ(station_->dockingListOfShips, (std::vector<std::string>{"TR-1", "TR-2"}));
    auto player = makePlayer();
    EXPECT_EQ(station_->askPermissionToDock(player), 0);
    EXPECT_EQ(station_->dockingListOfShips.size(), 2u) << "the player's ship is answered by a dialogue instead";

    a->angle = 10;
    a->shield = 5;
    station_->dock(a, 0);
    station_->dock(a, 0);
    EXPECT_EQ(station_->dockedShips, std::vector<std::string>{"TR-1"});
    EXPECT_EQ(a->angle, station_->angle);

    const float heading = station_->angle;
    b->clearYourself();  // gone while it waited
    station_->undockListofShips = {"TR-9"};
    station_->update();
    EXPECT_FLOAT_EQ(station_->angle, heading + station::kTurnPerFrame);
    EXPECT_TRUE(station_->dockingListOfShips.empty());
    EXPECT_TRUE(station_->undockListofShips.empty());
}

TEST_F(Docking, TheHomeSystemsTrafficFliesDocksAndUndocksInANewGame) {
    testing::generateGalaxy();
    startNewGame(1);  // without the intro
    const auto carriers = shipsOfClass<cargoCarrier>(currentShips);
    ASSERT_FALSE(carriers.empty());
    std::map<std::string, std::pair<double, double>> start;
    for (const auto& c : carriers) start[c->name] = {c->x, c->y};
    std::set<std::string> docked, undocked, moved;
    for (int f = 0; f < 60 * 400; ++f) {
        clock_.advance(16);
        shipToLoadFromPipe::updateLoadShipPipeline();
        updateShipsInPlayerSystem();
        for (const auto& c : carriers) {
            if (!currentShips.contains(c)) continue;
            if (c->x != start[c->name].first || c->y != start[c->name].second) moved.insert(c->name);
            if (c->docked != 0) docked.insert(c->name);
            else if (docked.count(c->name) != 0) undocked.insert(c->name);
        }
    }
    EXPECT_EQ(moved.size(), carriers.size());
    EXPECT_FALSE(docked.empty());
    EXPECT_FALSE(undocked.empty());
}

}  // namespace
}  // namespace game
