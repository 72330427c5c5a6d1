// The police officer's fines conversation: the script written in the dialogue format for the player's fines and
// money, the same officer answering alike, the temporary file registered, and the conversation run on a fake
// clock: paying, an accepted and a refused bribe, admitting to having no money, and a hand-edited record asked
// and paid as the fines the game counts of it.
#include "game/stations/police_fines_dialogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/base/encoded_data.h"
#include "game/base/graphics_mode.h"
#include "game/base/input_sampling.h"
#include "game/stations/conversation_driver.h"
#include "game/stations/conversations.h"
#include "game/base/dialogue_script.h"
#include "game/stations/interior_figures.h"
#include "game/ships/person.h"
#include "game/ships/speech_queue.h"
#include "game/frontend/station_computer.h"
#include "tests/game/conversation_fixture.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

class PoliceFinesTest : public testing::StationConversationTest {
protected:
    void SetUp() override {
        StationConversationTest::SetUp();
        you->crim_record = {"  SPEEDING NEAR A STARPORT - $400  ", "LITTERING - $200"};
    }

    static platform::TextList lines(const std::string& text) { return testing::scriptTextLines(text); }
    static bool has(const platform::TextList& list, const std::string& line) { return testing::hasLine(list, line); }
    // A name whose bribe the officer accepts (or refuses) for these fines and money.
    static std::string officerWhoBribes(bool accepts, int32_t fines, int32_t money) {
        for (int i = 0; i < 200; ++i) {
            const std::string name = "OFFICER " + platform::intToText(i);
            const bool took = policeFinesScript(name, fines, money, "").find("Bribing an officer") != std::string::npos;
            if (took == accepts) return name;
        }
        ADD_FAILURE() << "no officer found";
        return "";
    }

    // Runs the officer's conversation, picking the listed replies at these positions in turn, to its end.
    void talk(const std::string& officer, const std::vector<int>& picks) {
        computerExit = 0;
        ASSERT_TRUE(startPoliceFinesTopic(officer, nullptr));
        EXPECT_EQ(computerExit, 1) << "an open terminal closes";
        testing::converse(clock_, picks);
    }
};

TEST_F(PoliceFinesTest, TheScriptIsADialogueScriptAndOneOfficerAnswersAlike) {
    const std::size_t registered = tempFileList.size();
    const std::string path = writePoliceFinesScript("SGT. VOSS");
    ASSERT_EQ(path.rfind("data/scripts/temp/tsf_p", 0), 0u) << path;
    const std::string written = ::get(path);
    EXPECT_NE(written.find("\r\n@S // dialog startup entry point\r\n"), std::string::npos) << written;
    EXPECT_EQ(platform::replace(written, "\r\n", "").find('\n'), std::string::npos) << "every line ends CR LF";
    EXPECT_TRUE(std::find(tempFileList.begin(), tempFileList.end(), path) != tempFileList.end());
    const platform::TextList script = readScriptLines(path);

    const auto replies = scriptChoices(script);
    ASSERT_EQ(replies.size(), 8u);
    EXPECT_EQ(replies[0].text, "How are you, Officer?");
    EXPECT_EQ(replies[7].text, "Say, what if I were just to hand you this credit note?");
    for (std::size_t i = 0; i < replies.size(); ++i) {
        EXPECT_EQ(replies[i].id, static_cast<int32_t>(i + 1));
        EXPECT_EQ(replies[i].visible, i < 2 ? 1 : 0) << i;
    }
    EXPECT_EQ(testing::switchedOn(scriptEntry(script, "S")), (std::vector<std::string>{"1", "2"}));
    const auto why = scriptEntry(script, "3");
    EXPECT_TRUE(has(why, "other:Amongst other things, SPEEDING NEAR A STARPORT - $400:return"))
        << "the first entry, trimmed and quoted";
    EXPECT_TRUE(has(why, "Other:You fines? all together they come up to $600."));
    EXPECT_TRUE(has(scriptEntry(script, "7"), "takemoney,600,Paying off fines"));
    EXPECT_TRUE(has(scriptEntry(script, "7"), "clearrecord"));

    // The same officer and fines: the same greeting, bribe and outcome; a second file of its own.
    const std::string again = writePoliceFinesScript("SGT. VOSS");
    EXPECT_NE(again, path);
    EXPECT_EQ(readScriptLines(again), script);
    EXPECT_EQ(tempFileList.size(), registered + 2);
}

