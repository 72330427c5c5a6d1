// Distress calls: how far a broadcast reaches, stations calling the police, helpful captains answering an attack,
// the refusals the player may get, and the calls a ship ignores.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "game/ui_kit/timed_texts.h"
#include "game/ships/player_ship.h"
#include "game/ships/police.h"
#include "game/ships/ship_orders.h"
#include "game/ships/small_ship.h"
#include "game/ships/station.h"
#include "game/ships/derelict.h"
#include "game/universe/star_system.h"
#include "platform/random.h"
#include "platform/text.h"
#include "tests/game/combat_fixture.h"
#include "tests/game/trace_capture.h"

namespace game {
namespace {

// A ship that only counts the calls it receives, and does `onCall` as it receives one.
class Listener : public smallShip {
public:
    using smallShip::smallShip;
    int32_t receiveDistress(const std::shared_ptr<smallShip>&, const std::string&,
                            const std::vector<std::shared_ptr<smallShip>>&) override {
        ++calls;
        if (onCall) onCall();
        return 0;
    }
    int32_t calls = 0;
    std::function<void()> onCall;
};

class DistressCall : public testing::CombatTest {
protected:
    // The response rating of a captain of that name, as a receiver works it out.
    static int32_t ratingOf(const std::string& captain) {
        const auto person = createPerson(captain, "captain", 40, 0, 0);
        const auto& s = person->skill;
        return s[4] + s[5] + s[16] + s[18] - s[12] - s[17];
    }
    // The first captain name "Captain N" whose rating passes the test.
    template <class Wanted>
    static std::string captainRated(Wanted wanted) {
        for (int n = 0; n < 10000; ++n) {
            const std::string name = "Captain " + std::to_string(n);
            if (wanted(ratingOf(name))) return name;
        }
        ADD_FAILURE() << "no captain rated so";
        return "";
    }
    // A seed after which a receiver does not ignore the call (its 1..50 draw is 44 or less).
    static int32_t seedHeard() {
        for (int32_t seed = 1;; ++seed) {
            platform::seedRandom(seed);
            if (platform::Rand(1, 50) <= 44) return seed;
        }
    }
    static std::vector<std::shared_ptr<Listener>> listeners(int count) {
        std::vector<std::shared_ptr<Listener>> made;
        for (int i = 0; i < count; ++i) made.push_back(smallShip::New<Listener>());
        return made;
    }
    // A seed after which the first `draws` draws of 1..oneIn are none of them 1: a broadcast goes on that long.
    static int32_t seedGoingOn(int32_t oneIn, int32_t draws) {
        for (int32_t seed = 1;; ++seed) {
            platform::seedRandom(seed);
            int32_t n = 0;
            while (n < draws && platform::Rand(1, oneIn) != 1) ++n;
            if (n == draws) return seed;
        }
    }
    static int32_t callsHeard(const std::vector<std::shared_ptr<Listener>>& all) {
        int32_t n = 0;
        for (const auto& l : all) n += l->calls;
        return n;
    }
};

TEST_F(DistressCall, ABroadcastStopsAfterEachReceiverWithItsKindsChance) {
    const auto sender = shipAt(0, 0, "TR-1");
    const auto all = listeners(40);
    for (const auto& [kind, oneIn] : {std::pair<std::string, int32_t>{"attack", 4}, {"stranded", 5}}) {
        for (int32_t seed : {3, 17, 99}) {
            // The same seed, replayed: the call reaches receivers up to the first draw that comes out 1.
            platform::seedRandom(seed);
            int32_t expected = 1;
            while (platform::Rand(1, oneIn) != 1 && expected < 40) ++expected;
            for (const auto& l : all) l->calls = 0;
            platform::seedRandom(seed);
            sender->sendDistress(kind, {sender});
            EXPECT_EQ(callsHeard(all), expected) << kind << " seed " << seed;
            for (std::size_t i = 0; i < all.size(); ++i)
                EXPECT_EQ(all[i]->calls, static_cast<int32_t>(i) < expected ? 1 : 0) << "receivers are called in order";
        }
        // Over many calls a broadcast reaches on average oneIn receivers.
        for (const auto& l : all) l->calls = 0;
        platform::seedRandom(5);
        constexpr int kCalls = 4000;
        for (int i = 0; i < kCalls; ++i) sender->sendDistress(kind, {sender});
        EXPECT_NEAR(static_cast<double>(callsHeard(all)) / kCalls, oneIn, 0.25) << kind;
    }
    for (const auto& l : all) l->calls = 0;
    sender->sendDistress("help", {sender});
    EXPECT_EQ(callsHeard(all), 0) << "other kinds reach nobody";
}

TEST_F(DistressCall, ABroadcastReachesTheShipsListedAsItWentOutAndHoldsNoneItHasNotReached) {
    const auto sender = shipAt(0, 0, "TR-1");
    const auto all = listeners(3);
    const auto late = smallShip::New<Listener>();
    currentShips.remove(late);
    long heldLast = 0;
    all[0]->onCall = [&] {
        heldLast = all[2].use_count();
        currentShips.add(late);  // listed while the broadcast goes on
    };
    platform::seedRandom(seedGoingOn(4, 4));  // no draw stops it: it would reach a fourth receiver
    sender->sendDistress("attack", {sender});
    EXPECT_EQ(callsHeard(all), 3);
    EXPECT_EQ(late->calls, 0) << "a ship listed after the call went out does not hear it";
    EXPECT_EQ(heldLast, 2) << "only the list and this test hold a ship not yet reached: the broadcast copies no list";
}

TEST_F(DistressCall, AReceiverThatTakesAShipOutOfTheListEndsTheBroadcast) {
    const auto sender = shipAt(0, 0, "TR-1");
    const auto all = listeners(3);
    all[0]->onCall = [&] { all[2]->clearYourself(); };
    platform::seedRandom(seedGoingOn(4, 4));
    sender->sendDistress("attack", {sender});
    EXPECT_EQ(all[0]->calls, 1);
    EXPECT_EQ(all[1]->calls + all[2]->calls, 0);
}

TEST_F(DistressCall, ABroadcastAmongShipsThatWorkOutTheirAnswerStillReachesAboutFour) {
    // Each receiver generates the sender's captain to rate it; all of one broadcast do so within one millisecond
    // (the clock stands still here), which must not make the broadcast's draws repeat from receiver to receiver.
    TraceCapture trace;
    const auto sender = shipAt(0, 0, "TR-0");
    for (int i = 1; i <= 40; ++i) shipAt(i * 100.0, 0, "TR-" + std::to_string(i));
    const auto attacker = shipAt(0, 500, "PR-1");
    platform::seedRandom(11);
    constexpr int kCalls = 300;
    std::size_t total = 0, shortest = 40, longest = 0;
    for (int i = 0; i < kCalls; ++i) {
        trace.lines.clear();
        sender->sendDistress("attack", {attacker});
        const auto reached = static_cast<std::size_t>(std::count_if(
            trace.lines.begin(), trace.lines.end(),
            [](const std::string& line) { return line.ends_with(" has received a distress call from TR-0 - attack"); }));
        shortest = std::min(shortest, reached);
        longest = std::max(longest, reached);
        total += reached;
    }
    EXPECT_NEAR(static_cast<double>(total) / kCalls, 4, 0.6) << "a broadcast stops after each receiver 1 time in 4";
    EXPECT_EQ(shortest, 1u);
    EXPECT_LT(longest, 40u) << "no broadcast of these reaches every ship";
}

TEST_F(DistressCall, AStationCallsThePoliceToAnAttackNearItsSafeSystem) {
    const auto player = makePlayer();
    const auto home = system::New();
    home->technology = 0.9f;
    player->sys = home;
    const auto st = station::Create("station.png", "Korva", 0, 0, home);
    const auto sender = shipAt(1000, 0, "TR-1");
    const auto attacker = shipAt(1200, 0, "PR-1");
    struct Case {
        const char* what;
        std::string kind;
        float technology;
        double senderX;
        int police;
        bool called;
    };
    const Case cases[] = {
        {"an attack nearby", "attack", 0.9f, 1000, 2, true},
        {"stranded", "stranded", 0.9f, 1000, 0, false},
        {"low technology", "attack", 0.4f, 1000, 0, false},
        {"too far", "attack", 0.9f, 42000, 0, false},
        {"police enough", "attack", 0.9f, 1000, 3, false},
    };
    for (const Case& c : cases) {
        auto policeShips = std::vector<std::shared_ptr<police>>();
        for (int i = 0; i < c.police; ++i) {
            policeShips.push_back(shipAt<police>(0, 0, "GP-" + std::to_string(i)));
            policeShips.back()->sys = home;
        }
        home->technology = c.technology;
        sender->x = c.senderX;
        policeCalledAt = 0;
        clock_.advance(10);
        st->receiveDistress(sender, c.kind, {attacker});
        EXPECT_EQ(policeCalledAt, c.called ? clock_.now() : 0) << c.what;
        for (const auto& p : policeShips) p->clearYourself();
    }
    EXPECT_TRUE(st->tasks.empty());
}

TEST_F(DistressCall, AHelpfulCaptainsCallForHelpWithAnAttackIsAnswered) {
    TraceCapture trace;
    const auto sender = shipAt(0, 0, "TR-1");
    sender->crew_captain = captainRated([](int32_t r) { return r > 70; });
    const auto attacker = shipAt(300, 400, "PR-1");
    const auto receiver = shipAt(0, 0, "TR-2");
    platform::seedRandom(seedHeard());
    receiver->receiveDistress(sender, "attack", {attacker});
    ASSERT_EQ(receiver->tasks.size(), 2u);
    EXPECT_EQ(receiver->tasks[0]->mode, "attack");
    EXPECT_EQ(receiver->tasks[0]->x, 300);
    EXPECT_EQ(receiver->tasks[0]->y, 400);
    EXPECT_EQ(receiver->tasks[0]->description, "attack - PR-1");
    EXPECT_EQ(receiver->tasks[1]->mode, "recall");
    EXPECT_EQ(receiver->shipHelping, sender);
    EXPECT_TRUE(trace.has("TR-2 is responding to TR-1's distress call"));
    EXPECT_TRUE(trace.has("TR-2 has received a distress call from TR-1 - attack"));

    const auto stranded = shipAt(0, 0, "TR-3");
    platform::seedRandom(seedHeard());
    stranded->receiveDistress(sender, "stranded", {});
    EXPECT_TRUE(stranded->tasks.empty()) << "a stranded ship gets no help this way";
    EXPECT_EQ(stranded->shipHelping, nullptr);
}

TEST_F(DistressCall, AnUnhelpfulShipTurnsThePlayerDownOneTimeInSeven) {
    const auto player = makePlayer();
    player->crew_captain = captainRated([](int32_t r) { return r <= 70; });
    const auto receiver = shipAt(0, 0, "TR-2");
    const auto attacker = shipAt(0, 0, "PR-1");
    constexpr int kCalls = 1400;
    // Answering reseeds the generator from the clock, and nearby seeds give nearly the same first draws, so each
    // call comes at an unrelated time.
    std::mt19937 times(1);
    std::uniform_int_distribution<int32_t> anyTime(1, 2000000000);
    int refusals = 0;
    for (int i = 0; i < kCalls; ++i) {
        clearInformation();
        clock_.set(anyTime(times));
        platform::seedRandom(anyTime(times));
        receiver->receiveDistress(player, "attack", {attacker});
        ASSERT_LE(informationList.size(), 1u);
        if (informationList.empty()) continue;
        const std::string& text = informationList.first()->txt;
        EXPECT_EQ(text.rfind("TR-2: RESPONSE TO DISTRESS CALL: ", 0), 0u) << text;
        ++refusals;
    }
    EXPECT_TRUE(receiver->tasks.empty());
    // Of the calls not ignored (44 in 50), one in seven is refused aloud: about 176 of 1400.
    EXPECT_GT(refusals, 120);
    EXPECT_LT(refusals, 240);
}

TEST_F(DistressCall, CallsAShipIgnoresAndThePlayersCallForHelp) {
    TraceCapture trace;
    const auto sender = shipAt(0, 0, "TR-1");
    const auto attacker = shipAt(0, 0, "PR-1");
    const auto receiver = shipAt(0, 0, "TR-2");
    receiver->receiveDistress(sender, "Attack", {});
    receiver->receiveDistress(sender, "attack", {receiver});
    derelict::Create("wreck.png", "unknown object 1", 0, 0, system::New())->receiveDistress(sender, "attack", {attacker});
    EXPECT_TRUE(trace.startingWith("TR-2 has received").empty());
    EXPECT_TRUE(trace.startingWith("unknown object 1 has received").empty());

    testing::HeardSounds sounds;
    const auto player = makePlayer();
    player->docked = 0;
    player->receiveDistress(sender, "attack", {attacker});
    ASSERT_EQ(informationList.size(), 1u);
    EXPECT_EQ(informationList.first()->txt, "TR-1: HELP! I'M BEING ATTACKED BY A SHIP. PLEASE HELP!");
    EXPECT_EQ(informationList.first()->important, 2);
    EXPECT_EQ(sounds.playing(), 1u) << "the distress sound";
    EXPECT_TRUE(player->tasks.empty());
    EXPECT_TRUE(trace.startingWith("HL-E3QW response rating").empty()) << "nothing more while in flight";
}

}  // namespace
}  // namespace game
