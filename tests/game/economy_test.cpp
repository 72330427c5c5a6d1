// The economy of a generated galaxy: every system with stations gets a market, every good one route from a cheap
// system to a dear one that earns money when flown, each system an import and an export; the import/export
// marks on hand-made markets, the toolkit queries, the CSV dumps and the special prices applied on docking.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/base/geometry.h"
#include "game/ships/player_ship.h"
#include "game/ships/system_stations.h"
#include "game/stations/economy.h"
#include "game/stations/goods.h"
#include "game/stations/special_prices.h"
#include "game/ships/station.h"
#include "game/stations/story_director.h"
#include "game/stations/trade_routes.h"
#include "game/universe/star_system.h"
#include "platform/random.h"
#include "tests/game/galaxy_fixture.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

// Checks the economy on two kinds of world: a whole galaxy built by generate(), or a few systems
// made by hand after resetWorld(), where exact prices and stocks can be set. Results are read from
// shared globals such as universe, tradeRoutes, economyRecord and specialPrices, so the fixture
// fills the goods tables before a test and empties the routes and special prices after it.
// Generated results hang on the order of random draws. Since generate() seeds just before the
// economy is made, a seed can be repeated to compare whole markets or to replay single draws.
class EconomyTest : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        initGoods();
    }
    void TearDown() override {
        // Both lists are global and would carry their entries into the next test.
        tradeRoutes.clear();
        specialPrices.clear();
        ShipTest::TearDown();
    }

    // The galaxy of the data set with its economy generated from `seed`.
    static void generate(int32_t seed) {
        testing::generateGalaxy();
        // Seeding comes after the galaxy is built, so the draws spent on building it cannot shift
        // those of the economy.
        platform::seedRandom(seed);
        overlord->generateEconomy();
    }

    // A snapshot of every system's market and marks.
    static std::vector<std::array<int32_t, 66>> markets() {
        std::vector<std::array<int32_t, 66>> all;
        for (const auto& s : universe->systems) {
            // The 66 numbers are 32 stocks, then 32 prices from index 32, then the import and
            // export marks at 64 and 65, so one comparison covers a system's whole market.
            std::array<int32_t, 66> m{};
            std::copy(s->stock_BaseAvail.begin(), s->stock_BaseAvail.end(), m.begin());
            std::copy(s->stock_BaseCost.begin(), s->stock_BaseCost.end(), m.begin() + 32);
            m[64] = s->majorImportIndex;
            m[65] = s->majorExportIndex;
            all.push_back(m);
        }
        return all;
    }
};

TEST_F(EconomyTest, EveryGoodGetsOneRouteFromACheapSystemToADearOne) {
    generate(2961);
    ASSERT_EQ(tradeRoutes.size(), 32u);
    std::set<int32_t> goods;
    for (const auto& route : tradeRoutes) {
        // A route refers to its systems weakly, so both ends are locked first and must still
        // exist.
        const auto from = route->fromStation.lock(), to = route->toStation.lock();
        ASSERT_TRUE(from && to);
        const auto g = static_cast<std::size_t>(route->carryingIndex);
        SCOPED_TRACE(goodName[g]);
        goods.insert(route->carryingIndex);
        EXPECT_NE(from, to);
        EXPECT_TRUE(systemHasStations(*from) && systemHasStations(*to));
        EXPECT_LT(from->stock_BaseCost[g], goodBasePrice[g]);
        EXPECT_GE(from->stock_BaseCost[g], 1);
        // The dear end costs at least 20 more per unit than the cheap end, and that difference is
        // the profit stored both in the route and in the economy record.
        EXPECT_GE(to->stock_BaseCost[g] - from->stock_BaseCost[g], 20);
        EXPECT_EQ(route->profit, to->stock_BaseCost[g] - from->stock_BaseCost[g]);
        EXPECT_EQ(route->profit, economyRecord.goodRouteProfit[g]);
        EXPECT_EQ(route->life, 0);
    }
    // With 32 routes in all, 32 different goods mean that no good has two routes and none is left
    // out.
    EXPECT_EQ(goods.size(), 32u);

    // Markets only where there are stations, every price at least 1; every good on sale somewhere.
    std::set<int32_t> exports, imports;
    std::array<int32_t, 32> onSale{};
    for (const auto& s : universe->systems) {
        if (!systemHasStations(*s)) {
            EXPECT_EQ(s->stock_BaseCost, (std::array<int32_t, 32>{})) << s->name;
            continue;
        }
        for (std::size_t g = 0; g < kGoodCount; ++g) {
            EXPECT_GE(s->stock_BaseCost[g], 1) << s->name << " " << goodName[g];
            if (s->stock_BaseAvail[g] > 0) ++onSale[g];
        }
        // A system never stocks the good it imports most, even if its market was first given some.
        EXPECT_EQ(s->stock_BaseAvail[static_cast<std::size_t>(s->majorImportIndex)], 0) << s->name;
        exports.insert(s->majorExportIndex);
        imports.insert(s->majorImportIndex);
    }
    for (std::size_t g = 0; g < kGoodCount; ++g) EXPECT_GT(onSale[g], 0) << goodName[g];
    EXPECT_GT(exports.size(), 1u) << "systems differ in what they export";
    EXPECT_GT(imports.size(), 1u) << "and in what they import";

    // The same seed gives the same economy.
    const auto first = markets();
    // The galaxy is built anew as well, so equal snapshots show that nothing left from the first
    // run leaks into the second.
    generate(2961);
    EXPECT_EQ(markets(), first);
}

