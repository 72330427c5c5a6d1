// Goods and trading: the table's lookups, buying and selling at a system's market, best buys and the market
// statistics, on small hand-made galaxies.
#include "game/stations/goods.h"

#include <gtest/gtest.h>

#include "game/ships/player_ship.h"
#include "game/ships/station.h"
#include "game/stations/trade_routes.h"
#include "game/universe/star_system.h"
#include "tests/game/galaxy_fixture.h"

namespace game {
namespace {

// Trades with and gathers figures from systems whose price and stock are set by hand, so each
// expected number can be worked out on paper. market() makes a system and usually a station in it;
// the trade functions are given the station but change the stock of its system. The ship starts
// each test with a hold of 40. Stations are kept in the order they were made, so stations_[0]
// belongs to the first market of a test that has one.
class Goods : public ::testing::Test {
protected:
    void SetUp() override {
        testing::resetWorld();
        tradeRoutes.clear();
        initGoods();
        ship_ = smallShip::New<playerControlled>();
        ship_->actualCargoSize = 40;
    }
    void TearDown() override { tradeRoutes.clear(); }

    // A system with one available station, its price and stock of good `good` set.
    std::shared_ptr<system> market(const std::string& name, int32_t good, int32_t price, int32_t stock,
                                   bool withStation = true) {
        // A system made without a station adds nothing to stations_, so indexes there count
        // stations and not systems.
        auto s = system::New();
        s->name = name;
        s->stock_BaseCost[good] = price;
        s->stock_BaseAvail[good] = stock;
        if (withStation) stations_.push_back(station::Create("pic.png", name + " station", 0, 0, s));
        return s;
    }

