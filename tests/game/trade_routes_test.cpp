// Trade routes: making them, the profitable tips and the routes from a system, the list's order and drawing,
// and the price-moving routes of the import/export marks.
#include "game/stations/trade_routes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <set>

#include "game/stations/economy.h"
#include "game/stations/goods.h"
#include "game/ships/station.h"
#include "game/ships/system_stations.h"
#include "game/stations/story_director.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/random.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/galaxy_fixture.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

// Exercises the global tradeRoutes list: making routes, picking tips from it, sorting, drawing and
// filling it from a galaxy's economy. The fixture supplies three named systems, and the first
// tests build routes between them with prices or profits set by hand. The last two generate a
// galaxy and run its economy from a fixed seed, and then let computeTradeRoutes fill the list.
// Creating a route also enters it in the list, so the tests often ignore the returned pointer and
// look at the list instead.
class TradeRoutesTest : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        initGoods();
        testing::resetWorld();
        a_ = named("Kelt");
        b_ = named("Ormo");
        c_ = named("Pyre");
    }
    void TearDown() override {
        // The list is global and outlives the fixture, so routes left here would upset the counts
        // and positions the next test expects.
        tradeRoutes.clear();
        ShipTest::TearDown();
    }
    static std::shared_ptr<system> named(const std::string& name) {
        auto s = system::New();
        s->name = name;
        return s;
    }
    std::shared_ptr<system> a_, b_, c_;
};

TEST_F(TradeRoutesTest, ARouteKeepsTheProfitOfWhenItWasMade) {
    a_->stock_BaseCost[3] = 100;
    b_->stock_BaseCost[3] = 260;
    const auto route = goodTradeRoute::create(a_, b_, 3);
    // Destination price less source price: 260 - 100 = 160.
    EXPECT_EQ(route->profit, 160);
    EXPECT_EQ(route->life, 0);
    // Worked out afresh, the profit would now be 50 - 100 = -50; the stored 160 must stay.
    b_->stock_BaseCost[3] = 50;
    EXPECT_EQ(route->profit, 160);
    ASSERT_EQ(tradeRoutes.size(), 1u);
    EXPECT_EQ(tradeRoutes.first(), route);
}

TEST_F(TradeRoutesTest, TipsNeedAProfitAbove7AndRoutesFromASystemStartThere) {
    const auto poor = goodTradeRoute::create(a_, b_, 1);
    // The profit is written by hand to sit exactly on the limit: 7 gives no tip, 8 below does.
    poor->profit = 7;
    EXPECT_EQ(pickProfitableTradeRoute(), nullptr);
    const auto rich = goodTradeRoute::create(b_, c_, 2);
    rich->profit = 8;
    // The pick is repeated because one lucky draw would not show that the poor route is left out.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(pickProfitableTradeRoute(), rich);

    std::set<std::shared_ptr<goodTradeRoute>> fromB;
    const auto other = goodTradeRoute::create(b_, a_, 4);
    // Sixty draws make it practically certain that both routes from b_ turn up; the route from a_
    // must not.
    for (int i = 0; i < 60; ++i) fromB.insert(pickTradeRouteFrom(b_));
    EXPECT_EQ(fromB, (std::set<std::shared_ptr<goodTradeRoute>>{rich, other}));
    // c_ is only a destination here, so no route starts there.
    EXPECT_EQ(pickTradeRouteFrom(c_), nullptr);
}

TEST_F(TradeRoutesTest, TheListSortsLargestProfitFirstAndDrawsOneRowPerRoute) {
    // The profits go in unsorted, so the update has to move the routes: 30 to the front and 5 to
    // the back.
    for (int32_t profit : {5, 30, 12}) goodTradeRoute::create(a_, b_, 0)->profit = profit;
    updateTradeRoutes();
    EXPECT_EQ(tradeRoutes[0]->profit, 30);
    EXPECT_EQ(tradeRoutes[1]->profit, 12);
    EXPECT_EQ(tradeRoutes[2]->profit, 5);

    platform::setFont(testing::monospacedFont());
    platform::recordingBackend()->clearCalls();
    drawTradeRoutes(10, 100);
    std::set<float> rows;
    for (const auto& call : testing::recordedCallsOf(platform::DrawKind::Text))
        if (call.text == "Titanium" && call.x == 10) rows.insert(call.y);  // not its shadow, one pixel off
    ASSERT_EQ(rows.size(), 3u);
    // Three rows have two gaps between them, so 24 pixels means 12 per row.
    EXPECT_EQ(*rows.rbegin() - *rows.begin(), 24);

    tradeRoutes.clear();
    platform::recordingBackend()->clearCalls();
    drawTradeRoutes(10, 100);
    EXPECT_TRUE(testing::drewRecordedText("THERE ARE NO TRADE ROUTES"));
}

