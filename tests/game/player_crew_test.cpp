// The player's crew posts and fuel: hiring into posts and passenger quarters, moving crew between posts, the
// bonuses of the post holders' skills, and refuelling from the hold's hydrogen.
#include <gtest/gtest.h>

#include "game/ui_kit/notifications.h"
#include "game/base/resources.h"
#include "game/ships/player_ship.h"
#include "game/stations/goods.h"
#include "game/ships/person.h"

namespace game {
namespace {

// Exercises how people take, change and leave posts on a ship, and how hydrogen from the hold
// becomes fuel. A post keeps its holder's name in a crew field and the holder's skill in
// crewBonus, where pilot, engineer and tactical are 1, 3 and 4; getMultiplier reads that bonus by
// department name. Hiring, swapping and removing must therefore change name and bonus together,
// and the tests check both sides.
class PlayerCrewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The goods table must exist before getGoodIndex can find hydrogen for the refuelling
        // test.
        initGoods();
        ship_ = smallShip::New<playerControlled>();
        // A new ship enters the global list of ships. Taking it out leaves the fixture holding it,
        // and it does not linger there after the test.
        currentShips.remove(ship_);
    }
    void TearDown() override {
        you.reset();
        notification::clearAllNotifications();
    }

    // The skill a person generated for the post has at the post's index.
    static float skillOf(const std::string& person, const std::string& post, int index) {
        // Expected skills come from creating the person again, so these checks rely on
        // createPerson giving the same skill for the same name and post.
        return static_cast<float>(createPerson(person, post, 0, 0, 0)->skill[static_cast<size_t>(index)]);
    }

    std::shared_ptr<playerControlled> ship_;
};

TEST_F(PlayerCrewTest, HiringFillsThePostsInOrderAndTheBonusesFollowTheHoldersSkills) {
    ship_->addCrewmember("Ada Quell", "PILOT", 120);
    EXPECT_EQ(ship_->crew_pilot, "Ada Quell");
    EXPECT_FLOAT_EQ(ship_->crewBonus[1], skillOf("Ada Quell", "PILOT", 1));
    EXPECT_FLOAT_EQ(ship_->getMultiplier("Thrusters"), ship_->crewBonus[1]);
    EXPECT_FLOAT_EQ(ship_->getMultiplier("warp"), 0) << "no navigator";
    // A vacant post and an unknown department both give 0, so a caller cannot tell them apart by
    // the result.
    EXPECT_FLOAT_EQ(ship_->getMultiplier("hull"), 0) << "not a department";

    // The pilot's post is already taken, so the three go on to navigator, engineer and tactical in
    // that order.
    for (const char* person : {"Ben Orr", "Cas Vey", "Dee Lum"}) ship_->addNextAvailableCrew(person);
    EXPECT_EQ(ship_->crew_navigator, "Ben Orr");
    EXPECT_EQ(ship_->crew_engineer, "Cas Vey");
    EXPECT_EQ(ship_->crew_tactical, "Dee Lum");
    EXPECT_FLOAT_EQ(ship_->getMultiplier("ENGINES"), skillOf("Cas Vey", "engineer", 3));
    EXPECT_FLOAT_EQ(ship_->getMultiplier("weapons"), skillOf("Dee Lum", "tactical", 4));
    ship_->addNextAvailableCrew("Eli Moss");
    // The count runs one above the hired posts: four hires give 5, and after one removal it is 4.
    EXPECT_EQ(ship_->countCrewOnBoard(), 5) << "all four posts were filled; nobody else is taken";

    ship_->removeCrewMember("Cas Vey");
    EXPECT_EQ(ship_->crew_engineer, "");
    EXPECT_FLOAT_EQ(ship_->crewBonus[3], 0);
    EXPECT_FLOAT_EQ(ship_->getMultiplier("engines"), 0);
    EXPECT_EQ(ship_->countCrewOnBoard(), 4);
}

// An engineer is hired into the engineer's post. Were the post left unset (the crew list's rule for any post but
// captain, pilot, navigator and tactical), hiring into the first free post would stall on a vacant engineer's
// post for ever, and a loaded save would lose its engineer.
TEST_F(PlayerCrewTest, HiringIntoTheFirstFreePostDoesNotStallOnTheEngineersPost) {
    ship_->addCrewmember("Ada Quell", "pilot", 0);
    ship_->addCrewmember("Ben Orr", "navigator", 0);
    // With pilot and navigator taken, the engineer's post is the first free one, which is the case
    // that matters here.
    ship_->addNextAvailableCrew("Cas Vey");
    EXPECT_EQ(ship_->crew_engineer, "Cas Vey");
    ship_->addNextAvailableCrew("Dee Lum");
    EXPECT_EQ(ship_->crew_tactical, "Dee Lum") << "the next hire goes on to the tactical post";

    // A plain smallShip shows that the rule does not depend on the player's class.
    auto trader = smallShip::New<smallShip>();
    currentShips.remove(trader);
    trader->addCrewmember("Eli Moss", "Engineer", 0);
    EXPECT_EQ(trader->crew_engineer, "Eli Moss") << "any ship's engineer";
}

