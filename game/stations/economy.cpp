// The economy: generating every system's market, the import and export marks, the toolkit of queries over
// the markets, and the two CSV dumps for tuning.
#include "game/stations/economy.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/base/geometry.h"
#include "game/ships/system_stations.h"
#include "game/stations/goods.h"
#include "game/stations/story_director.h"
#include "game/stations/trade_routes.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

// A good's base market in one system: around the base stock and price, neither below its floor.
void drawBaseMarket(system& s) {
    // Stock moves evenly by up to 10 around its base, while the price draw leans upward, from 12
    // below to 22 above. A good with base stock 6 and a draw of -10 ends at 0, not at -4.
    for (std::size_t g = 0; g < kGoodCount; ++g) {
        s.stock_BaseAvail[g] = std::max(0, goodBaseAvail[g] + platform::Rand(-10, 10));
        s.stock_BaseCost[g] = std::max(1, goodBasePrice[g] + platform::Rand(-12, 22));
    }
}

// Makes the good cheap in one random system with stations and dear in another, drawn again until it differs,
// and records the route. The galaxy holds at least two systems with stations.
void drawRouteForGood(std::size_t g) {
    const auto cheap = getAnyRandomSystem(1);
    // The redraw only ends once a different system comes up, so a galaxy with a single system to
    // draw from would loop here forever. generateEconomy counts the systems with stations before
    // it calls this.
    auto dear = getAnyRandomSystem(1);
    while (dear == cheap) dear = getAnyRandomSystem(1);
    if (!cheap || !dear) return;

    const double r = platform::Rnd(0.98, 1.0);
    // The cheap price is a random share of the base price, and the dear price is a multiple of the
    // cheap one. Base 100 with draws of 0.35 and 3.0 gives 35 and 105.
    const int32_t low = std::max(1, static_cast<int32_t>(platform::Rnd(r, 0.0) * goodBasePrice[g]));
    int32_t high = std::max(1, static_cast<int32_t>(platform::Rnd(2.4, 4.4) * low));
    // Very cheap goods would leave too thin a margin, so the gap is widened. A low of 5 and a high
    // of 15 differ by 10, and the high becomes 40 to 85. Each recorded profit is therefore at
    // least 20.
    if (high - low < 20) high += platform::Rand(25, 70);
    const int32_t lowStock = std::max(0, static_cast<int32_t>(platform::Rnd(0.1, 0.7) * goodBaseAvail[g]));
    const int32_t highStock = std::max(0, static_cast<int32_t>(platform::Rnd(8.0, 12.0) * goodBaseAvail[g]));

    // These lines replace what drawBaseMarket set, so the base markets must be drawn first. Only
    // this good's slot changes, which lets one system serve the routes of several goods.
    cheap->stock_BaseCost[g] = low;
    cheap->stock_BaseAvail[g] = lowStock;
    dear->stock_BaseCost[g] = high;
    dear->stock_BaseAvail[g] = highStock;
    goodTradeRoute::create(cheap, dear, static_cast<int32_t>(g));

    // The record keeps the stocks as drawn here. buildImportExportList may still change the same
    // slots in the systems afterwards.
    economyRecord.goodStartPrice[g] = low;
    economyRecord.goodEndPrice[g] = high;
    economyRecord.goodStartAvail[g] = lowStock;
    economyRecord.goodEndAvail[g] = highStock;
    economyRecord.goodRouteProfit[g] = high - low;
}

// Creates (or replaces) a dump file, its folder included; an unopenable file writes nothing.
std::ofstream openDump(const std::string& path) {
    // With an error code passed in, a folder that cannot be made does not throw; the stream then
    // simply fails to open.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    return std::ofstream(path, std::ios::binary | std::ios::trunc);
}

}  // namespace

bool systemHasStations(const system& s) { return !compileStationsHere(s, 1).empty(); }

void overlord1::generateEconomy() {
    // Old routes go before the universe check, so a call without a universe still clears them.
    clearTradeRoutes();
    if (!universe) return;
    int32_t withStations = 0;
    for (const auto& s : universe->systems) {
        if (!systemHasStations(*s)) continue;
        drawBaseMarket(*s);
        ++withStations;
    }
    // Each good needs two different systems with stations; a smaller galaxy gets no routes.
    if (withStations >= 2)
        for (std::size_t g = 0; g < kGoodCount; ++g) drawRouteForGood(g);
    // This runs last because the marks compare final prices, including those the routes have just
    // overwritten.
    buildImportExportList();
}