TEST_F(TradeRoutesTest, PriceMovingRoutesMakeTheGoodCheapAndDearButAreNoTip) {
    const auto route = goodTradeRoute::createEffect(a_, b_, 5);  // Gold, base price 250
    // The profit stays 0 although the prices end up at least 300 apart, which keeps the route
    // under the limit for tips.
    EXPECT_EQ(route->profit, 0);
    EXPECT_GE(route->life, 20000);
    EXPECT_LE(route->life, 60000);
    // From 40% up to just under 70% of the base price: 250 * 0.4 = 100 and 250 * 0.7 = 175.
    EXPECT_GE(a_->stock_BaseCost[5], 100);
    EXPECT_LT(a_->stock_BaseCost[5], 175);
    EXPECT_GE(b_->stock_BaseCost[5], a_->stock_BaseCost[5] + 300);
    EXPECT_EQ(b_->majorImportIndex, 5) << "the marks are rebuilt";
    EXPECT_EQ(pickProfitableTradeRoute(), nullptr);
}

TEST_F(TradeRoutesTest, MarkedRoutesRunFromEachExportToAnImporterMoreThan25AwayThenPriceMovingRoutesFollow) {
    testing::generateGalaxy();
    platform::seedRandom(11);
    overlord->generateEconomy();
    // Routes are compared from index 0 below, so this one would shift every position if it
    // survived.
    goodTradeRoute::create(a_, b_, 0);  // replaced
    struct Market {
        int32_t importGood, exportGood;
        std::array<int32_t, 32> prices;
    };
    // The marks and prices are copied first, because price-moving routes change prices and rebuild
    // the marks, so the state afterwards no longer shows what the choice was based on.
    std::map<std::shared_ptr<system>, Market> before;
    for (const auto& s : universe->systems) before[s] = {s->majorImportIndex, s->majorExportIndex, s->stock_BaseCost};

    computeTradeRoutes();

    std::size_t n = 0;
    for (const auto& a : universe->systems) {
        const Market& from = before[a];
        const auto good = static_cast<std::size_t>(from.exportGood);
        std::set<std::shared_ptr<system>> buyers;
        // The gap counts in either direction and must exceed 25: against an export price of 100, a
        // buyer at 126 or 74 qualifies and one at 125 does not.
        for (const auto& [b, to] : before)
            if (b != a && to.importGood == from.exportGood && std::abs(to.prices[good] - from.prices[good]) > 25)
                buyers.insert(b);
        // A system without a buyer gets no route, so n stays put and the next system is matched
        // with the same list entry.
        if (buyers.empty()) continue;
        ASSERT_LT(n, tradeRoutes.size());
        const auto route = tradeRoutes[n++];
        EXPECT_EQ(route->fromStation.lock(), a);
        // Several buyers may qualify and any of them will do, so membership is checked, not one
        // fixed system.
        EXPECT_TRUE(buyers.count(route->toStation.lock())) << a->name;
        EXPECT_EQ(route->carryingIndex, from.exportGood);
        EXPECT_EQ(route->life, 0);
    }
    // Without this the loop could pass having compared nothing.
    ASSERT_GT(n, 0u);
    // Whatever follows the n marked routes must be price-moving: profit 0 and a life of at least
    // 20000.
    const std::size_t effects = tradeRoutes.size() - n;
    EXPECT_GE(effects, 1u);
    EXPECT_LE(effects, 3u);
    for (; n < tradeRoutes.size(); ++n) {
        const auto route = tradeRoutes[n];
        EXPECT_EQ(route->profit, 0);
        EXPECT_GE(route->life, 20000);
        EXPECT_NE(route->fromStation.lock()->name, route->toStation.lock()->name);
    }
}

TEST_F(TradeRoutesTest, MarkedRoutesStopWhenOnlyOneSystemHasStationsAndDoNothingWithoutSystems) {
    universe->systems.clear();
    goodTradeRoute::create(a_, b_, 0);
    computeTradeRoutes();
    EXPECT_EQ(tradeRoutes.size(), 1u) << "a galaxy without systems leaves the routes alone";

    testing::generateGalaxy();
    platform::seedRandom(4);
    overlord->generateEconomy();
    const auto kept = *std::find_if(universe->systems.begin(), universe->systems.end(),
                                    [](const auto& s) { return systemHasStations(*s); });
    // Each station's old flag is remembered so that it can be put back at the end.
    std::vector<std::pair<std::shared_ptr<station>, int32_t>> hidden;
    for (const auto& s : universe->systems)
        if (s != kept)
            for (const auto& st : allStationsHere(*s)) {
                hidden.emplace_back(st, st->available);
                st->available = 0;
            }
    // Confirms the setup: with the other stations unavailable, only the kept system can be drawn.
    ASSERT_EQ(getAnyRandomSystem(1), kept);
    computeTradeRoutes();
    // A life of 0 marks an ordinary route; a price-moving one would have at least 20000.
    for (const auto& route : tradeRoutes) EXPECT_EQ(route->life, 0) << "no price-moving route between one system";
    for (const auto& [st, available] : hidden) st->available = available;
}

}  // namespace
}  // namespace game
