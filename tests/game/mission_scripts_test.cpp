// The data set's mission scripts through the real mission engine, each through its life: offered with its
// terms, refused while the player cannot do the job, taken, not done too early, then completed and paid (or paid
// less when late), or cancelled, each leaving nothing of the job behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/frontend/photographs.h"
#include "game/ships/system_stations.h"
#include "game/ui_kit/timed_texts.h"
#include "game/stations/countdown_timers.h"
#include "game/stations/conversations.h"
#include "game/stations/goods.h"
#include "game/stations/interior_figures.h"
#include "game/ships/station_lookup.h"
#include "game/universe/body.h"
#include "game/universe/drifting_debris.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tests/game/mission_fixture.h"

namespace game {
namespace {

using testing::copyGameData;
using testing::MissionTest;

// The helpers cover the steps of a job's life: offer makes one and checks its terms, take accepts
// it, and dockAtDestination and letTheClockRunOut bring about its end. The player and the global
// lists carry over from step to step, so a test must keep these in order.
class MissionScriptTest : public MissionTest {
protected:
    void SetUp() override {
        MissionTest::SetUp();
        for (const char* folder : {"data/scripts/missions", "data/images/upgrades", "data/images/junk"})
            copyGameData(folder);
        // Room for the cargo and the passenger kinds. The refusal checks below take away just this
        // room and then put it back.
        player_->actualCargoSize = 40;
        player_->passenger_quarters = 3;
    }
    void TearDown() override {
        // These lists are global, so whatever a test leaves in them would still be there for the
        // next one.
        photos.clear();
        stationPeople.clear();
        topicQueue.clear();
        MissionTest::TearDown();
    }

