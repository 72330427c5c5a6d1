// The generated conversations: each script's text for a fixture person and the player's fines or money, the
// same person saying the same where the script is seeded by the name, the cases in which nothing starts, and
// what picking the agreeing reply does when the conversation runs on a fake clock.
#include "game/stations/generated_conversations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/base/encoded_data.h"
#include "game/base/graphics_mode.h"
#include "game/base/name_helpers.h"
#include "game/base/text_helpers.h"
#include "game/ships/player_ship.h"
#include "game/ships/upgrades.h"
#include "game/stations/conversations.h"
#include "game/base/dialogue_script.h"
#include "game/stations/goods.h"
#include "game/stations/interior_figures.h"
#include "game/stations/lua_script_engine.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/stations/trade_routes.h"
#include "game/universe/star_system.h"
#include "platform/random.h"
#include "tests/game/conversation_fixture.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/galaxy_fixture.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

using testing::hasLine;
using testing::switchedOn;

// Runs the script generators and the start functions against a small station and checks what comes
// out. A generator's text is split into lines, an entry is picked by its label such as "5", and
// its commands are compared with the expected price, replies or wording. A start function instead
// leaves one topic in topicQueue, whose file is read back before the fake clock plays it with
// chosen replies; the player's money, record or crew then show the effect. The lists of people,
// routes and upgrades are globals, so the fixture fills and empties them around each test.
class GeneratedConversationsTest : public testing::StationConversationTest {
protected:
    // The base set-up comes first because the tests rely on its player_ and clock_. The dealer's
    // name is in lower case so that a later lookup of "Moss Tanner" shows that case is ignored.
    void SetUp() override {
        StationConversationTest::SetUp();
        initGoods();
        dealer_ = station_person::New();
        dealer_->name = "moss tanner";
        stationPeople.add(dealer_);
    }
    // These lists outlive the fixture object. A route or upgrade left behind would give a later
    // test something to talk about where it expects an empty topicQueue.
    void TearDown() override {
        stationPeople.clear();
        tradeRoutes.clear();
        upgradeList.clear();
        StationConversationTest::TearDown();
    }

    static platform::TextList lines(const std::string& text) { return testing::scriptTextLines(text); }
    // The script of the conversation that runs now.
    static platform::TextList running() {
        // A failed EXPECT does not leave the function, so the next line still has to cope with an
        // empty queue and then returns an empty list.
        EXPECT_EQ(topicQueue.size(), 1u);
        return topicQueue.empty() ? platform::TextList{} : readScriptLines(topicQueue.first()->file);
    }
    // The number in the first line of the entry that starts with `prefix` ("takeMoney,950,..." gives 950).
    static int32_t amountIn(const platform::TextList& entry, const std::string& prefix) {
        // Matching at position 0 only keeps a spoken line that merely mentions the command from
        // counting. The prefix has to include the comma, so that the text handed to textToInt
        // begins with the digits.
        for (const auto& line : entry)
            if (line.rfind(prefix, 0) == 0) return platform::textToInt(line.substr(prefix.size()));
        // ADD_FAILURE marks the test as failed but lets it run on. The -1 lies below each lower
        // price bound used in this file, so a missing line cannot pass for a price.
        ADD_FAILURE() << "no line " << prefix;
        return -1;
    }

    std::shared_ptr<station_person> dealer_;
};