TEST_F(EconomyTest, TheDearSystemIsDrawnAgainUntilItDiffersFromTheCheapOne) {
    for (const int32_t seed : {77, 2961, 40000}) {
        SCOPED_TRACE(seed);
        generate(seed);
        // The draws up to the first good's route: every base market, then the two systems.
        platform::seedRandom(seed);
        // Each system with stations uses up 64 draws, two for each of the 32 goods. Only the
        // number of draws matters here, so their bounds and results are ignored.
        for (const auto& s : universe->systems)
            if (systemHasStations(*s))
                for (std::size_t draw = 0; draw < 2 * kGoodCount; ++draw) platform::Rand(0, 1);
        const auto cheap = getAnyRandomSystem(1);
        // Only the second system is drawn again on a match; redrawing both would use up other
        // draws and end at another pair.
        auto dear = getAnyRandomSystem(1);
        while (dear == cheap) dear = getAnyRandomSystem(1);
        ASSERT_FALSE(tradeRoutes.empty());
        EXPECT_EQ(tradeRoutes.first()->fromStation.lock(), cheap);
        EXPECT_EQ(tradeRoutes.first()->toStation.lock(), dear);
        // Emptied so that first() in the next round is a route made from the next seed.
        tradeRoutes.clear();
    }
}

TEST_F(EconomyTest, FlyingARouteEarnsMoney) {
    generate(77);
    const auto player = makePlayer();
    // Room for the five units bought on each route; the hold is emptied again before every
    // purchase.
    player->actualCargoSize = 100;
    int32_t flown = 0;
    for (const auto& route : tradeRoutes) {
        const auto from = route->fromStation.lock(), to = route->toStation.lock();
        const int32_t good = route->carryingIndex;
        if (from->stock_BaseAvail[static_cast<std::size_t>(good)] < 5) continue;  // nothing to buy there
        SCOPED_TRACE(goodName[static_cast<std::size_t>(good)]);
        // Money and cargo start afresh for each route, so the checks below measure one trip alone.
        player->money = 100000;
        player->cargo.fill(0);
        // Prices are compared by system, so the first station of each system can stand for its
        // whole market.
        const auto seller = compileStationsHere(*from, 1).at(0), buyer = compileStationsHere(*to, 1).at(0);
        const int32_t paid = buyGoods(*player, *seller, good, 5);
        ASSERT_EQ(player->cargo[static_cast<std::size_t>(good)], 5);
        const int32_t earned = sellGoods(*player, *buyer, good, 5);
        // Profit is per unit, so five units at a profit of 20 must bring 100 more than they cost.
        EXPECT_EQ(earned - paid, 5 * route->profit);
        EXPECT_GT(player->money, 100000);
        ++flown;
    }
    // Routes without stock are skipped above, so this count keeps the test from passing with
    // hardly any route flown.
    EXPECT_GT(flown, 20) << "most routes have stock to buy at their source";
}