    // An offer of the kind, with its terms checked.
    std::shared_ptr<LUAMission> offer(const std::string& kind) {
        const auto m = LUAMission::createMission(kind);
        // A fatal assertion cannot be used in a function that returns a value, so a missing offer
        // is recorded as a failure and null is returned. Callers assert on the result before they
        // use it.
        if (!m) {
            ADD_FAILURE() << kind << " made no offer";
            return nullptr;
        }
        EXPECT_FALSE(m->small.empty());
        EXPECT_FALSE(m->big.empty());
        EXPECT_GT(m->prize, 0);
        EXPECT_FALSE(m->contact.empty());
        EXPECT_FALSE(m->destination.empty());
        EXPECT_NE(m->getImageFile(), kBrokenImageFile);
        return m;
    }
    // Takes the offer; false when the script refused.
    static bool take(const std::shared_ptr<LUAMission>& m) {
        // The outcome is read from the player's list: a refused offer is simply not in it
        // afterwards.
        takeMission(m);
        return playerMissions.contains(m);
    }
    // The station the mission names, docked at.
    void dockAtDestination(const LUAMission& m) {
        // This assertion leaves only the helper, not the calling test, which goes on with the
        // player docked where it was.
        const auto at = findStationInShipLists(m.destination);
        ASSERT_TRUE(at) << m.destination;
        dockAt(at);
    }
    // Tonnes of goods aboard.
    int32_t totalCargo() const {
        int32_t total = 0;
        for (int32_t i = 0; i < kGoodCount; ++i) total += player_->cargo[static_cast<size_t>(i)];
        return total;
    }
    // Runs the timers past the mission's countdown.
    void letTheClockRunOut() {
        // Jumps the fake clock 61 minutes (61 * 60000 = 3,660,000 ms) and updates the timers at
        // once, so they have already run out when the mission's script is next asked.
        clock_.advance(61 * 60000);
        gameTimer::updateAllTimers();
    }
};

// What makes a kind's job possible, what taking it changes, and what completes it.
struct Kind {
    const char* name;
    bool local;                                 // the destination lies in the player's system
    bool timed;                                 // late completion pays a quarter
    // Null for the couriers, which take up no room; the test then skips the refusal.
    std::function<void(playerControlled&)> unable;  // makes the job impossible to take
    std::function<bool(playerControlled&)> aboard;  // the job's load is on board
};

bool hasCargo(playerControlled& p) {
    for (int32_t i = 0; i < kGoodCount; ++i)
        if (p.cargo[static_cast<size_t>(i)] > 0) return true;
    return false;
}
// Fills the hold with the first good alone, which leaves no free tonne for the job's load.
void fillHold(playerControlled& p) { p.cargo[0] = p.actualCargoSize; }
void noCabins(playerControlled& p) { p.passenger_quarters = 0; }
bool hasPassengers(playerControlled& p) { return !p.crew_passengers.empty(); }
bool nothing(playerControlled&) { return true; }

TEST_F(MissionScriptTest, DeliveriesArePaidOnDockingAtTheirDestination) {
    const Kind kinds[] = {
        {"cargo1", false, false, fillHold, hasCargo},
        {"cargo2", true, false, fillHold, hasCargo},
        {"courier1time", false, true, nullptr, nothing},
        {"courier2time", true, true, nullptr, nothing},
        {"passenger1", false, false, noCabins, hasPassengers},
        {"passenger1time", false, true, noCabins, hasPassengers},
        {"passenger2", true, false, noCabins, hasPassengers},
        {"passenger2time", true, true, noCabins, hasPassengers},
        {"passenger3", false, false, noCabins, hasPassengers},
    };
    // Looked up once, before the loop, because each round ends docked somewhere else.
    const auto home = findStationInShipLists(player_->dockedWith);
    for (const Kind& k : kinds) {
        for (const bool late : {false, true}) {
            if (late && !k.timed) continue;
            SCOPED_TRACE(std::string(k.name) + (late ? " late" : ""));
            dockAt(home);
            // Each round starts again from 1000, so its payment can be checked without adding up
            // the earlier ones.
            player_->money = 1000;
            const auto m = offer(k.name);
            ASSERT_TRUE(m);
            const auto at = findStationInShipLists(m->destination);
            ASSERT_TRUE(at);
            EXPECT_NE(at, home);
            EXPECT_EQ(at->sys.lock() == home_, k.local);

            if (k.unable) {
                // The hold and the cabins are saved before the refusal and restored after it;
                // otherwise the same offer could not be taken below.
                const auto cargo = player_->cargo;
                const int32_t cabins = player_->passenger_quarters;
                k.unable(*player_);
                EXPECT_FALSE(take(m)) << "refused";
                ASSERT_FALSE(informationList.empty());
                EXPECT_NE(platform::lower(informationList.last()->txt).find("free"), std::string::npos);
                player_->cargo = cargo;
                player_->passenger_quarters = cabins;
            }
            ASSERT_TRUE(take(m));
            EXPECT_TRUE(k.aboard(*player_));
            EXPECT_EQ(!gameTimer::timers.empty(), k.timed);

            updateMissionsLater();
            ASSERT_TRUE(playerMissions.contains(m)) << "not done while docked at home";
            // The time must run out before the update that completes the job, since that update
            // decides between the full and the reduced payment.
            if (late) letTheClockRunOut();
            dockAt(at);
            updateMissionsLater();
            EXPECT_FALSE(playerMissions.contains(m));
            // The quarter is an integer division: a prize of 1001 would pay 250 when late.
            EXPECT_EQ(player_->money, 1000 + (late ? m->prize / 4 : m->prize));
            EXPECT_EQ(totalCargo(), 0) << "unloaded";
            EXPECT_TRUE(player_->crew_passengers.empty()) << "disembarked";
            EXPECT_TRUE(gameTimer::timers.empty());
        }
    }
    // Nine kinds delivered in time, and the four timed ones delivered late as well: 9 + 4 = 13.
    EXPECT_EQ(player_->record.missionsCompleted, 13);
}

TEST_F(MissionScriptTest, CancelledOrStoppedJobsLeaveNothingAboard) {
    // One kind for each sort of trace a job can leave: cargo, passengers, a timer, and passengers
    // together with a timer.
    for (const char* kind : {"cargo1", "passenger3", "courier1time", "passenger2time"}) {
        SCOPED_TRACE(kind);
        const auto m = offer(kind);
        ASSERT_TRUE(m);
        ASSERT_TRUE(take(m));
        // This only asks for the cancellation; the update that follows carries it out.
        m->cancel(0);
        updateAllMissions();
        EXPECT_FALSE(playerMissions.contains(m));
        EXPECT_EQ(totalCargo(), 0);
        EXPECT_TRUE(player_->crew_passengers.empty());
        EXPECT_TRUE(gameTimer::timers.empty());
        EXPECT_EQ(missionHasFinished(std::string("data/missions/") + kind + ".ovl"), 2);
    }
    // A game loaded or started stops the missions; their scripts clean up.
    for (const char* kind : {"passenger1time", "findperson"}) {
        const auto m = offer(kind);
        ASSERT_TRUE(m);
        ASSERT_TRUE(take(m));
    }
    // Both jobs are active together here, and the checks follow without a mission update in
    // between, so stopping itself must do the cleaning up.
    stopAllMissions();
    EXPECT_TRUE(player_->crew_passengers.empty());
    EXPECT_TRUE(gameTimer::timers.empty());
    EXPECT_TRUE(missionAddPeople.empty());

    // Cargo sold before delivery: the hold is emptied, never below nothing.
    const auto cargo = offer("cargo2");
    ASSERT_TRUE(cargo);
    ASSERT_TRUE(take(cargo));
    // Empties the hold behind the mission's back, so that unloading at the destination has nothing
    // to take.
    player_->cargo.fill(0);
    dockAtDestination(*cargo);
    updateMissionsLater();
    EXPECT_FALSE(playerMissions.contains(cargo));
    // Each good is checked by itself, because in a sum a negative amount could be hidden by a
    // positive one.
    for (int32_t i = 0; i < kGoodCount; ++i) EXPECT_EQ(player_->cargo[static_cast<size_t>(i)], 0);
}

TEST_F(MissionScriptTest, JunkAgainstTheClockPaysHalfWhenLate) {
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late ? "late" : "in time");
        player_->money = 1000;
        const auto m = offer("junktime");
        ASSERT_TRUE(m);
        ASSERT_TRUE(take(m));
        EXPECT_FALSE(take(offer("junk1"))) << "one junk job at a time";
        EXPECT_FALSE(take(offer("junktime")));
        // One piece short of the minimum of four, so the job stays open. The count is assigned,
        // not added to, and the second round therefore starts from 3 as well, although the first
        // left it at 20.
        junkDestroyedCount = 3;
        updateMissionsLater();
        ASSERT_TRUE(playerMissions.contains(m)) << "at least 4 pieces";
        if (late) letTheClockRunOut();
        junkDestroyedCount = 20;
        updateMissionsLater();
        EXPECT_FALSE(playerMissions.contains(m));
        EXPECT_EQ(player_->money, 1000 + (late ? m->prize / 2 : m->prize));
        EXPECT_TRUE(gameTimer::timers.empty());
        missionBoard.clear();
    }
}

