// The goods table and the lookups over it.
#include "game/base/goods_table.h"

#include "game/base/text_helpers.h"

namespace game {

// Copies a constant list of goods into four parallel global arrays, where one index selects the
// same good in each. The lookups search these arrays and not the constant rows, so readGoodsTable,
// directly or through initGoods, has to run before them.
std::array<std::string, kGoodCount> goodName;
std::array<int32_t, kGoodCount> goodBasePrice{};
std::array<int32_t, kGoodCount> goodBaseAvail{};
std::array<std::string, kGoodCount> goodCategory;

namespace {

// A row's position becomes the good's index, so inserting or reordering rows renumbers the goods
// after that point. More rows than kGoodCount fail to compile, but fewer would leave null names
// that must not be assigned to a std::string.
struct GoodRow {
    const char* name;
    int32_t basePrice;
    int32_t baseAvail;
    const char* category;
};

// The 32 goods in index order.
constexpr GoodRow kGoodsTable[kGoodCount] = {
    {"Titanium", 100, 1, "mineral"},
    {"Aluminium", 7, 1202, "mineral"},
    {"Lanthanium", 48, 60, "mineral"},
    {"Hemingstone", 300, 0, "mineral"},
    {"Ore", 8, 6000, "mineral"},
    {"Gold", 250, 23, "mineral"},
    {"Silver", 50, 120, "mineral"},
    {"Diamond", 500, 1, "mineral"},
    {"Mercury Silk", 100, 15, "mineral"},
    {"Crystal", 440, 5, "mineral"},
    {"Jeffscredium", 1000, 0, "mineral"},
    {"Ulonium", 34, 65, "gas"},
    {"Balidanium", 195, 4, "gas"},
    {"Eldonitrate", 28, 55, "gas"},
    {"Hydrogen Fuel", 45, 235, "base"},
    {"Dysprosium", 65, 44, "gas"},
    {"Argom", 8, 3400, "gas"},
    {"Turesh", 20, 77, "gas"},
    {"Oxygen", 3, 12000, "gas"},
    {"Nitrogen", 5, 9000, "gas"},
    {"Osat", 24, 320, "gas"},
    {"Helium", 32, 2667, "gas"},
    {"Methane", 19, 3000, "gas"},
    {"Water", 2, 17000, "base"},
    {"Delavian Chocolate", 44, 232, "food"},
    {"Firewine", 67, 111, "food"},
    {"Jumba Beans", 10, 7000, "food"},
    {"Trixian Bumblejuice", 38, 2300, "food"},
    {"Salemgrass", 74, 3434, "food"},
    {"Coe-Apris", 375, 45, "food"},
    {"C Grade Sika", 50, 2000, "food"},
    {"A Grade Sika", 200, 67, "food"},
};

}  // namespace

void readGoodsTable() {
    for (int32_t i = 0; i < kGoodCount; ++i) {
        goodName[i] = kGoodsTable[i].name;
        goodBasePrice[i] = kGoodsTable[i].basePrice;
        goodBaseAvail[i] = kGoodsTable[i].baseAvail;
        goodCategory[i] = kGoodsTable[i].category;
    }
}

void initGoods() { readGoodsTable(); }

int32_t getGoodIndex(std::string_view name) {
    for (int32_t i = 0; i < kGoodCount; ++i)
        if (equalsIgnoreCase(goodName[i], name)) return i;
    // A miss looks the same as a match on the first row, so a caller that must tell them apart has
    // to compare the name as well.
    return 0;
}

platform::TextList listGoodsPricedAbove(float price) {
    platform::TextList names;
    // The comparison is strict: a price of 440 leaves out Crystal, which costs exactly that, and
    // lists Diamond and Jeffscredium. Once the table is filled, a negative price lists every good.
    for (int32_t i = 0; i < kGoodCount; ++i)
        if (static_cast<float>(goodBasePrice[i]) > price) names.push_back(goodName[i]);
    return names;
}

}  // namespace game