    std::shared_ptr<playerControlled> ship_;
    std::vector<std::shared_ptr<station>> stations_;
};

TEST_F(Goods, GoodIndexIgnoresCaseAndUnknownNamesGiveTitanium) {
    EXPECT_EQ(getGoodIndex("ALUMINIUM"), 1);
    EXPECT_EQ(getGoodIndex("hydrogen fuel"), 14);
    EXPECT_EQ(getGoodIndex("a grade sika"), 31);
    // Index 0 is also a real good, so a caller cannot tell an unknown or empty name from that good
    // by the result.
    EXPECT_EQ(getGoodIndex("nonsense"), 0);
    EXPECT_EQ(getGoodIndex(""), 0);
    EXPECT_EQ(goodName[14], "Hydrogen Fuel");
    EXPECT_EQ(goodBasePrice[10], 1000);
    EXPECT_EQ(goodBaseAvail[23], 17000);
    EXPECT_EQ(goodCategory[24], "food");
}

TEST_F(Goods, GoodsPricedStrictlyAboveAPriceInTableOrder) {
    EXPECT_EQ(listGoodsPricedAbove(300), (platform::TextList{"Diamond", "Crystal", "Jeffscredium", "Coe-Apris"}));
    EXPECT_EQ(listGoodsPricedAbove(299.5f).size(), 5u) << "Hemingstone at 300 joins";
    EXPECT_TRUE(listGoodsPricedAbove(1000).empty());
}

TEST_F(Goods, BuyingStopsAtTheHoldTheStockOrTheMoney) {
    const auto s = market("Vega", 4, 7, 100);
    // The money is the limit here: 50 / 7 gives 7 whole units for 49, which leaves 1 in hand and
    // 93 in stock.
    ship_->money = 50;
    EXPECT_EQ(buyGoods(*ship_, *stations_[0], 4, 10), 49) << "$50 buys 7 units at $7";
    EXPECT_EQ(ship_->cargo[4], 7);
    EXPECT_EQ(s->stock_BaseAvail[4], 93);
    EXPECT_EQ(ship_->money, 1);
    EXPECT_TRUE(ship_->record.moneyHistory.empty()) << "trade is not recorded in the money history";

    ship_->money = 1000;
    // Of the hold's 40, 7 are taken, so 33 units are bought for 231 although the money would pay
    // for more.
    EXPECT_EQ(buyGoods(*ship_, *stations_[0], 4, 100), 33 * 7) << "the hold has 33 tonnes free";
    EXPECT_EQ(ship_->getCargoFree(), 0);
    EXPECT_EQ(buyGoods(*ship_, *stations_[0], 4, 10), 0) << "a full hold buys nothing";
    EXPECT_EQ(ship_->cargo[4], 40);
    EXPECT_EQ(s->stock_BaseAvail[4], 60);

    ship_->actualCargoSize = 1000;
    // The stock is the limit now: 100 - 7 - 33 leaves 60 units for 420, while 769 in money and a
    // hold of 1000 would allow more.
    EXPECT_EQ(buyGoods(*ship_, *stations_[0], 4, 500), 60 * 7) << "no more than the stock";
    EXPECT_EQ(s->stock_BaseAvail[4], 0);
}

TEST_F(Goods, SellingAddsToStockAtTheUnchangedPrice) {
    const auto s = market("Vega", 9, 440, 5);
    ship_->cargo[9] = 3;
    // 3 units at 440 make 1320, and the stock grows from 5 to 8.
    EXPECT_EQ(sellGoods(*ship_, *stations_[0], 9, 3), 1320);
    EXPECT_EQ(ship_->money, 1320);
    EXPECT_EQ(ship_->cargo[9], 0);
    EXPECT_EQ(s->stock_BaseAvail[9], 8);
    EXPECT_EQ(s->stock_BaseCost[9], 440);
}

TEST_F(Goods, TradeWithoutAMarketOrAGoodChangesNothing) {
    const auto lost = station::Create("pic.png", "Drifter", 0, 0, nullptr);
    ship_->money = 100;
    EXPECT_EQ(buyGoods(*ship_, *lost, 4, 10), 0);
    market("Vega", 4, 7, 100);
    // 32 is one past the last good. The cargo array does have a slot there, but it holds upgrade
    // tonnage and cannot be traded.
    EXPECT_EQ(buyGoods(*ship_, *stations_[0], 32, 10), 0);
    EXPECT_EQ(sellGoods(*ship_, *stations_[0], -1, 10), 0);
    EXPECT_EQ(ship_->money, 100);
    EXPECT_EQ(countCargoUnits(*ship_), 0);
}

TEST_F(Goods, BestBuyTakesTheFirstCheapestAndDearestSystems) {
    market("A", 5, 0, 1);
    const auto b = market("B", 5, 240, 1);
    const auto c = market("C", 5, 300, 1);
    market("D", 5, 240, 1);
    market("E", 5, 300, 1);
    // B and D tie for the lowest price, C and E for the highest. The earlier of each pair is
    // taken, and 300 - 240 gives the profit of 60.
    const auto best = findBestBuy(5);
    EXPECT_EQ(best->item, 5);
    EXPECT_EQ(best->buy_station, b) << "ties go to the earlier system; price 0 is never a buy";
    EXPECT_EQ(best->buy_price, 240);
    EXPECT_EQ(best->sell_station, c);
    EXPECT_EQ(best->sell_price, 300);
    EXPECT_EQ(best->profit, 60);

    // No system prices good 7, so the search keeps its starting values and the profit is 0 -
    // 9999999. A caller has to check the stations for null before using the prices.
    const auto none = findBestBuy(7);
    EXPECT_EQ(none->buy_station, nullptr);
    EXPECT_EQ(none->sell_station, nullptr);
    EXPECT_EQ(none->buy_price, 9999999);
    EXPECT_EQ(none->sell_price, 0);
    EXPECT_EQ(none->profit, -9999999);
}

TEST_F(Goods, BestBuysSortLargestProfitFirst) {
    bestBuy small, large, same;
    small.profit = 5, large.profit = 50, same.profit = 5;
    // The result is 1 when the other profit is larger, so an ascending sort puts the largest
    // first.
    EXPECT_EQ(small.compare(large), 1);
    EXPECT_EQ(large.compare(small), -1);
    EXPECT_EQ(small.compare(same), 0);
    GoodsCollection plain;
    plain.profit = 99;
    EXPECT_EQ(small.compare(plain), 0) << "only another best buy compares";
}

TEST_F(Goods, StatisticsAverageOverTheSystemsWithStations) {
    market("A", 2, 40, 10);
    market("B", 2, 60, 30);
    market("C", 2, 0, 0, false);  // no station: keeps the zeros it was made with
    stations_[1]->destroyed = 1;  // B's only station is gone: B no longer counts in the divisor
    // B's price still counts in the sum while its station is gone: (40 + 60 + 0) / 1 is 100, and
    // the stock gives 40 / 1. With the station back the divisor is 2, which gives 50 and 20.
    EXPECT_EQ(averagePrice(2), 100);
    EXPECT_EQ(averageStock(2), 40);
    stations_[1]->destroyed = 0;
    EXPECT_EQ(averagePrice(2), 50);
    EXPECT_EQ(averageStock(2), 20);
    EXPECT_EQ(maxPrice(2), 60);
    EXPECT_EQ(minPrice(2), 0) << "zeros count";
    EXPECT_EQ(maxStock(2), 30);
    EXPECT_EQ(minStock(2), 0);

    testing::resetWorld();
    // Without any system the averages are 0 rather than a division by zero, and the minimum keeps
    // its large starting value.
    EXPECT_EQ(averagePrice(2), 0);
    EXPECT_EQ(maxPrice(2), 0);
    EXPECT_EQ(minPrice(2), 999999999);
    EXPECT_EQ(minStock(2), 999999999);
}

TEST_F(Goods, TradeRouteOfAGoodIsTheFirstThatCarriesIt) {
    int32_t profit = -1, distance = -1;
    float factor = -1;
    EXPECT_EQ(findTradeRouteForGood(3, profit, distance, factor), 0);
    // When no route carries the good, the output arguments keep what the caller put in them.
    EXPECT_EQ(profit, -1);

    const auto from = market("From", 3, 1, 1);
    const auto to = market("To", 3, 1, 1);
    // The distance is about 500.7, and the expected 500 shows that the fraction is cut off and not
    // rounded.
    from->x = 0, from->y = 0, to->x = 300, to->y = 400.9f;
    for (int32_t p : {120, 80}) {
        auto route = std::make_shared<goodTradeRoute>();
        route->fromStation = from, route->toStation = to, route->carryingIndex = 3, route->profit = p;
        tradeRoutes.add(route);
    }
    EXPECT_EQ(findTradeRouteForGood(3, profit, distance, factor), 1);
    EXPECT_EQ(profit, 120);
    EXPECT_EQ(distance, 500);
    EXPECT_EQ(factor, 1.0f);
}

TEST_F(Goods, EstimateAndCargoCount) {
    market("Vega", 6, 50, 120);
    // 50 is half of 100 and 120 is half of 240, and the estimate is one half as well; multiplying
    // the two ratios would give 0.25.
    EXPECT_FLOAT_EQ(estimatePrice(*stations_[0], 6, 100, 240), 0.5f);
    // Slot 32 holds upgrade tonnage, so the count is 2 + 5 = 7 while the hold loses 17 of its 40.
    ship_->cargo[0] = 2, ship_->cargo[31] = 5, ship_->cargo[32] = 10;
    EXPECT_EQ(countCargoUnits(*ship_), 7) << "upgrade tonnage is not cargo";
    EXPECT_EQ(ship_->getCargoFree(), 40 - 17) << "but it takes room";
    EXPECT_EQ(stations_[0]->getCargoFree(), 0);
}

}  // namespace
}  // namespace game
