// Entering a star system in the generated galaxy: wrecks and junk from the system's seed, traffic from the
// clock, no traders without stations, the order of a trader's placement draws, a trader of a belt in a system
// without belts, the first visit's scan against the markers of later visits, a destroyed system.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "game/ships/cargo_carrier.h"
#include "game/ships/pirate.h"
#include "game/ships/station.h"
#include "game/ships/system_stations.h"
#include "game/universe/body.h"
#include "game/ships/derelict.h"
#include "game/universe/lightning.h"
#include "game/universe/star_system.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "tests/game/random_rewind.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

// Enters star systems of a generated galaxy through loadSystem() and examines the ships, junk,
// messages and HUD markers it leaves in global lists. The fixture generates the galaxy first, then
// looks up the home system and puts the player at its first station. Helpers copy wrecks, junk and
// traders into plain tuples, so one visit can still be compared with the next after the lists have
// been refilled. Moving the clock between visits changes the traffic, while whatever comes from
// the system's seed has to stay the same.
class SystemEntry : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        testing::generateGalaxy();
        home_ = universe->getSystemByName("andinti");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use home_
        // without checking it again.
        ASSERT_TRUE(home_);
        // at(0) throws if the system has no station, where [] would read past the end.
        const auto st = compileStationsHere(*home_, 1).at(0);
        auto player = makePlayer();
        player->x = st->x;
        player->y = st->y;
        player->sys = home_;
    }

    using Wreck = std::tuple<std::string, double, double, float>;
    // The tuples are compared exactly and in list order, floating-point values included, because
    // the same seed must repeat the same draws in the same sequence.
    static std::vector<Wreck> wrecks() {
        std::vector<Wreck> found;
        for (const auto& w : shipsOfClass<derelict>(currentShips)) found.emplace_back(w->name, w->x, w->y, w->angle);
        return found;
    }
    using Piece = std::tuple<float, float, int32_t, float, float, float>;
    static std::vector<Piece> pieces() {
        std::vector<Piece> found;
        for (const auto& p : junkList) found.emplace_back(p->x, p->y, p->frame, p->sx, p->rotation, p->rot_speed);
        return found;
    }
    using Trader = std::tuple<std::string, double, double>;
    static std::vector<Trader> traders() {
        std::vector<Trader> found;
        for (const auto& t : shipsOfClass<cargoCarrier>(currentShips)) found.emplace_back(t->name, t->x, t->y);
        return found;
    }

    std::shared_ptr<system> home_;
};

TEST_F(SystemEntry, TwoVisitsLayOutTheSameWrecksAndJunkButOtherTraffic) {
    // Set before loading so that the visit has a lightning target to set, which is checked below.
    home_->lightningSystem = 1;
    home_->loadSystem();
    const auto firstWrecks = wrecks();
    const auto firstPieces = pieces();
    const auto firstTraders = traders();
    EXPECT_GE(firstWrecks.size(), 3u);
    EXPECT_LE(firstWrecks.size(), 4u);
    EXPECT_FALSE(firstPieces.empty());
    EXPECT_GE(firstTraders.size(), 3u) << "three to five traders";
    EXPECT_EQ(yourShip->sys.lock(), home_);
    EXPECT_TRUE(currentShips.contains(yourShip));
    EXPECT_EQ(universe->newBackgroundIndex, home_->backgroundFrame);
    EXPECT_EQ(lightningTarget, 1.0f);
    // Wrecks, traders, pirates and stations are all queued for loading; the player's own ship is
    // not part of the sum.
    EXPECT_EQ(shipLoadQueue.size(), firstWrecks.size() + firstTraders.size() + shipsOfClass<pirate>(currentShips).size() +
                                        compileStationsHere(*home_, 1).size());
    for (const auto& w : shipsOfClass<derelict>(currentShips))
        EXPECT_EQ(w->imageFileName.rfind("data/images/junk/wreck", 0), 0u) << w->imageFileName;

    // The traffic depends on the clock, so without this step the second visit could repeat the
    // first one's traders.
    clock_.advance(12345);
    home_->loadSystem();
    EXPECT_EQ(wrecks(), firstWrecks);
    EXPECT_EQ(pieces(), firstPieces);
    EXPECT_NE(traders(), firstTraders);
}