void overlord1::markImportsAndExports() {
    if (!universe) return;
    for (const auto& s : universe->systems) {
        std::size_t importGood = 0, exportGood = 0;
        float highest = 0.0f, lowest = 99999.0f;
        for (std::size_t g = 0; g < kGoodCount; ++g) {
            // Prices are compared relative to the base price, so a costly good does not win by
            // size alone: 31 on a base of 20 (1.55) beats 105 on a base of 100 (1.05). On a tie
            // the lower index stays.
            const float ratio = static_cast<float>(s->stock_BaseCost[g]) / static_cast<float>(goodBasePrice[g]);
            if (ratio > highest) highest = ratio, importGood = g;
            if (ratio < lowest) lowest = ratio, exportGood = g;
        }
        s->majorExportIndex = static_cast<int32_t>(exportGood);
        s->majorImportIndex = static_cast<int32_t>(importGood);
    }
}

void overlord1::buildImportExportList() {
    markImportsAndExports();
    if (!universe) return;
    for (const auto& s : universe->systems) {
        const auto exportGood = static_cast<std::size_t>(s->majorExportIndex);
        // The added 1 leaves at least one unit even when the base stock is zero. Base 40 with a
        // draw of 3.0 gives 121.
        s->stock_BaseAvail[exportGood] =
            static_cast<int32_t>(1.0 + platform::Rnd(2.4, 7.5) * goodBaseAvail[exportGood]);
        // The import is emptied after the export is filled, so if both marks name the same good,
        // as when all prices are zero, its stock ends at 0.
        s->stock_BaseAvail[static_cast<std::size_t>(s->majorImportIndex)] = 0;
    }
}

void overlord1::outputEconomy(const std::string& kind) {
    if (kind == "goods") {
        std::ofstream out = openDump("debugfiles/goods.csv");
        out << "Good,Average Price,Start Price,End Price,Profit,Start Avail,End Avail\n";
        const EconomyRecord& e = economyRecord;
        for (std::size_t g = 0; g < kGoodCount; ++g)
            out << goodName[g] << ',' << goodBasePrice[g] << ',' << e.goodStartPrice[g] << ',' << e.goodEndPrice[g]
                << ',' << e.goodRouteProfit[g] << ',' << e.goodStartAvail[g] << ',' << e.goodEndAvail[g] << '\n';
    } else if (kind == "routes") {
        std::ofstream out = openDump("debugfiles/routes.csv");
        out << "From,To,Good,Profit,Distance\n";
        for (const auto& route : tradeRoutes) {
            // Routes hold their systems weakly, so a route with either end gone is left out of the
            // dump.
            const auto from = route->fromStation.lock(), to = route->toStation.lock();
            if (!from || !to) continue;
            const auto distance = static_cast<int32_t>(getDistance(from->x, from->y, to->x, to->y));
            const auto lightYears = static_cast<int32_t>(distance / static_cast<double>(kUnitsPerLy));
            out << from->name << ',' << to->name << ','
                << (isGood(route->carryingIndex) ? goodName[static_cast<std::size_t>(route->carryingIndex)] : "")
                << ',' << route->profit << ',' << lightYears << " LY\n";
        }
    }
}

std::vector<std::shared_ptr<system>> overlord1::compileListOfNearbySystems(const std::shared_ptr<system>& from,
                                                                          int32_t range) const {
    std::vector<std::shared_ptr<system>> nearby;
    if (!from || !universe) return nearby;
    for (const auto& s : universe->systems) {
        if (s == from || doesThisSystemHaveStations(s.get()) == 0) continue;
        // The comparison is strict: a system exactly at the range is not nearby.
        if (static_cast<int32_t>(getDistance(from->x, from->y, s->x, s->y)) < range) nearby.push_back(s);
    }
    return nearby;
}

std::array<int32_t, 32> overlord1::compileTotalGalacticStockList() const {
    std::array<int32_t, 32> total{};
    if (!universe) return total;
    for (const auto& s : universe->systems)
        for (std::size_t g = 0; g < kGoodCount; ++g) total[g] += s->stock_BaseAvail[g];
    return total;
}

void overlord1::compileBestBuyList() {
    bestBuys.clear();
    for (int32_t g = 0; g < kGoodCount; ++g) bestBuys.push_back(findBestBuy(g));
    // The stable sort keeps goods that compare equal in index order. The comparison dereferences
    // both entries, so findBestBuy must return an object for each good.
    std::stable_sort(bestBuys.begin(), bestBuys.end(),
                     [](const auto& a, const auto& b) { return a->compare(*b) < 0; });
}

std::shared_ptr<bestBuy> overlord1::getBestBuy(float x) const {
    if (bestBuys.empty()) return nullptr;
    const auto last = static_cast<float>(bestBuys.size() - 1);
    // Maps 0 to 1 onto the sorted list and clamps the rest. With ten entries, 0.5 gives 4.5 and so
    // index 4; only 1 or more reaches index 9.
    const auto index = static_cast<std::size_t>(std::clamp(static_cast<int32_t>(last * x), 0, static_cast<int32_t>(last)));
    return bestBuys[index];
}

}  // namespace game