TEST_F(PlayerCrewTest, SwappingIntoAnOccupiedPostMovesItsHolderToThePersonsOldPost) {
    ship_->addCrewmember("Ada Quell", "pilot", 0);
    ship_->addCrewmember("Ben Orr", "navigator", 0);
    // The arguments are the person, the post to take and the post being left; letter case in the
    // post does not matter.
    ship_->swapCrew("Ada Quell", "Navigator", "pilot");
    EXPECT_EQ(ship_->crew_navigator, "Ada Quell");
    EXPECT_EQ(ship_->crew_pilot, "Ben Orr");
    // The bonus is worked out again for the new post: it is now Ben Orr's skill as a pilot, not
    // the one he had as navigator.
    EXPECT_FLOAT_EQ(ship_->crewBonus[1], skillOf("Ben Orr", "pilot", 1));

    ship_->swapCrew("Ada Quell", "tactical", "navigator");
    EXPECT_EQ(ship_->crew_tactical, "Ada Quell");
    EXPECT_EQ(ship_->crew_navigator, "") << "the post left falls vacant";
    ship_->swapCrew("Ada Quell", "cook", "tactical");
    EXPECT_EQ(ship_->crew_tactical, "Ada Quell") << "an unknown post changes nothing";
}

TEST_F(PlayerCrewTest, ThePlayerCharacterTakingAPostMakesItTheirJobAndPassengersFillTheQuarters) {
    you = std::make_shared<man>();
    you->name = "JOHN TAMBER";
    // The name matches the player character's despite the different letter case, yet the post
    // keeps the spelling passed in.
    ship_->addCrewmember("john tamber", "captain", -1);
    EXPECT_EQ(ship_->crew_captain, "john tamber");
    EXPECT_EQ(you->job, "captain");

    // The notification is looked up by its image, so the test needs one of its own to search for.
    passengersImage = std::make_shared<platform::Image>(4, 4, 1, 0);
    ship_->passenger_quarters = 2;
    for (const char* person : {"P1", "P2", "P3", "P4"}) ship_->addCrewmember(person, "passenger", 0);
    // The quarters are compared before the newcomer is added. With 2 quarters, a third person gets
    // in while 2 are aboard, and the fourth is refused because 3 is more than 2.
    EXPECT_EQ(ship_->crew_passengers, (std::vector<std::string>{"P1", "P2", "P3"}))
        << "taken while the quarters hold no more than their number";
    EXPECT_TRUE(findActiveNotification(passengersImage));
    ship_->removeCrewMember("P2");
    EXPECT_EQ(ship_->crew_passengers, (std::vector<std::string>{"P1", "P3"}));
    passengersImage = nullptr;
}

TEST_F(PlayerCrewTest, RefuellingTurnsHydrogenIntoCellsUpToTheTank) {
    const int32_t hydrogen = getGoodIndex("hydrogen fuel");
    ship_->fuelcells = 10;
    ship_->fuel = 9.5f;
    ship_->cargo[hydrogen] = 3;
    ship_->refuel(0);
    EXPECT_EQ(ship_->cargo[hydrogen], 3) << "flag 0 does nothing";
    ship_->refuel(1);
    EXPECT_FLOAT_EQ(ship_->fuel, 10);
    // A whole unit of hydrogen is spent although the tank had room for only 0.5, and the fuel
    // stops at 10.
    EXPECT_EQ(ship_->cargo[hydrogen], 2);
    ship_->refuel(1);
    EXPECT_EQ(ship_->cargo[hydrogen], 2) << "a full tank takes nothing";

    ship_->fuel = 1.5f;
    // Low fuel alone is not enough; the hold must be out of hydrogen as well.
    EXPECT_EQ(ship_->areYouDesperateForFuel(), 0) << "hydrogen in the hold";
    ship_->cargo[hydrogen] = 0;
    EXPECT_EQ(ship_->areYouDesperateForFuel(), 1);
    ship_->refuel(1);
    EXPECT_FLOAT_EQ(ship_->fuel, 1.5f) << "no hydrogen, no fuel";
}

}  // namespace
}  // namespace game
