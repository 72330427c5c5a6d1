// The departments of the player's ship: the damage a hit through the shield does one of them, the repair quote
// and its price, the repair-time texts, and the crew's in-flight repairs.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "game/ships/player_ship.h"
#include "platform/random.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

// Follows the condition of the four departments through hits, repair quotes and repairs in flight.
// Despite their names, setDamage and getDamage handle the condition, where 100 is whole and 0 is
// ruined, and getTotalDamageAmount is the sum, 400 for a sound ship. The stored value in
// systemStatus is a float, while quotes, texts and repairs work from the truncated number. SetUp
// calls repair, so each test starts with everything at 100.
constexpr std::array<const char*, 4> kDepartments = {"engines", "thrusters", "warp", "weapons"};

class PlayerDepartments : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        ship_ = makePlayer();
        ship_->makeThisOfShipKind(getShipKindByName("Lochu Detra"));
        ship_->repair();
    }
    void setAll(float condition) {
        for (const char* d : kDepartments) ship_->setDamage(d, condition);
    }
    std::map<std::string, int32_t> conditions() const {
        std::map<std::string, int32_t> c;
        for (const char* d : kDepartments) c[d] = ship_->getDamage(d);
        return c;
    }

    std::shared_ptr<playerControlled> ship_;
};

TEST_F(PlayerDepartments, OnlyAHitThatLeavesTheShieldDownDamagesOneDepartmentByTwentyToThirty) {
    ship_->shield = 50;
    ship_->damage(nullptr, 10, 0, 0);
    EXPECT_FLOAT_EQ(ship_->shield, 40);
    EXPECT_EQ(ship_->getTotalDamageAmount(), 400) << "the shield held";

    // The hit of 10 exceeds the shield by 5, but the rest is not passed on to the hull, which
    // stays at 100.
    ship_->shield = 5;
    ship_->damage(nullptr, 10, 0, 0);  // the shield goes down, the hull is spared, a department is not
    EXPECT_LE(ship_->shield, 0);
    EXPECT_EQ(ship_->hull, 100);
    EXPECT_LT(ship_->getTotalDamageAmount(), 400);

    // A fixed seed makes the sixty hits fall the same way on each run, so the check that all four
    // departments were struck cannot fail by chance.
    platform::seedRandom(21);
    std::map<std::string, int> struck;
    for (int hit = 0; hit < 60; ++hit) {
        ship_->repair();
        ship_->shield = 0;
        // High enough that neither these hits of 1 nor the forty below can destroy the ship.
        ship_->hull = 1000;
        ship_->damage(nullptr, 1, 0, 0);
        int damaged = 0;
        for (const auto& [department, condition] : conditions()) {
            if (condition == 100) continue;
            ++damaged;
            ++struck[department];
            EXPECT_GE(condition, 70);
            EXPECT_LE(condition, 80);
        }
        EXPECT_EQ(damaged, 1);
    }
    EXPECT_EQ(struck.size(), 4u) << "every department can be struck";

    // Without repairs in between, forty hits of at least 20 far exceed the 400 points there are,
    // so each condition must stop at 0.
    for (int hit = 0; hit < 40; ++hit) ship_->damage(nullptr, 1, 0, 0);
    for (const auto& [department, condition] : conditions()) EXPECT_GE(condition, 0) << department;
    EXPECT_EQ(ship_->getTotalDamageAmount(), 0) << "forty hits leave nothing, never less";
}