TEST_F(SystemEntry, ASystemWithoutStationsGetsNoTraders) {
    const auto empty = universe->getSystemByName("liaaway");
    ASSERT_TRUE(compileStationsHere(*empty, 1).empty());
    yourShip->x = empty->x;
    yourShip->y = empty->y;
    empty->loadSystem();
    EXPECT_TRUE(traders().empty());
    // Nine piles of five make a minimum of 45 pieces.
    EXPECT_GE(pieces().size(), 9u * 5u) << "at least nine piles of at least five pieces";
}

TEST_F(SystemEntry, ATraderNearAStationHasItsAngleDrawnBeforeItsDistance) {
    const auto stations = compileStationsHere(*home_, 1);
    ASSERT_GE(stations.size(), 2u);
    // The traders of a visit that wait near a station: the others arrive from 2480 units out or more.
    const auto nearStations = [&] {
        std::vector<std::shared_ptr<cargoCarrier>> found;
        for (const auto& t : shipsOfClass<cargoCarrier>(currentShips))
            if (std::any_of(stations.begin(), stations.end(),
                            [&](const auto& st) { return std::hypot(t->x - st->x, t->y - st->y) <= 1210; }))
                found.push_back(t);
        return found;
    };
    std::vector<std::shared_ptr<cargoCarrier>> waiting;
    // Whether a trader waits near a station is a matter of chance, so up to 20 visits are tried,
    // each with a new clock value.
    for (int visit = 0; visit < 20 && waiting.empty(); ++visit) {
        clock_.advance(1000);  // the traffic is drawn from the clock
        home_->loadSystem();
        waiting = nearStations();
    }
    ASSERT_FALSE(waiting.empty()) << "no visit put a trader near a station";

    // Somewhere among the draws of the visit: the station, the angle and the distance, in that order or swapped.
    const auto placementDraws = [&](bool angleFirst) {
        return testing::drewRecently(4000, [&] {
            const auto& st = stations[static_cast<std::size_t>(platform::Rand(0, static_cast<int32_t>(stations.size()) - 1))];
            // The angle and the distance are drawn in separate statements because C++ does not fix
            // the order in which operands of one expression are evaluated, and the order is what
            // is being tested.
            int32_t a = 0, d = 0;
            if (angleFirst) {
                a = platform::Rand(1, 360);
                d = platform::Rand(130, 1200);
            } else {
                d = platform::Rand(130, 1200);
                a = platform::Rand(1, 360);
            }
            const double x = platform::toInt(st->x + platform::cosDeg(a) * d);
            const double y = platform::toInt(st->y + platform::sinDeg(a) * d);
            // Exact equality works because these coordinates go through the same rounding as the
            // trader's.
            return std::any_of(waiting.begin(), waiting.end(), [&](const auto& t) { return t->x == x && t->y == y; });
        });
    };
    EXPECT_TRUE(placementDraws(true));
    // The swapped order must match nowhere, which also shows that the match above is not mere
    // coincidence.
    EXPECT_FALSE(placementDraws(false)) << "the distance was drawn before the angle";
}