TEST_F(EconomyTest, ImportAndExportMarks) {
    testing::resetWorld();
    const auto flat = system::New();  // every price 0
    const auto mixed = system::New();
    mixed->stock_BaseCost.fill(0);
    // Every price starts at its base, a ratio of 1, so only the goods changed below stand out.
    for (std::size_t g = 0; g < kGoodCount; ++g) mixed->stock_BaseCost[g] = goodBasePrice[g];
    mixed->stock_BaseCost[5] = goodBasePrice[5] * 3;      // Gold, three times its base: the import
    mixed->stock_BaseCost[9] = goodBasePrice[9] * 3;      // Crystal, the same ratio: the lower index keeps it
    mixed->stock_BaseCost[24] = goodBasePrice[24] / 4;    // Delavian Chocolate, a quarter: the export
    // An even stock of 40 makes it plain which goods the marking touches: the import drops to 0,
    // the export is restocked and the others keep 40.
    mixed->stock_BaseAvail.fill(40);
    overlord->buildImportExportList();

    // With every price 0 no good beats another, so index 0 keeps both marks.
    EXPECT_EQ(flat->majorImportIndex, 0);
    EXPECT_EQ(flat->majorExportIndex, 0);
    EXPECT_EQ(flat->stock_BaseAvail[0], 0) << "the import's stock is emptied after the export's restock";

    EXPECT_EQ(mixed->majorImportIndex, 5);
    EXPECT_EQ(mixed->majorExportIndex, 24);
    EXPECT_EQ(mixed->stock_BaseAvail[5], 0);
    const int32_t restocked = mixed->stock_BaseAvail[24];
    // The restock is random between 1 + 2.4 and 1 + 7.5 times the base stock, cut to a whole
    // number. A base stock of 10, for example, would give 25 to 76.
    EXPECT_GE(restocked, static_cast<int32_t>(1 + 2.4 * goodBaseAvail[24]));
    EXPECT_LE(restocked, static_cast<int32_t>(1 + 7.5 * goodBaseAvail[24]));
    EXPECT_EQ(mixed->stock_BaseAvail[9], 40);
}

TEST_F(EconomyTest, DepletedStockNearbySystemsAndGalacticTotals) {
    testing::resetWorld();
    const auto s = system::New();
    s->stock_BaseAvail.fill(1000);
    // Both limits are exclusive: 180 and 250 are left out while 181 and 249 are listed. The 1000
    // in all other goods lies well above the range.
    s->stock_BaseAvail[1] = 180;
    s->stock_BaseAvail[2] = 181;
    s->stock_BaseAvail[3] = 249;
    s->stock_BaseAvail[4] = 250;
    EXPECT_EQ(compileDepletedStockAtStation(s, 180, 250),
              (std::vector<std::string>{goodName[2], goodName[3]}));
    // A missing system gives no list at all, which differs from an empty list for a system with
    // nothing depleted.
    EXPECT_FALSE(compileDepletedStockAtStation(nullptr, 180, 250).has_value());

    const auto other = system::New();
    other->stock_BaseAvail.fill(5);
    // Good 2 has 181 in the first system and 5 in the other: 186.
    EXPECT_EQ(overlord->compileTotalGalacticStockList()[2], 186);
}

TEST_F(EconomyTest, NearbySystemsAreOtherSystemsWithStationsStrictlyInsideTheRange) {
    generate(3);
    std::vector<std::shared_ptr<system>> withStations;
    for (const auto& s : universe->systems)
        if (systemHasStations(*s)) withStations.push_back(s);
    ASSERT_GE(withStations.size(), 3u);
    ASSERT_LT(withStations.size(), universe->systems.size()) << "the galaxy needs systems without stations";
    const auto from = withStations[0], neighbour = withStations[1];

    // The range is meant to take in every system, so the result should be all those with stations
    // except the starting one, in the order of the universe's list.
    const auto everywhere = overlord->compileListOfNearbySystems(from, 1 << 30);
    EXPECT_EQ(everywhere, std::vector<std::shared_ptr<system>>(withStations.begin() + 1, withStations.end()));

    // The distance is cut to a whole number. If it were 100.7, a range of 100 would leave the
    // neighbour out and 101 would take it in.
    const auto distance = static_cast<int32_t>(getDistance(from->x, from->y, neighbour->x, neighbour->y));
    const auto contains = [](const std::vector<std::shared_ptr<system>>& list, const std::shared_ptr<system>& s) {
        return std::find(list.begin(), list.end(), s) != list.end();
    };
    EXPECT_FALSE(contains(overlord->compileListOfNearbySystems(from, distance), neighbour));
    EXPECT_TRUE(contains(overlord->compileListOfNearbySystems(from, distance + 1), neighbour));
    EXPECT_TRUE(overlord->compileListOfNearbySystems(nullptr, 1 << 30).empty());
}

TEST_F(EconomyTest, BestBuysComeBestFirst) {
    generate(5);
    overlord->compileBestBuyList();
    ASSERT_EQ(overlord->bestBuys.size(), 32u);
    // Neighbours in the list may have equal profits; only a rise is wrong.
    for (std::size_t i = 1; i < overlord->bestBuys.size(); ++i)
        EXPECT_GE(overlord->bestBuys[i - 1]->profit, overlord->bestBuys[i]->profit);
    // The argument is a position along the list from 0 to 1, so 1.0 must give the last entry and
    // not run past it.
    EXPECT_EQ(overlord->getBestBuy(0.0f), overlord->bestBuys.front());
    EXPECT_EQ(overlord->getBestBuy(1.0f), overlord->bestBuys.back());
    // The list belongs to the global overlord and would otherwise stay filled after this test.
    overlord->bestBuys.clear();
}

