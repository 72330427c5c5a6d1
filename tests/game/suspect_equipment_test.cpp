// Suspect equipment: targeting a piece sends it for analysis, whose answer comes after 5000 ms and renames the
// piece; a second request while one is pending is refused; containers never expire and sit behind a towing ship.
#include <gtest/gtest.h>

#include <limits>

#include "game/ui_kit/timed_texts.h"
#include "game/ships/particle_pass.h"
#include "game/universe/debris.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

// Follows pieces of equipment and cargo containers from creation through targetObject() and
// updateAllParticles(), with time moved by hand on the fixture's clock. Targeting a piece sets the
// global analysisPending, and a later particle pass gives the answer, renames the piece and clears
// the flag. That flag and particleList outlive a test, so both are cleared before and after.
class SuspectEquipment : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        particleList.clear();
        analysisPending = 0;
        makePlayer();
    }
    void TearDown() override {
        particleList.clear();
        analysisPending = 0;
        ShipTest::TearDown();
    }
};

TEST_F(SuspectEquipment, TheAnalysisAnswersAfterFiveSecondsAndRenamesThePiece) {
    const auto wanted = specialEquipment::Create(10, 20, 1);
    const auto other = specialEquipment::Create(30, 40, 1);
    // This flag decides the answer: the marked piece becomes "REQUIRED EQUIPMENT", an unmarked one
    // "TESTED EQUIPMENT".
    wanted->theOne = 1;
    EXPECT_EQ(wanted->name, "SUSPECT EQUIPMENT");
    EXPECT_GE(wanted->index, 0);
    EXPECT_LE(wanted->index, 3);
    ASSERT_EQ(particleList.size(), 2u);

    yourShip->targetObject(other, 0);
    EXPECT_EQ(analysisPending, 1);
    EXPECT_NE(testing::lastInformation().find("FOR ANALYSIS"), std::string::npos) << testing::lastInformation();
    yourShip->targetObject(wanted, 0);  // refused while the first is pending
    EXPECT_NE(testing::lastInformation().find("PLEASE WAIT FOR ANALYSIS"), std::string::npos) << testing::lastInformation();
    // A refused request must not start a wait of its own.
    EXPECT_EQ(wanted->waitTime, 0);

    // The limit is exclusive: at exactly 5000 ms nothing has changed, and one more millisecond
    // brings the answer.
    clock_.advance(5000);
    updateAllParticles();
    EXPECT_EQ(other->name, "SUSPECT EQUIPMENT") << "the answer takes more than 5000 ms";
    clock_.advance(1);
    updateAllParticles();
    EXPECT_EQ(other->name, "TESTED EQUIPMENT");
    EXPECT_EQ(analysisPending, 0);

    yourShip->targetObject(other, 0);  // a tested piece is not sent again
    EXPECT_EQ(analysisPending, 0);
    // Accepted this time, because the first answer has cleared analysisPending.
    yourShip->targetObject(wanted, 0);
    clock_.advance(5001);
    updateAllParticles();
    EXPECT_EQ(wanted->name, "REQUIRED EQUIPMENT");
    EXPECT_NE(testing::lastInformation().find("RIGHT ONE"), std::string::npos) << testing::lastInformation();

    specialEquipment::removeAll();
    EXPECT_TRUE(particleList.empty());
}

TEST_F(SuspectEquipment, TheAnalysisAnswersAfterFiveSecondsAcrossAClockWrap) {
    // Starts 2000 ms below the largest 32-bit value. The first 1000 ms stay under it and the next
    // 4000 pass it, so the clock turns negative while the true wait is 5000. Comparing absolute
    // times would fail here; the elapsed difference has to survive the wrap.
    clock_.set(std::numeric_limits<int32_t>::max() - 2000);
    const auto piece = specialEquipment::Create(10, 20, 1);
    yourShip->targetObject(piece, 0);
    ASSERT_EQ(analysisPending, 1);
    clock_.advance(1000);
    updateAllParticles();
    EXPECT_EQ(piece->name, "SUSPECT EQUIPMENT") << "before the wrap";
    clock_.advance(4000);
    updateAllParticles();
    EXPECT_EQ(piece->name, "SUSPECT EQUIPMENT");
    clock_.advance(1);
    updateAllParticles();
    EXPECT_EQ(piece->name, "TESTED EQUIPMENT");
}

TEST_F(SuspectEquipment, AContainerNeverExpiresAndATowedOneSitsBehindTheShip) {
    const auto box = cargoContainer::Create(500, 500, 1);
    EXPECT_EQ(box->name, "CARGO CONTAINER");
    box->xvel = 1;
    for (int frame = 0; frame < 3000; ++frame) updateAllParticles();
    ASSERT_TRUE(particleList.contains(box));
    // 3000 passes at one unit each, starting from 500.
    EXPECT_NEAR(box->x, 3500, 1e-6);

    yourShip->x = 100;
    yourShip->y = 0;
    yourShip->angle = 0;  // heading along +x
    box->beingTowed = 1;
    updateAllParticles();
    // With the ship at 100 and heading along +x, 78 units behind it is x = 22; towing overrides
    // the position the box had drifted to.
    EXPECT_NEAR(box->x, 100 - 78, 1e-3);
    EXPECT_NEAR(box->y, 0, 1e-3);
}

}  // namespace
}  // namespace game