// A trader drawn to wait at a belt, in a system that has none, waits as far out around the system's centre,
// heading in toward it.
TEST_F(SystemEntry, ATraderOfABeltInASystemWithoutBeltsWaitsAroundItsCentre) {
    // Belts are taken out of the global list; the assertion after the loop compiles the system's
    // belts afresh to prove that none is left.
    for (const auto& belt : home_->compileAsteroidsHere()) asteroidBelts.remove(belt);
    ASSERT_TRUE(home_->compileAsteroidsHere().empty());
    const auto aroundTheCentre = [&](const cargoCarrier& t) {
        const double d = std::hypot(t.x - home_->x, t.y - home_->y);
        // The bearing runs from the centre out to the trader, so a trader heading inward has the
        // opposite angle. One due east has bearing 0 and angle 180: 0 - 360 = -360, which
        // std::remainder folds to 0. Without the folding, equal directions a full turn apart would
        // look different.
        const double bearing = std::atan2(t.y - home_->y, t.x - home_->x) * 180 / M_PI;
        return d >= 9919 && d <= 24801 && std::abs(std::remainder(bearing - (t.angle + 180), 360)) < 0.1;
    };
    bool found = false;
    for (int visit = 0; visit < 20 && !found; ++visit) {
        clock_.advance(1000);  // the traffic is drawn from the clock
        home_->loadSystem();
        const auto placed = shipsOfClass<cargoCarrier>(currentShips);
        found = std::any_of(placed.begin(), placed.end(), [&](const auto& t) { return aroundTheCentre(*t); });
    }
    EXPECT_TRUE(found) << "no visit put a trader around the centre";
}

TEST_F(SystemEntry, TheFirstVisitScansAndLaterVisitsGiveTheMarkers) {
    home_->loadSystem();
    // The first visit only announces the scan, notes its start time in detect_wait and marks the
    // system visible; the markers wait for a later visit.
    ASSERT_EQ(informationList.size(), 1u);
    EXPECT_EQ(informationList[0]->txt, "SCANNING CURRENT SYSTEM...");
    EXPECT_EQ(informationList[0]->important, 1);
    EXPECT_EQ(home_->detect_wait, clock_.now());
    EXPECT_TRUE(mainHud->items.empty());
    EXPECT_EQ(home_->visible, 1);

    // Emptied so that a repeated scan message on the second visit would be noticed.
    informationList.clear();
    home_->loadSystem();
    EXPECT_TRUE(informationList.empty());
    std::size_t bodies = 0;
    // Counts every body except the sun, the comparison adding 1 or 0.
    for (const auto& b : home_->planets) bodies += b.get() != home_->sun1.get();
    // The leading 1 is the system's own marker, which comes first in the list and is flagged
    // special.
    const std::size_t expected =
        1 + home_->compileAsteroidsHere().size() + bodies + 3 + compileStationsHere(*home_, 1).size();
    ASSERT_EQ(mainHud->items.size(), expected);
    EXPECT_EQ(mainHud->items[0]->target.get(), home_.get());
    EXPECT_EQ(mainHud->items[0]->special, 1);
    for (const auto& st : compileStationsHere(*home_, 1)) EXPECT_TRUE(mainHud->getHudItemFromObject(st.get()));
}

TEST_F(SystemEntry, ADestroyedSystemGetsNoShipsNoMarkersAndJunkAtItsStations) {
    home_->destroyed = 1;
    // Marked as already visited, a state in which markers would normally appear, so the empty HUD
    // below is due to the destruction and not to a first scan.
    home_->visible = 1;
    home_->loadSystem();
    EXPECT_TRUE(traders().empty());
    EXPECT_TRUE(mainHud->items.empty());
    const auto stations = compileStationsHere(*home_, 1);
    std::size_t nearStations = 0;
    for (const auto& p : junkList)
        for (const auto& st : stations)
            if (std::abs(p->x - st->x) <= 800 && std::abs(p->y - st->y) <= 800) {
                ++nearStations;
                // Stops at the first station in range, so a piece lying near two stations is
                // counted once.
                break;
            }
    // The smallest pile has 100 pieces, so two stations, for example, need at least 200.
    EXPECT_GE(nearStations, 100u * stations.size()) << "a pile of 100 to 250 pieces at every station";
}

}  // namespace
}  // namespace game