TEST_F(PoliceFinesTest, ThePayRepliesFollowTheMoney) {
    struct Case {
        int32_t money;
        std::vector<std::string> replies;
        const char* remark;
    };
    const Case cases[] = {
        {1000, {"7", "8"}, "ego:Well, that didn't make a dent. Get out of my way."},
        {600, {"7", "8"}, "ego:Well, that didn't make a dent. Get out of my way."},
        {400, {"8"}, "ego:Great. You've nearly cleared me out."},
        {300, {"8"}, "ego:Great. You've nearly cleared me out."},
        {299, {"6"}, "ego:Great. You've nearly cleared me out."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        const auto script = lines(policeFinesScript("SGT. VOSS", 600, c.money, "LITTERING - $600"));
        EXPECT_EQ(testing::switchedOn(scriptEntry(script, "3")), c.replies);
        EXPECT_EQ(testing::switchedOn(scriptEntry(script, "4")), c.replies);
        EXPECT_TRUE(has(scriptEntry(script, "7"), c.remark));
    }
    // 500 is the line between the two remarks.
    EXPECT_TRUE(has(scriptEntry(lines(policeFinesScript("A", 100, 500, "")), "7"),
                    "ego:Well, that didn't make a dent. Get out of my way."));
    EXPECT_TRUE(has(scriptEntry(lines(policeFinesScript("A", 100, 499, "")), "7"),
                    "ego:Great. You've nearly cleared me out."));
}

TEST_F(PoliceFinesTest, TheInteriorsOfficerTalksWithTheScriptOfHisName) {
    const auto officer = station_person::New();
    officer->name = "SGT. VOSS";
    startPoliceFinesConversation(officer);
    ASSERT_EQ(topicQueue.size(), 1u);
    const auto talk = topicQueue.first();
    EXPECT_EQ(talk->drone, officer);
    EXPECT_EQ(readScriptLines(talk->file), readScriptLines(writePoliceFinesScript("SGT. VOSS")));
    talk->clear();
    stationPeople.clear();
}

TEST_F(PoliceFinesTest, PayingTakesTheFinesAndClearsTheRecord) {
    player_->money = 1000;
    // How are you? -> Can I pay my fines? -> Fine, here's your damn money.
    talk("SGT. VOSS", {1, 2, 1});
    EXPECT_EQ(player_->money, 400);
    EXPECT_TRUE(you->crim_record.empty());
    EXPECT_EQ(player_->record.moneyHistory.front(), "paying off fines,-600") << "the runner reads commands lower-cased";
}

// A record no play writes (a hand-edited save): the officer names the fines as the game counts them, each line
// held to the largest fine, a negative one to nothing, and paying takes just that.
TEST_F(PoliceFinesTest, AnEditedRecordIsAskedAndPaidAsItsHeldFines) {
    const struct {
        platform::TextList record;
        const char* asked;
        int32_t taken;
    } cases[] = {
        {{"SPEEDING - $2000000000", "SPEEDING AGAIN - $2000000000"}, "$2,000,000", 2000000},
        {{"A GIFT - $-500", "LITTERING - $200"}, "$200", 200},
        {{"A GIFT - $-500"}, "$0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        you->crim_record = c.record;
        player_->money = 5000000;
        const auto script = readScriptLines(writePoliceFinesScript("SGT. VOSS"));
        EXPECT_TRUE(has(scriptEntry(script, "4"), std::string("other:Sure. your total is ") + c.asked + "."));
        // How are you? -> Can I pay my fines? -> Fine, here's your damn money.
        talk("SGT. VOSS", {1, 2, 1});
        EXPECT_EQ(player_->money, 5000000 - c.taken);
        EXPECT_TRUE(you->crim_record.empty());
    }
}

// The first entry of the record is quoted in the script: one holding entry headers ("@7", "@7 @8"), a command
// word, a line break or colons (as the unpaid docking fee's entry does) is said whole, a colon as ";", and never
// read as script, so asking why and then paying takes the fines and clears the record.
TEST_F(PoliceFinesTest, WhateverTheFirstEntryHoldsPayingStillTakesTheFinesAndClearsTheRecord) {
    const struct {
        const char* entry;
        const char* quoted;  // the line that says it
        const char* said;    // what the officer's bubble says after "Amongst other things, "
        int32_t fines;
    } cases[] = {
        {"SPEEDING @7 - $600", "other:Amongst other things, SPEEDING at7 - $600:return", "speeding at7 - $600", 600},
        {"SPEEDING @7 @8 - $600", "other:Amongst other things, SPEEDING at7 at8 - $600:return",
         "speeding at7 at8 - $600", 600},
        {"SPEEDING AT A STOP SIGN - $600", "other:Amongst other things, SPEEDING AT A STOP SIGN - $600:return",
         "speeding at a stop sign - $600", 600},
        {"SPEEDING\nstop - $600", "other:Amongst other things, SPEEDING stop - $600:return", "speeding stop - $600",
         600},
        {"FAILURE TO PAY DOCKING FEE. FINE: $250", "other:Amongst other things, FAILURE TO PAY DOCKING FEE. FINE; $250:return",
         "failure to pay docking fee. fine; $250", 250},
        {"NOTE: SPEEDING AT 12:30\r\nstop - $600",
         "other:Amongst other things, NOTE; SPEEDING AT 12;30  stop - $600:return",
         "note; speeding at 12;30  stop - $600", 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        you->crim_record = {c.entry};
        player_->money = 1000;
        EXPECT_TRUE(has(scriptEntry(readScriptLines(writePoliceFinesScript("SGT. VOSS")), "3"), c.quoted));
        // How are you? -> Why can't I get past you? (he names the entry) -> Fine, here's your damn money.
        ASSERT_TRUE(startPoliceFinesTopic("SGT. VOSS", nullptr));
        for (const int pick : {1, 1}) {
            testing::conversationUntilReplies(clock_);
            testing::conversationFrame(clock_, '0' + pick);
        }
        const std::string opening = ": amongst other things, ";
        std::string said = "(not said)";
        for (const auto& bubble : speechQueue)
            if (const std::size_t at = bubble->txt.find(opening); at != std::string::npos)
                said = bubble->txt.substr(at + opening.size());
        EXPECT_EQ(said, c.said);
        testing::converse(clock_, {1});
        EXPECT_EQ(player_->money, 1000 - c.fines);
        EXPECT_TRUE(you->crim_record.empty());
    }
}

TEST_F(PoliceFinesTest, BribesAndHavingNoMoney) {
    struct Case {
        const char* what;
        int32_t money;
        bool accepts;
        std::vector<int> picks;  // how are you, can I pay, then the bribe or the admission
        bool cleared;
    };
    const Case cases[] = {
        {"an accepted bribe", 1000, true, {1, 2, 2}, true},
        {"a refused bribe", 1000, false, {1, 2, 2}, false},
        {"no money", 100, true, {1, 2, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        you->crim_record = {"SPEEDING NEAR A STARPORT - $400", "LITTERING - $200"};
        player_->money = c.money;
        player_->record.moneyHistory.clear();
        const std::string officer = officerWhoBribes(c.accepts, 600, c.money);
        const auto bribe = lines(policeFinesScript(officer, 600, c.money, ""));
        talk(officer, c.picks);
        EXPECT_EQ(you->crim_record.empty(), c.cleared);
        if (!c.cleared) {
            EXPECT_EQ(player_->money, c.money);
            continue;
        }
        // The amount the officer named is what was taken.
        const auto taken = std::find_if(bribe.begin(), bribe.end(),
                                        [](const std::string& l) { return l.rfind("takemoney,", 0) == 0 &&
                                                                          l.find("Bribing") != std::string::npos; });
        ASSERT_NE(taken, bribe.end());
        const int32_t amount = platform::textToInt(commaField(*taken, 1));
        EXPECT_GE(amount, 180);
        EXPECT_LE(amount, 360);
        EXPECT_EQ(player_->money, c.money - amount);
        EXPECT_EQ(player_->record.moneyHistory.front(), "bribing an officer,-" + platform::intToText(amount));
    }
}

}  // namespace
}  // namespace game