TEST_F(EconomyTest, TheDumpsWriteTheRecordAndTheRoutesOnlyForTheirExactKinds) {
    generate(9);
    overlord->outputEconomy("Goods");
    overlord->outputEconomy("ROUTES");
    // Checked before the correct names are used, since those calls create the very files that must
    // be absent here.
    EXPECT_FALSE(std::filesystem::exists("debugfiles/goods.csv"));
    EXPECT_FALSE(std::filesystem::exists("debugfiles/routes.csv"));

    overlord->outputEconomy("goods");
    overlord->outputEconomy("routes");
    const std::string goods = get("debugfiles/goods.csv");
    const auto& e = economyRecord;
    // Searching backwards from position 0 can only match at the start, so this tests that the file
    // begins with the header and the first good.
    EXPECT_EQ(goods.rfind("Good,Average Price,Start Price,End Price,Profit,Start Avail,End Avail\nTitanium,100,", 0), 0u);
    const std::string gold = "Gold,250," + std::to_string(e.goodStartPrice[5]) + "," + std::to_string(e.goodEndPrice[5]) +
                             "," + std::to_string(e.goodRouteProfit[5]) + "," + std::to_string(e.goodStartAvail[5]) +
                             "," + std::to_string(e.goodEndAvail[5]) + "\n";
    EXPECT_NE(goods.find(gold), std::string::npos) << goods;

    const std::string routes = get("debugfiles/routes.csv");
    EXPECT_EQ(routes.rfind("From,To,Good,Profit,Distance\n", 0), 0u);
    // One header line and one line for each of the 32 routes.
    EXPECT_EQ(std::count(routes.begin(), routes.end(), '\n'), 33);
    const auto& r = *tradeRoutes.first();
    const auto from = r.fromStation.lock(), to = r.toStation.lock();
    // The distance is cut to a whole number, divided by 124000 units per light year and cut again:
    // 310000 units give 2.5, written as 2 LY.
    const auto ly = static_cast<int32_t>(static_cast<int32_t>(getDistance(from->x, from->y, to->x, to->y)) / 124000.0);
    EXPECT_NE(routes.find(from->name + "," + to->name + "," + goodName[static_cast<std::size_t>(r.carryingIndex)] +
                          "," + std::to_string(r.profit) + "," + std::to_string(ly) + " LY\n"),
              std::string::npos);
}

TEST_F(EconomyTest, SpecialPricesApplyInThePlayersSystemOnEveryDocking) {
    testing::resetWorld();
    specialPrice::setupSpecialPrices();
    ASSERT_EQ(specialPrices.size(), 5u);
    const auto beexen = system::New();
    beexen->name = "BeeXen";
    const auto elsewhere = system::New();
    elsewhere->name = "Andinti";
    const auto player = makePlayer();
    const std::size_t chocolate = 24;

    player->sys = beexen;
    // Price and stock are drawn at random on each docking, so many rounds are run to hold every
    // draw to its limits.
    for (int docking = 0; docking < 40; ++docking) {
        beexen->stock_BaseAvail[chocolate] = 0;  // bought out since the last visit
        // A price of 999 lies far outside 16 to 24, so a docking that left it alone would fail.
        beexen->stock_BaseCost[chocolate] = 999;
        specialPrice::initialiseSpecialPrices();
        EXPECT_GE(beexen->stock_BaseCost[chocolate], 16);
        EXPECT_LE(beexen->stock_BaseCost[chocolate], 24);
        EXPECT_GE(beexen->stock_BaseAvail[chocolate], 30);
        EXPECT_LE(beexen->stock_BaseAvail[chocolate], 130);
    }

    // Elsewhere nothing changes, whatever system the stations there belong to.
    elsewhere->stock_BaseCost[chocolate] = 999;
    // This station belongs to BeeXen while the player's own system is Andinti, so the two disagree
    // and the player's system has to decide.
    const auto station = station::Create("pic.png", "Beexen Port", 0, 0, beexen);
    player->sys = elsewhere;
    player->nearestStation = station;
    specialPrice::initialiseSpecialPrices();
    EXPECT_EQ(elsewhere->stock_BaseCost[chocolate], 999);
}

}  // namespace
}  // namespace game