TEST_F(MissionScriptTest, APlanetPhotographIsPaidOnceAPhotographShowsThePlanet) {
    const auto m = offer("photo_planet");
    ASSERT_TRUE(m);
    std::string planet;
    // The mission gives its destination in lower case, so the planets are searched for the name as
    // the galaxy spells it, which is what the photograph will list.
    for (const auto& s : universe->systems)
        for (const auto& body : s->planets)
            if (platform::lower(body->name) == m->destination) planet = body->name;
    ASSERT_FALSE(planet.empty()) << m->destination;
    ASSERT_TRUE(take(m));
    EXPECT_FALSE(take(offer("photo_planet"))) << "one photograph job at a time";

    // A photograph of something else comes first, to show that the content counts and not merely
    // having a picture.
    auto other = std::make_shared<photograph>();
    other->objectsIn = {"somewhere else"};
    photos.add(other);
    updateMissionsLater();
    EXPECT_TRUE(playerMissions.contains(m));
    auto shot = std::make_shared<photograph>();
    shot->objectsIn = {planet};
    photos.add(shot);
    updateMissionsLater();
    EXPECT_FALSE(playerMissions.contains(m));
    EXPECT_EQ(player_->money, 1000 + m->prize);
}

TEST_F(MissionScriptTest, PeopleToFindOrPhotographWaitInTheirStationsCrowd) {
    struct Case {
        const char* kind;
        bool local;
        std::function<void(const std::string& person)> done;  // what the player does when meeting the person
    };
    // The missing person is found when a conversation on the found_person script is opened with a
    // figure of that name; it is cleared at once, as opening it is enough. The other job needs a
    // photograph listing the name.
    const Case cases[] = {
        {"findperson", false,
         [](const std::string& person) {
             auto figure = station_person::New();
             figure->name = person;
             topic::Create("data/scripts/missions/found_person.ovl", nullptr, figure, "none", 0, -1, 0)->clear();
         }},
        {"photo_person", true,
         [](const std::string& person) {
             auto shot = std::make_shared<photograph>();
             shot->objectsIn = {person};
             photos.add(shot);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        player_->money = 1000;
        const auto m = offer(c.kind);
        ASSERT_TRUE(m);
        ASSERT_TRUE(take(m));
        ASSERT_EQ(missionAddPeople.size(), 1u);
        // A copy, because finishing the job removes the entry from the list.
        const addPersonProtocol1 record = missionAddPeople.front();
        const auto at = findStationInShipLists(m->destination);
        ASSERT_TRUE(at);
        EXPECT_EQ(at->sys.lock() == home_, c.local);
        EXPECT_EQ(record.station, at);
        EXPECT_TRUE(platform::fileExists(record.script)) << record.script;
        EXPECT_NE(m->big.find(record.name), std::string::npos) << "the job names the person";

        at->populateStation();
        ASSERT_FALSE(at->population.empty());
        EXPECT_EQ(at->population.front(), record.name) << "in the crowd on docking";
        // Being in the crowd does not finish the job; the player still has to meet or photograph
        // the person.
        updateMissionsLater();
        EXPECT_TRUE(playerMissions.contains(m));

        dockAt(at);
        c.done(record.name);
        updateMissionsLater();
        EXPECT_FALSE(playerMissions.contains(m));
        EXPECT_EQ(player_->money, 1000 + m->prize);
        EXPECT_TRUE(missionAddPeople.empty()) << "the person leaves the story";
        // Back to a station of the home system, since whether the next destination counts as local
        // is judged against that system.
        dockAt(compileStationsHere(*home_, 1).front());
        photos.clear();
    }
}

}  // namespace
}  // namespace game