TEST_F(PlayerDepartments, TheRepairQuoteIsTwoHundredLessHalfTheConditionsAndTheHullAtEighteenDollarsAPoint) {
    struct Case {
        std::array<float, 4> conditions;
        float hull;
        int32_t quote;
    };
    // For the third case, 50 + 60 + 70 + 80 = 260, and 260 / 4 + 50.5 = 115.5 is cut to 115, which
    // leaves 200 - 115 = 85. In the fourth the whole-number division rounds 99.25 down to 99, so a
    // single lost point already costs something.
    const Case cases[] = {
        {{100, 100, 100, 100}, 100, 0},
        {{0, 0, 0, 0}, 0, 200},
        {{50, 60, 70, 80.9f}, 50.5f, 85},  // 260 / 4 + 50.5, truncated
        {{99, 99, 99, 100}, 100, 1},       // 397 / 4 is 99
        // Conditions past the 32-bit range add up in 64 bits, and no condition or hull makes a price below 0.
        {{3e38f, 3e38f, 3e38f, 3e38f}, 100, 0},
        {{100, 100, 100, 100}, 150, 0},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < kDepartments.size(); ++i) ship_->setDamage(kDepartments[i], c.conditions[i]);
        ship_->hull = c.hull;
        EXPECT_EQ(ship_->getDamageQuote(), c.quote);
        EXPECT_EQ(ship_->getDamageCost(), c.quote * 18);
    }
    ship_->repair();
    EXPECT_EQ(ship_->getDamageCost(), 0);
}

TEST_F(PlayerDepartments, TheRepairTimeTextsFollowTheTruncatedCondition) {
    // The values sit on both sides of each limit. From 90 up to 100 the text is empty, and so it
    // is from 101 on, because only a truncated 100 counts as perfect.
    const std::pair<float, const char*> cases[] = {
        {0, "HOURS"},          {19.9f, "HOURS"},        {20, "HALF AN HOUR"}, {39.9f, "HALF AN HOUR"},
        {40, "A FEW MINUTES"}, {79.9f, "A FEW MINUTES"}, {80, "NOT LONG"},     {89.9f, "NOT LONG"},
        {90, ""},              {95, ""},                {99.9f, ""},          {100, "PERFECT"},
        {100.5f, "PERFECT"},   {101, ""},
    };
    for (const auto& [condition, text] : cases) {
        // Set as "Warp" and asked for as "WARP", so the lookup must ignore letter case.
        ship_->setDamage("Warp", condition);
        EXPECT_EQ(ship_->EstimateTimeToRepair("WARP"), text) << condition;
    }
    EXPECT_EQ(ship_->EstimateTimeToRepair("hull"), "HOURS") << "an unknown department counts as 0";
}

TEST_F(PlayerDepartments, InFlightRepairsAddTheCrewBonusUntilTheDepartmentHasPassedAHundred) {
    // Name and bonus are written directly, without hiring, so the step is exactly 4.
    ship_->crew_navigator = "Ada Vell";
    ship_->crewBonus[2] = 4;
    ship_->setDamage("warp", 95.5f);
    ship_->setDamage("engines", 50);
    ship_->repair_engines = 1;  // no engineer aboard: no bonus
    ship_->updateYourShipRepairs();
    EXPECT_FLOAT_EQ(ship_->systemStatus[2], 95.5f) << "no repair order for the split drive yet";
    EXPECT_EQ(ship_->getDamage("engines"), 50);

    ship_->repair_warp = 1;
    ship_->updateYourShipRepairs();
    // The fraction is lost before the bonus is added: 95.5 becomes 95, and 95 + 4 = 99.
    EXPECT_EQ(ship_->getDamage("warp"), 99) << "the truncated condition plus the navigator's bonus";
    ship_->updateYourShipRepairs();
    EXPECT_EQ(ship_->getDamage("warp"), 103) << "it may pass 100 ...";
    EXPECT_EQ(ship_->repair_warp, 1);
    // Each step looks at the condition before adding. 99 had not passed 100 and so grew to 103;
    // now 103 has, so it is set back to 100 and the order is cleared.
    ship_->updateYourShipRepairs();
    EXPECT_FLOAT_EQ(ship_->systemStatus[2], 100) << "... and the next step ends the order at 100";
    EXPECT_EQ(ship_->repair_warp, 0);
    // An order without a crew member to carry it out is neither worked on nor cancelled.
    EXPECT_EQ(ship_->repair_engines, 1);
}

}  // namespace
}  // namespace game