TEST_F(GeneratedConversationsTest, TheCriminalRecordDealerPricesTheFines) {
    struct Case {
        int32_t fines;
        const char* verdict;
        bool ends;  // the dealer turns the player away
    };
    // 2000 and 2001 lie on either side of a change of verdict. No fines at all and 2400001 are the
    // two cases in which the dealer ends the talk.
    const Case cases[] = {
        {0, "other:you don't have a criminal record. Why are you wasting my time?", true},
        {1000, "other:Do you want me to do that?", false},
        {2000, "other:Do you want me to do that?", false},
        {2001, "other:What do you think of that? You want me to go ahead?", false},
        {2400001, "other:sweet jesus, man. There's no helping you.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fines);
        const auto script = lines(crimRecordScript(c.fines, 1000000));
        const auto choices = scriptChoices(script);
        // This is an ASSERT because the next check indexes choices[1], which must not be reached
        // with a shorter list.
        ASSERT_EQ(choices.size(), 5u);
        EXPECT_EQ(choices[1].text, "Do you provide special assistance?");
        const auto offer = scriptEntry(script, "2");
        EXPECT_TRUE(hasLine(offer, c.verdict));
        EXPECT_EQ(hasLine(offer, "stop"), c.ends);
        // Entry 5 is written with its price even when the dealer turns the player away, so the
        // range is checked in each case. The casts cut off fractions: fines of 2001 allow 400 to
        // 800, and fines of 0 allow only 0.
        const int32_t price = amountIn(scriptEntry(script, "5"), "takeMoney,");
        EXPECT_GE(price, static_cast<int32_t>(0.2 * c.fines));
        EXPECT_LE(price, static_cast<int32_t>(0.4 * c.fines));
        EXPECT_TRUE(hasLine(scriptEntry(script, "5"), "wipecrimrecord"));
        EXPECT_TRUE(hasLine(scriptEntry(script, "4"), "stop")) << "every no-thanks line ends the talk";
    }
}

TEST_F(GeneratedConversationsTest, TheRegistrationDealerOffersTheDealOnlyToWhoCanPay) {
    // The price is drawn between 500 and 1000. With 0 or 499 the player can never pay, with 1000
    // or 5000 always, and with 900 it depends on the draw, which is why the expected replies are
    // worked out from the price read out of the script.
    for (int32_t money : {0, 499, 900, 1000, 5000}) {
        SCOPED_TRACE(money);
        const auto script = lines(changeRegScript(money));
        const int32_t price = amountIn(scriptEntry(script, "5"), "takeMoney,");
        EXPECT_GE(price, 500);
        EXPECT_LE(price, 1000);
        EXPECT_TRUE(hasLine(scriptEntry(script, "2"), "other:" + formatMoney(price) + "."));
        // The comparison is strict: a player who has exactly the price can pay, so a price of 1000
        // with 1000 in hand still offers replies 4 and 5.
        const std::vector<std::string> offered =
            price > money ? std::vector<std::string>{"3", "4"} : std::vector<std::string>{"4", "5"};
        EXPECT_EQ(switchedOn(scriptEntry(script, "1")), offered);
        EXPECT_EQ(switchedOn(scriptEntry(script, "2")), offered);
    }
}

TEST_F(GeneratedConversationsTest, AgreeingWithTheDealersTakesTheMoneyAndDoesTheDeed) {
    // The criminal record: ask for assistance, then agree.
    you->crim_record = {"SMUGGLING - $1000"};
    player_->money = 10000;
    startCrimRecordConversation("Moss Tanner");
    const auto crimScript = running();
    ASSERT_EQ(topicQueue.first()->drone, dealer_) << "the person is found ignoring case";
    // The file name and text are taken before the talk is played. The second conversation below
    // again expects exactly one queued topic, so the finished one has left the queue by then.
    const std::string crimFile = topicQueue.first()->file;
    EXPECT_EQ(crimFile.rfind("data/scripts/tsf_j", 0), 0u) << crimFile;
    const std::string written = get(crimFile);
    EXPECT_NE(written.find("\r\n@S // dialog startup entry point\r\n"), std::string::npos) << written;
    // Once each CR LF pair is taken out, an LF that remains can only come from a line that ended
    // without its CR.
    EXPECT_EQ(platform::replace(written, "\r\n", "").find('\n'), std::string::npos) << "every line ends CR LF";
    EXPECT_TRUE(std::find(tempFileList.begin(), tempFileList.end(), crimFile) != tempFileList.end());
    // The fee varies, so the expected balance comes from this very script: a fee of 300 has to
    // leave the player with 9700.
    const int32_t fee = amountIn(scriptEntry(crimScript, "5"), "takeMoney,");
    testing::converse(clock_, {2, 2});
    EXPECT_TRUE(you->crim_record.empty());
    EXPECT_EQ(player_->money, 10000 - fee);

    // The registration: agree at once.
    player_->money = 10000;
    startChangeRegConversation("moss tanner");
    const auto regScript = running();
    const int32_t price = amountIn(scriptEntry(regScript, "5"), "takeMoney,");
    // This stays empty if entry 5 has no changereg line, and the name check below then compares
    // with an empty string.
    std::string registration;
    for (const auto& line : scriptEntry(regScript, "5"))
        if (line.rfind("changereg ", 0) == 0) registration = line.substr(10);
    // The script's lines were read beforehand, as they hold both values to compare: the price
    // taken and the registration, which the ship is expected to carry in upper case.
    testing::converse(clock_, {2, 2});
    EXPECT_EQ(player_->money, 10000 - price);
    EXPECT_EQ(player_->name, platform::upper(registration));

    // Refusing costs nothing.
    player_->money = 10000;
    startChangeRegConversation("moss tanner");
    testing::converse(clock_, {1, 1});
    EXPECT_EQ(player_->money, 10000);
}

TEST_F(GeneratedConversationsTest, AJobSeekerSaysTheSameEachTimeAndJoinsWhenHired) {
    player_->money = 100000;
    createAndStartJobConversation("moss tanner");
    const auto first = running();
    // Without this the first topic would still be queued, and running() requires exactly one.
    testing::resetConversations();
    createAndStartJobConversation("moss tanner");
    EXPECT_EQ(running(), first) << "the same lines and the same wage";

    // A person made separately from the same name has to expect the same pay as the script asks,
    // so the wage can be checked without knowing the number in advance.
    const auto seeker = createPerson("moss tanner", "none", 0, -1, 0);
    const int32_t wage = seeker->getExpectedPay();
    EXPECT_TRUE(hasLine(scriptEntry(first, "7"), "takeMoney," + std::to_string(wage)));
    EXPECT_TRUE(hasLine(scriptEntry(first, "7"), "addCrew moss tanner"));
    const auto hired = scriptEntry(first, "5");
    // The lists are compared in order, so reply 7 has to be switched on before reply 6.
    EXPECT_EQ(switchedOn(hired), (std::vector<std::string>{"7", "6"}));
    // One unit short of the wage is the nearest case in which the player cannot pay; only reply 8
    // is then offered.
    EXPECT_EQ(switchedOn(scriptEntry(lines(jobScript("moss tanner", wage, "PILOTING", "PILOT", wage - 1)), "5")),
              std::vector<std::string>{"8"});

    // Why should I hire you? -> Ok, you're hired. -> Ok, I agree.
    testing::converse(clock_, {2, 3, 4});
    EXPECT_EQ(player_->money, 100000 - wage);
    // The test leaves open which post the seeker takes and accepts the name in any of the four.
    const std::vector<std::string> posts = {player_->crew_pilot, player_->crew_navigator, player_->crew_engineer,
                                            player_->crew_tactical};
    EXPECT_NE(std::find(posts.begin(), posts.end(), "moss tanner"), posts.end());
}

TEST_F(GeneratedConversationsTest, TheUpgradeTalkNamesAnUnfittedUpgradeAndWhetherItIsSoldHere) {
    // The list is still empty here, so the start function has to return without queueing a topic.
    startUpgradeConversation("moss tanner");
    EXPECT_TRUE(topicQueue.empty()) << "no released upgrade: nothing to talk about";

    auto u = std::make_shared<upgrade>();
    u->name = "FUEL SCOOP";
    u->desc = "SCOOPS FUEL FROM STARS.";
    u->cost = 12500;
    u->avail = 1;
    upgradeList.add(u);
    startUpgradeConversation("moss tanner");
    const auto script = running();
    const std::string file = topicQueue.first()->file;
    EXPECT_EQ(file.rfind("data/scripts/tsf_", 0), 0u) << file;
    // "data/scripts/tsf_" is 17 characters long, so this looks at the first character after it.
    // The criminal record script has a "j" there, and an upgrade script must not.
    EXPECT_NE(file.substr(17, 1), "j") << file;
    const auto start = scriptEntry(script, "S");
    // The upgrade is named in the second line of the entry. at() throws when the entry is shorter,
    // which fails the test instead of reading past the end.
    EXPECT_NE(start.at(1).find("FUEL SCOOP"), std::string::npos) << start.at(1);
    const auto about = scriptEntry(script, "1");
    EXPECT_NE(about.at(0).find("SCOOPS FUEL FROM STARS."), std::string::npos);
    const auto cost = scriptEntry(script, "4");
    EXPECT_NE(cost.at(0).find("$12,500"), std::string::npos) << cost.at(0);

    struct Case {
        // As the answers below show, 1 means sold here, 0 not sold here and -1 not known.
        int32_t onSale;
        std::vector<std::string> possible;  // the first line of the answer is one of these
    };
    const Case cases[] = {
        {-1, {"other:I'm not sure, you'll have to take a look."}},
        {1, {"other:Yeah, you can get it here, man.", "other:I think I saw it last time I looked.",
             "other:Pretty sure you can, yeah.", "other:Definitely. I saw one before."}},
        {0, {"other:No, not seen them here. Try some place else.", "other:Maybe. I'm not sure though.",
             "other:No, definitely not seen them here.", "other:Nope. Not here, my friend."}},
    };
    for (const Case& c : cases) {
        // The wording may differ from person to person, so several names are tried and any line of
        // the right group is accepted.
        for (const char* name : {"moss tanner", "ida fell", "oran vey"}) {
            const auto answer = scriptEntry(lines(upgradeScript(name, *u, c.onSale)), "3");
            EXPECT_TRUE(hasLine(c.possible, answer.at(0))) << c.onSale << ": " << answer.at(0);
        }
    }

    // Fitted, it is no longer talked about.
    testing::resetConversations();
    // The entry has the same text as the upgrade's name, which is how a fitted upgrade is
    // recognised. The reset before it empties the queue, so the check below concerns this start
    // alone.
    player_->upgrades.push_back("FUEL SCOOP");
    startUpgradeConversation("moss tanner");
    EXPECT_TRUE(topicQueue.empty());
}

TEST_F(GeneratedConversationsTest, TheTradeRouteTipIsSoldOnlyForAProfitableRoute) {
    testing::resetWorld();
    const auto a = system::New(), b = system::New();
    a->name = "Kelt";
    b->name = "Ormo";
    // create also enters the route in tradeRoutes: nothing here adds it, yet the conversation
    // finds it once its profit is high enough.
    auto route = goodTradeRoute::create(a, b, 5);
    route->profit = 7;
    startTradeRouteConversation("moss tanner");
    EXPECT_TRUE(topicQueue.empty()) << "a profit of 7 is no tip";
    // Without a tip the generator is left as the name seeded it.
    EXPECT_EQ(tradeRouteScript("moss tanner", "Q?", 0), "");
    // This number is drawn after a script call that found no tip. The one below is drawn after
    // seeding by the same name and a pick that finds nothing. They agree only if both paths leave
    // the generator in the same state.
    const int32_t next = platform::Rand(1, 1000000000);
    platform::seedRandom(seedFromString("moss tanner"));
    EXPECT_EQ(pickProfitableTradeRoute(), nullptr);
    EXPECT_EQ(platform::Rand(1, 1000000000), next);

    // 8 is the smallest whole profit that makes a tip, as 7 was refused above.
    route->profit = 8;
    player_->money = 100000;
    startTradeRouteConversation("moss tanner");
    const auto script = running();
    const int32_t price = amountIn(scriptEntry(script, "5"), "takeMoney,");
    // For a profit of 8 the bounds are 15.2 and 38.4, cut to 15 and 38.
    EXPECT_GE(price, static_cast<int32_t>(1.9 * 8));
    EXPECT_LE(price, static_cast<int32_t>(4.8 * 8));
    const auto tip = scriptEntry(script, "5");
    // Both system names have to appear in the same line, not just somewhere in the tip.
    EXPECT_TRUE(std::any_of(tip.begin(), tip.end(),
                            [](const std::string& l) { return l.find("Kelt") != std::string::npos && l.find("Ormo") != std::string::npos; }));
    EXPECT_EQ(switchedOn(scriptEntry(script, "1")), (std::vector<std::string>{"5", "6"}));
    // This relies on the same name giving the same price again; with one unit less than that, only
    // reply 7 is left.
    EXPECT_EQ(switchedOn(scriptEntry(lines(tradeRouteScript("moss tanner", "Q?", price - 1)), "1")),
              std::vector<std::string>{"7"});

    // Ask, pay, thank.
    testing::converse(clock_, {1, 1, 1});
    EXPECT_EQ(player_->money, 100000 - price);
    // An entry holds the description, a comma and the signed sum, so a price of 30 is recorded as
    // "trade route tip from moss tanner,-30".
    EXPECT_EQ(player_->record.moneyHistory.front(), "trade route tip from moss tanner,-" + std::to_string(price));
}

// A route whose profit a save or a script made huge prices its tip at the largest sum money holds, told alone or
// as the second route of a tip (which adds to the first one's price).
TEST_F(GeneratedConversationsTest, ATipOnARouteOfHugeProfitCostsTheLargestSum) {
    testing::resetWorld();
    const auto a = system::New(), b = system::New(), c = system::New();
    a->name = "Kelt";
    b->name = "Ormo";
    c->name = "Zarn";
    auto lone = goodTradeRoute::create(a, c, 5);
    // The profit itself fits in 32 bits, but even the lowest factor of 1.9 makes it 3,800,000,000,
    // above INT32_MAX, so the price has to be limited.
    lone->profit = 2'000'000'000;
    EXPECT_EQ(amountIn(scriptEntry(lines(tradeRouteScript("informer", "Q?", 0)), "5"), "takeMoney,"), INT32_MAX);

    // The lone route also ends at Zarn and has to go, since that name is used below to tell that
    // the huge route was told.
    tradeRoutes.clear();
    goodTradeRoute::create(a, b, 5)->profit = 8;
    // This route starts where the first one ends, which lets an informer tell it as a follow-up.
    goodTradeRoute::create(b, c, 5)->profit = 2'000'000'000;
    int toldAfterAnother = 0;
    // Which routes an informer tells depends on the name, so many names are tried to meet both the
    // plain and the combined tip.
    for (int i = 0; i < 200; ++i) {
        const std::string name = "informer " + std::to_string(i);
        const auto tip = scriptEntry(lines(tradeRouteScript(name, "Q?", 0)), "5");
        const bool huge = std::any_of(tip.begin(), tip.end(),
                                      [](const std::string& l) { return l.find("Zarn") != std::string::npos; });
        // Adds 1 only when the huge route is in the tip and the linking line shows that another
        // was told before it.
        toldAfterAnother += huge && hasLine(tip, "other:Then, I've also got one from there too.");
        const int32_t price = amountIn(tip, "takeMoney,");
        if (huge) EXPECT_EQ(price, INT32_MAX) << name;
        else EXPECT_LE(price, static_cast<int32_t>(4.8 * 8)) << name;
    }
    EXPECT_GT(toldAfterAnother, 0) << "some informers tell the huge route second";
}

TEST_F(GeneratedConversationsTest, ASecondRouteThatIsTheFirstIsToldOnce) {
    testing::resetWorld();
    const auto a = system::New();
    a->name = "Kelt";
    goodTradeRoute::create(a, a, 5)->profit = 50;  // the only route from its own destination: itself
    int found = 0;
    // Stops after three informers with a second route, or after 200 names if there are too few.
    for (int i = 0; i < 200 && found < 3; ++i) {
        const std::string name = "informer " + std::to_string(i);
        const auto script = lines(tradeRouteScript(name, "Q?", 100000));
        const auto tip = scriptEntry(script, "5");
        // Any of these four closing lines shows that the informer went on to a second route. The
        // linking line cannot serve as the sign, because its absence is what is checked.
        const bool second = std::any_of(tip.begin(), tip.end(), [](const std::string& l) {
            return l == "other:Bloody good." || l == "other:Excellent in fact." || l == "other:Most spectacular." ||
                   l == "other:It'll be well worth it.";
        });
        if (!second) continue;
        ++found;
        EXPECT_FALSE(hasLine(tip, "other:Then, I've also got one from there too."));
        // Kelt is both ends of the route, but lines are counted and not mentions, so one telling
        // gives 1.
        EXPECT_EQ(std::count_if(tip.begin(), tip.end(), [](const std::string& l) { return l.find("Kelt") != std::string::npos; }), 1);
    }
    // Without this check the test would pass even if no informer ever reached the checks inside
    // the loop.
    EXPECT_EQ(found, 3) << "some informers have a second route";
}

TEST_F(GeneratedConversationsTest, ScriptsStartTheConversationsByThePersonsName) {
    TLuaScriptEngine engine;
    // The script can call the start functions only after they have been registered with this
    // engine.
    registerGeneratedConversationFunctions(engine);
    ASSERT_EQ(engine.SetScriptText("createAndStartChangeRegConversation('Moss Tanner')", "test"), 1);
    ASSERT_EQ(engine.RunScript(), 1) << engine.GetLastErrorString();
    ASSERT_EQ(topicQueue.size(), 1u);
    EXPECT_EQ(topicQueue.first()->drone, dealer_);
    EXPECT_EQ(scriptChoices(running()).at(0).text, "Hey, can you help me change my ship's reg?");

    // Someone not at the station ends the game.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(engine.SetScriptText("createAndStartCrimRecordConversation('Nobody Here')", "test"), 1);
    // The block runs in a child process, so the exit does not end the test run. If the script
    // returned normally, _Exit(0) would give code 0 and the expected code 1 would not be met.
    EXPECT_EXIT(
        {
            engine.RunScript();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1), "Cannot find person Nobody Here");
}

}  // namespace
}  // namespace game
