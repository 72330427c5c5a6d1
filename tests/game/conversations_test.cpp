// Conversations as the player meets them, on a fake clock: a station's traffic control answering a hail (granted,
// refused, already queued), the runner's rules for speech and command lines in a small script of its own, the
// replies switched on and off, speech bubbles' life, pauses and clicks, and small talk.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/app/requests_acted_on.h"
#include "game/frontend/hud.h"
#include "game/base/graphics_mode.h"
#include "game/base/diagnostics.h"
#include "game/base/input_sampling.h"
#include "game/base/open_page.h"
#include "game/ships/ship_kinds.h"
#include "game/ships/upgrades.h"
#include "game/stations/conversation_driver.h"
#include "game/stations/conversations.h"
#include "game/stations/goods.h"
#include "game/stations/missions.h"
#include "game/stations/interior_figures.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/stations/story_director.h"
#include "game/universe/star_system.h"
#include "tests/game/conversation_fixture.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/interior_fixture.h"
#include "tests/game/scripted_input.h"
#include "tests/game/ship_fixture.h"
#include "tests/game/trace_capture.h"

namespace game {
namespace {

// Starts topics through the station or from small scripts written on the spot, then drives them by
// frames: each frame runs the conversation driver, draws the first bubble and moves the fake clock
// 16 ms. The tests compare topicQueue, speechQueue and the recorded text draws with what a script
// should have caused. Topic, bubbles and you are globals, so SetUp builds a fresh system, station
// and player, and TearDown ends the conversation before the objects it refers to are dropped.
class ConversationTest : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        // GAME_DIR has to be set in the environment, as the path is built straight from what
        // getenv returns.
        const std::filesystem::path data = std::filesystem::path(std::getenv("GAME_DIR")) / "data";
        std::filesystem::copy(data / "scripts", "data/scripts", std::filesystem::copy_options::recursive);
        // The copy creates just the last directory of its target, so data/images must exist by
        // now. It also throws on a file that is already there, so a test needs a working directory
        // without these files.
        std::filesystem::copy(data / "images/stations", "data/images/stations",
                              std::filesystem::copy_options::recursive);
        // With fonts of one fixed character width, a test can work out where a text ends from its
        // length alone.
        testing::useMonospacedFonts();
        home_ = system::New();
        home_->name = "Andinti";
        home_->technology = 0.6f;
        home_->visible = 1;
        station_ = station::Create<station>("data/images/stations/station_a.png", "Korva", 0, 0, home_);
        currentShips.add(station_);
        station_->beenGenerated = 1;
        player_ = makePlayer();
        player_->sys = home_;
        player_->nearestStation = station_;
        player_->money = 1000;
        player_->docked = 0;
        player_->x = 300;
        you = std::make_shared<man>();
        you->name = "Ada Quell";
        you->job = "captain";
    }
    void TearDown() override {
        // Comes first, while you, the fonts and the ships still exist for the conversation that is
        // being ended.
        testing::resetConversations();
        you = nullptr;
        testing::dropFonts();
        ShipTest::TearDown();
    }

    // One frame in flight: the driver, then the frame loop's own draw of the first bubble. Returns the texts
    // drawn in it.
    std::vector<std::string> frame(int32_t key = 0) { return testing::conversationFrame(clock_, key); }
    // Frames until the reply menu shows (its heading is drawn); the texts of that frame.
    std::vector<std::string> untilReplies(const std::string& heading) {
        // 3000 frames are 48 seconds on the fake clock. The loop also stops when the conversation
        // ends early, and either way falls through to the failure below.
        for (int i = 0; i < 3000 && !topicQueue.empty(); ++i) {
            auto texts = frame();
            if (std::find(texts.begin(), texts.end(), heading) != texts.end()) return texts;
        }
        // ADD_FAILURE does not leave the test, so the caller goes on with an empty list and its
        // own checks on the menu fail too.
        ADD_FAILURE() << "no reply menu headed " << heading;
        return {};
    }
    void untilEnded() {
        // Stops right after the frame that empties topicQueue. The driver has not yet seen the
        // empty queue then, so conversationActive can still be 1 until one more frame has run.
        for (int i = 0; i < 3000 && !topicQueue.empty(); ++i) frame();
        EXPECT_TRUE(topicQueue.empty());
    }
    // A plain script of the test's own, started as a radio conversation with the station.
    std::shared_ptr<topic> start(const std::string& script) {
        // The scripts share one file name, so a second start in a test replaces the text of the
        // first.
        put("talk.txt", script);
        return topic::Create("talk.txt", station_, nullptr, "none", 0, -1, 0);
    }
    static std::vector<std::string> bubbleTexts() {
        std::vector<std::string> texts;
        // In queue order, the bubble on show first. A pause has no text and appears as an empty
        // string, so it still counts in a comparison.
        for (const auto& bubble : speechQueue) texts.push_back(bubble->txt);
        return texts;
    }
    static bool has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    std::shared_ptr<system> home_;
    std::shared_ptr<station> station_;
    std::shared_ptr<playerControlled> player_;
};

// Follows one request through its stages: hail, start delay, greeting, menu, reply, commands, and
// at last the docking itself, which the station carries out in its own update.
TEST_F(ConversationTest, ACleanHailIsAnsweredAndTheGrantingReplyDocksThePlayer) {
    station_->communicate(player_);
    ASSERT_EQ(topicQueue.size(), 1u);
    const auto talk = topicQueue.first();
    EXPECT_NE(talk->file, "data/scripts/station/station_ask_permission_3.ovl") << "read from its decoded copy";
    EXPECT_EQ(talk->choices.size(), 2u);

    // The clock moves at the end of a frame, so this one runs with no time passed since the hail
    // and falls within the start delay.
    frame();
    EXPECT_EQ(conversationActive, 1) << "active during the start delay";
    EXPECT_TRUE(speechQueue.empty()) << "nothing said before the delay is over";
    const auto menu = untilReplies("LINK ESTABLISHED WITH KORVA");
    // lastSaid keeps the last line spoken after its bubble is gone, so it can be read while the
    // menu shows.
    EXPECT_EQ(talk->lastSaid, "Korva: this is Andinti traffic control. state your business, pilot.");
    EXPECT_TRUE(has(menu, "REQUESTING PERMISSION TO DOCK."));
    EXPECT_TRUE(has(menu, "NEVER MIND, I WILL BE ON MY WAY."));

    // The pick queues both sides' bubbles within this same frame. The commands of the reply come
    // later, when the bubbles have run out.
    frame('1');
    EXPECT_EQ(bubbleTexts(), (std::vector<std::string>{
                                 "Ada Quell: requesting permission to dock.",
                                 "Korva: your record is clean. permission granted, proceed to the docking bay."}));
    EXPECT_TRUE(station_->dockingListOfShips.empty()) << "the reply's commands wait for its bubbles";
    untilEnded();
    // The docking list holds names, not pointers, which is why the other tests can queue the
    // player by adding a name.
    EXPECT_EQ(station_->dockingListOfShips, std::vector<std::string>{player_->name});
    EXPECT_EQ(player_->askedPersmissionFrom.get(), station_.get());
    // The frame that ended the conversation leaves the flag up; the driver lowers it on the next
    // frame, when it finds nothing queued.
    EXPECT_EQ(conversationActive, 1);
    frame();
    EXPECT_EQ(conversationActive, 0);

    // The visit of the interior ends at once: the player arrives at the blast door and hits Enter.
    testing::copyInteriorData();
    // Has to be in place before the update, because the whole visit runs inside that one call and
    // reads its input from here.
    platform::setInputSource(std::make_shared<testing::EnterEveryFrame>());
    answerSceneRequests();
    station_->update();  // docks, and the visit runs within
    platform::setInputSource(nullptr);
    // The count shows that the docking happened. The docked flag alone could not, as it is back at
    // 0 once the visit is over.
    EXPECT_EQ(player_->record.dockedTimes, 1) << "docked and the visit run";
    EXPECT_EQ(player_->docked, 0) << "and left again";
}

TEST_F(ConversationTest, RefusalsAndTheQueueScriptCancelTheRequest) {
    struct Case {
        const char* what;
        std::vector<std::string> record;
        int32_t money, pirate;
        bool queued;
        const char* firstWords;  // the first bubble of traffic control
        int32_t reply;
        bool grantedAfter;
    };
    // The fine is read out of the record's text: against $500, a player with 100 gets the refusal,
    // and one with 600 gets the offer to settle, where reply 1 leads to docking and reply 2
    // leaves. A pirate station greets in its own words, with no fine or money involved.
    const Case cases[] = {
        {"fines the player cannot pay", {"SPEEDING - $500"}, 100, 0, false,
         "Korva: traffic control here. you owe $500 in unpaid fines.", 1, false},
        {"fines the player can pay, leaving", {"SPEEDING - $500"}, 600, 0, false,
         "Korva: traffic control here. our records show outstanding fines of $500 against you.", 2, false},
        {"fines the player can pay, docking", {"SPEEDING - $500"}, 600, 0, false,
         "Korva: traffic control here. our records show outstanding fines of $500 against you.", 1, true},
        {"a pirate station", {}, 0, 1, false, "Korva: who is this? nobody calls this rock without a reason.", 1,
         true},
        {"already queued, leaving the queue", {}, 0, 0, true,
         "Korva: you are already in the docking queue, pilot. wait for your turn.", 2, false},
        {"already queued, waiting", {}, 0, 0, true,
         "Korva: you are already in the docking queue, pilot. wait for your turn.", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one station and one player, so the record, money, pirate flag and
        // docking list are set anew for each.
        you->crim_record = c.record;
        player_->money = c.money;
        station_->pirateStation = c.pirate;
        station_->dockingListOfShips.clear();
        if (c.queued) station_->dockingListOfShips.push_back(player_->name);
        clock_.advance(3000);
        station_->communicate(player_);
        ASSERT_EQ(topicQueue.size(), 1u);
        // Waits out the start delay, for at most 100 frames or 1.6 seconds. The greeting is
        // checked here because its bubble is gone by the time the menu shows.
        for (int i = 0; i < 100 && speechQueue.empty(); ++i) frame();
        ASSERT_FALSE(speechQueue.empty());
        EXPECT_EQ(speechQueue.first()->txt, c.firstWords);
        untilReplies("LINK ESTABLISHED WITH KORVA");
        // Reply 2 becomes the key '2'.
        frame('0' + c.reply);
        untilEnded();
        EXPECT_EQ(platform::contains(station_->dockingListOfShips, player_->name), c.grantedAfter);
        // This flag is not reset between cases. The last case follows one that ended with 0, so
        // its 1 was set during that case and not left over.
        EXPECT_EQ(player_->askedforpermission, c.grantedAfter ? 1 : 0);
    }
}

// One start entry holds a line for each rule, and a single frame runs them all. Reply 6 then shows
// how an entry picked from the menu differs: speech first, commands later.
TEST_F(ConversationTest, SpeechAndCommandLinesFollowTheRunnersRules) {
    TraceCapture trace;
    storyVars.fill(0);
    // With an empty hold the station has no cargo to name, so both cargo placeholders stay in the
    // spoken text as they were written.
    station_->clearCargo();
    // A known value, so that the changefuel line after the stop would show if it ran.
    player_->fuel = 1;
    const int32_t cargo3 = player_->cargo[3], cargo32 = player_->cargo[32];
    // Between //begin and //end stand the replies, [x] shown and [ ] hidden, each numbered after
    // its @ entry; @S runs at the start. A line with a colon is spoken, up to its second colon, so
    // ":00 now" is lost. The givemoney line has a colon as well: it is spoken as " late" and still
    // pays. The word stop does not end the conversation on an option-on or return line.
    const auto talk = start(
        "//begin\r\n"
        "// [ ] 5 - \"first five\"\r\n"
        "// [ ] 5 - \"second five\"\r\n"
        "// [ ] 6 - \"six\"\r\n"
        "// [x] 7 - \"seven\"\r\n"
        "//end\r\n"
        "@S\r\n"
        "other:it is *time*:00 now\r\n"
        "ego: ...\r\n"
        "other:...\r\n"
        "other:cargo *cargo_amount* of *cargo_type*\r\n"
        "option-on 5 stop\r\n"
        "option-on 6\r\n"
        "return stop\r\n"
        "givemoney,250,fee: late\r\n"
        "setstoryvar 12 7\r\n"
        "setstoryvar 200 9\r\n"
        "setmissionanswer 1\r\n"
        "givecargo 32 5\r\n"
        "givecargo 3 5\r\n"
        "debuglog2(hello there)\r\n"
        "@5\r\n"
        "ego:five\r\n"
        "@6\r\n"
        "option-off 6\r\n"
        "other:Just stop wasting my time then.\r\n"
        "changefuel 3\r\n"
        "@7\r\n"
        "goto-dialog data/nowhere.txt\r\n");
    // Moves past the start delay, so that the next frame runs the start entry. Its commands take
    // effect in that same frame, without waiting for its bubbles.
    clock_.advance(500);
    frame();
    const auto& time = galacticTime->getTime(0);
    // "ego: ..." keeps its leading space, so it does not count as a pause and is spoken, while
    // "other:..." becomes the empty bubble.
    EXPECT_EQ(bubbleTexts(), (std::vector<std::string>{"Korva: it is " + time, "Ada Quell:  ...", "",
                                                       "Korva: cargo *cargo_amount* of *cargo_type*",
                                                       "Korva:  late"}));
    EXPECT_EQ(speechQueue[2]->life, 60) << "the exact text ... is a pause";
    std::vector<int32_t> visible;
    for (const auto& reply : talk->choices) visible.push_back(reply->visible);
    // The list is in script order: 5, 5, 6, 7. The script switches on one 5 and the 6, the second
    // 5 stays hidden, and 7 was marked [x] from the beginning.
    EXPECT_EQ(visible, (std::vector<int32_t>{1, 0, 1, 1})) << "only the first reply 5; no stop";
    // 1000 from SetUp and the 250 given. The reason text after the amount goes into the history
    // whole, colon included.
    EXPECT_EQ(player_->money, 1250);
    EXPECT_EQ(player_->record.moneyHistory.front(), "fee: late,250");
    EXPECT_EQ(storyVars[12], 7);
    EXPECT_EQ(overlord->getMissionAnswer(1), "yes");
    EXPECT_EQ(player_->cargo[3], cargo3 + 5);
    EXPECT_EQ(player_->cargo[32], cargo32) << "no good of that index";
    EXPECT_TRUE(trace.has("FROM SCRIPT: hello there"));
    EXPECT_FALSE(talk->choices[0]->isAStop);
    EXPECT_TRUE(talk->choices[2]->isAStop) << "its entry holds the word";

    // Reply 6 (listed second): its speech at once, its commands once its bubbles are gone; "stop" wins there.
    untilReplies("LINK ESTABLISHED WITH KORVA");
    // Keys count the replies on show and not their script numbers: 5, 6 and 7 are visible, so 2
    // picks reply 6.
    frame('2');
    EXPECT_EQ(bubbleTexts(), std::vector<std::string>{"Korva: just stop wasting my time then."});
    untilEnded();
    EXPECT_EQ(talk->choices.size(), 0u) << "cleared";
    // The spoken line holds the word stop. Its bubble is shown in full, and when the entry's
    // commands run, that line ends the conversation before changefuel is reached.
    EXPECT_EQ(player_->fuel, 1.0f) << "the line after stop never ran";
}

TEST_F(ConversationTest, AStopInTheStartEntryDropsItsBubbleAndGotoDialogMovesOn) {
    // The same spoken line as a reply used above, but in the start entry its stop acts in the
    // frame that reads it, so neither this bubble nor the next line is seen.
    start("@S\r\nother:Just stop wasting my time then.\r\nother:never said\r\n");
    clock_.advance(500);
    frame();
    EXPECT_TRUE(topicQueue.empty());
    EXPECT_TRUE(speechQueue.empty());

    // The target file is written before the jump, as goto-dialog reads it when the command runs.
    put("next.txt", "@S\r\nother:the next one\r\n");
    const auto first = start("//begin\r\n// [x] 1 - \"go\"\r\n//end\r\n@1\r\ngoto-dialog next.txt\r\n"
                             "@S\r\nother:hello\r\n");
    untilReplies("LINK ESTABLISHED WITH KORVA");
    // Entry 1 has no speech to wait for, so the pick and one more frame are enough for its command
    // to run.
    frame('1');
    frame();
    ASSERT_EQ(topicQueue.size(), 1u);
    EXPECT_NE(topicQueue.first(), first);
    // The new topic is a separate object but talks with the same station, so a jump keeps the
    // partner.
    EXPECT_EQ(topicQueue.first()->talkingWith.lock(), station_);
    EXPECT_EQ(topicQueue.first()->mainScript, std::vector<std::string>{"other:the next one"});
    endCurrentConversation();

    start("//begin\r\n// [x] 1 - \"go\"\r\n//end\r\n@1\r\ngoto-dialog gone.txt\r\n@S\r\nother:hello\r\n");
    untilReplies("LINK ESTABLISHED WITH KORVA");
    frame('1');
    frame();
    EXPECT_EQ(bubbleTexts(), std::vector<std::string>{"weird, I couldn't find the file 'gone.txt'"});
}

TEST_F(ConversationTest, ARadioConversationWithNothingLeftToPickOrAMissingFileEnds) {
    // Every reply hidden and no "stop": the radio has no stop button, so the conversation ends by itself.
    start("//begin\r\n// [ ] 1 - \"hidden\"\r\n//end\r\n@S\r\nother:hello\r\n");
    untilEnded();
    EXPECT_EQ(conversationHold, 0);

    const auto missing = topic::Create("data/scripts/station/none.ovl", station_, nullptr, "none", 0, -1, 0);
    EXPECT_TRUE(missing->mainScript.empty());
    untilEnded();
    // A coded script that does not decode (scripts may name any file) is read like a missing one.
    put("data/scripts/station/damaged.ovl", "not a coded file");
    // Create returns a topic even when its file cannot be used. The topic has no lines and no
    // replies, and the driver then ends it like a finished one.
    const auto damaged = topic::Create("data/scripts/station/damaged.ovl", station_, nullptr, "none", 0, -1, 0);
    EXPECT_TRUE(damaged->mainScript.empty());
    EXPECT_TRUE(damaged->choices.empty());
    untilEnded();

    // An empty file and one line of 1 MB.
    start("");
    untilEnded();
    // Has no line end within its 1,048,576 characters, so the reader must cope with a line of that
    // length.
    start("@S\r\nother:" + std::string(1 << 20, 'x') + "\r\n");
    clock_.advance(500);
    frame();
    ASSERT_EQ(speechQueue.size(), 1u);
    // The 7 is the length of "Korva: ", the speaker's name, colon and space put in front of the
    // text.
    EXPECT_EQ(speechQueue[0]->txt.size(), (1u << 20) + 7);
    // At six draws a character this bubble would need over three million frames to run out, so the
    // conversation is ended directly.
    endCurrentConversation();
}

TEST_F(ConversationTest, AConversationOverAMissionsMapLeavesTheNextMapLive) {
    // A mission card's MAP opened the map page; a conversation closes the pages and, with them, that selection,
    // or the next map would show a dead toolbar and a BACK to the missions page. Docked, the pages close at the
    // start of the conversation already; the selection must end there too.
    for (const int32_t docked : {0, 1}) {
        SCOPED_TRACE(docked != 0 ? "docked" : "in flight");
        player_->docked = docked;
        activeScreen = kMapPage;
        // Any value but 0 would do here; it lets the check below tell a cleared selection from one
        // that was not set.
        mapSelectionTime = 4321;
        // No frame follows before the checks, so creating the topic must itself close the page and
        // drop the selection, docked or in flight.
        start("@S\r\nother:hello\r\n");
        EXPECT_EQ(activeScreen, kNoPage);
        EXPECT_EQ(mapSelectionTime, 0);
        endCurrentConversation();
    }
}

TEST_F(ConversationTest, GiveMissionTakesWhatTheScriptAllowsAndOnlyTracesARefusal) {
    // Has no canTakeMission, which counts as consent. Its takeMission stores the prize in story
    // variable 5, so the 30 from getPrize proves both that it ran and what it was passed.
    put("data/missions/willing.lua",
        "function prototype() return 1 end function getPrize() return 30 end "
        "function getDestination() return 'Korva' end function takeMission(prize) setStoryVar(5, prize) end");
    // A text returned from canTakeMission is a refusal, and the text is its reason.
    put("data/missions/unwilling.lua",
        "function prototype() return 1 end function canTakeMission() return 'Not from you.' end");
    storyVars.fill(0);
    TraceCapture trace;
    // The refused mission stands first, which shows that a refusal does not keep the rest of the
    // entry from running.
    start("@S\r\ngivemission data/missions/unwilling.lua\r\ngivemission data/missions/willing.lua\r\nstop\r\n");
    clock_.advance(500);
    frame();
    EXPECT_TRUE(trace.has("can't take mission because Not from you."));
    EXPECT_EQ(testing::lastInformation(), "") << "the refusal is not put on the ticker";
    ASSERT_EQ(playerMissions.size(), 1u);
    const auto given = playerMissions.first();
    EXPECT_EQ(given->destination, "Korva");
    EXPECT_EQ(storyVars[5], 30) << "the script's takeMission ran with the prize";
    // The search begins at the willing script's own first line, since the refused one has already
    // left lines in the trace. The four steps must then follow one another with nothing in
    // between.
    const auto at = std::find(trace.lines.begin(), trace.lines.end(), "trying to giveMission data/missions/willing.lua...");
    ASSERT_NE(at, trace.lines.end());
    const std::vector<std::string> steps(at, at + 4);
    EXPECT_EQ(steps, (std::vector<std::string>{"trying to giveMission data/missions/willing.lua...",
                                               "making mission...",
                                               "attempting to load LUA file: data/missions/willing.lua",
                                               "getting proto"}));
    EXPECT_TRUE(trace.has("mission data/missions/willing.lua added to list from convo..."));
    // Emptied so that the last check of this test sees just what the damaged script adds.
    playerMissions.clear();

    // A script that cannot be run is reported and still asked for its prototype, which it then cannot give.
    put("data/missions/damaged.ovl", "not a coded file");
    // A new capture, because the first one already holds "getting proto" from the mission that was
    // given.
    TraceCapture damagedTrace;
    ::testing::internal::CaptureStdout();
    start("@S\r\ngivemission data/missions/damaged.ovl\r\nstop\r\n");
    clock_.advance(500);
    frame();
    // The decoding error goes to standard output and not to the trace, so it is caught separately.
    // The call also ends the capture.
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("Error: cannot decode data/missions/damaged.ovl"), std::string::npos) << printed;
    EXPECT_TRUE(damagedTrace.has("getting proto"));
    EXPECT_TRUE(playerMissions.empty());
}

TEST_F(ConversationTest, ACommandNamingAMissingShipKindOrMissionFileEndsTheGame) {
    // In this style the test program is started again for each death test, and the child runs this
    // test from its SetUp up to the statement that should exit.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* line;
        const char* message;
    };
    // The messages are matched as regular expressions against the child's standard error, so a dot
    // in a file name stands for any character.
    const Case cases[] = {
        {"changeship no such kind", "Could not find ship no such kind\n"},
        {"givemission data/missions/gone.ovl",
         "Cannot find mission file 'data/missions/gone.ovl' run from conversation file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The statement runs in the child process. The conversation it starts does not exist in
        // this one, so nothing has to be ended between the cases.
        EXPECT_EXIT(
            {
                start(std::string("@S\r\n") + c.line + "\r\nstop\r\n");
                clock_.advance(500);
                frame();
            },
            ::testing::ExitedWithCode(1), c.message);
    }
}

TEST_F(ConversationTest, StartRollfrayOpensNothing) {
    // The arena's menu, were it opened, would draw with its pictures and leave on the scripted Up and Enter.
    std::filesystem::copy(std::filesystem::path(std::getenv("GAME_DIR")) / "data/images/rollfray",
                          "data/images/rollfray", std::filesystem::copy_options::recursive);
    const auto input = std::make_shared<platform::ScriptedInputSource>();
    input->addFrame(testing::keyHitsFrame({platform::key::kUp}));
    input->addFrame(testing::keyHitsFrame({platform::key::kEnter}));
    platform::setInputSource(input);
    const auto talk = start("@S\r\nother:hello\r\n");
    // Cleared after the start, so that a draw made while creating the topic does not count.
    platform::recordingBackend()->clearCalls();
    // Called directly rather than through a frame, as the driver and the bubble would make draws
    // of their own.
    EXPECT_EQ(talk->runScript("startrollfray", 0), 0);
    EXPECT_TRUE(platform::recordingBackend()->calls().empty());
    platform::setInputSource(nullptr);
}

TEST_F(ConversationTest, RadioPlaceholdersDescribeTheOtherShip) {
    station_->crew_captain = "Ilse Varn";
    // With the hold emptied first, good 4 is the one the cargo placeholders can pick.
    station_->clearCargo();
    station_->cargo[4] = 12;
    start("@S\r\nother:*my_name* of *this_system* carries *cargo_amount* t of *cargo_type*; *my_cargo*\r\n"
          "ego:i am *your_name*, *your_job*\r\n");
    clock_.advance(500);
    frame();
    const std::string good = platform::upper(goodName[4]);
    // The prefix is the station's name, but *my_name* gives its captain: Korva speaks and calls
    // itself Ilse Varn. The good's name is put in capitals, and *my_cargo* gives amount and good
    // in one phrase.
    EXPECT_EQ(bubbleTexts(),
              (std::vector<std::string>{"Korva: Ilse Varn of Andinti carries 12 t of " + good + "; 12 tonnes of " + good,
                                        "Ada Quell: i am Ada Quell, captain"}));
}

TEST_F(ConversationTest, BubblesLiveSixDrawsACharacterAndAClickSkipsOne) {
    // A 20-character line lives 120 draws: 60 frames in flight, where the driver and the frame loop both draw.
    speecher::Create(nullptr, "12345678901234567890", nullptr, 1);
    // The pause is counted in draws as well, so its 60 last 30 frames.
    speecher::createPause(60);
    speecher::Create(nullptr, "after", nullptr, 1);
    int frames = 0;
    while (!speechQueue.empty() && speechQueue.first()->txt == "12345678901234567890") {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 61) << "its 120th draw ends it, the next removes it";
    frames = 0;
    while (!speechQueue.empty() && speechQueue.first()->txt.empty()) {
        frame();
        ++frames;
    }
    // The first bubble is removed by the driver's draw in frame 61, so the frame loop's draw there
    // is already the pause's first. Thirty more frames bring its 60th draw and the one that
    // removes it.
    EXPECT_EQ(frames, 30);

    // A click ends the shown bubble at its next draw.
    ASSERT_EQ(speechQueue.size(), 1u);
    // The two halves of a frame are called one by one to look between them: the driver's draw
    // takes the click and ends the bubble, and the frame loop's draw removes it. The click must be
    // cleared by hand, as conversationFrame is not used.
    mouseHit1 = 1;
    updateConversations(0, 0, 350, 170);
    EXPECT_EQ(speechQueue.size(), 1u);
    drawCurrentSpeechBubble();
    EXPECT_TRUE(speechQueue.empty());
    mouseHit1 = 0;
}

TEST_F(ConversationTest, RadioBubblesAreWideAboveThirtyCharacters) {
    // The two lengths lie on either side of the limit: 30 characters still fit the narrow box, 31
    // take the wide one.
    for (const auto& [text, width] : std::vector<std::pair<std::string, float>>{{std::string(30, 'a'), 200},
                                                                                  {std::string(31, 'a'), 400}}) {
        speechQueue.clear();
        speecher::Create(nullptr, text, nullptr, 1);
        platform::recordingBackend()->clearCalls();
        drawCurrentSpeechBubble();
        const auto rects = testing::recordedCallsOf(platform::DrawKind::Rect);
        ASSERT_FALSE(rects.empty());
        EXPECT_EQ(rects[0].width, width);
        // The box is centred on x 400, the middle of an 800-pixel screen: 200 wide starts at 300,
        // 400 wide at 200.
        EXPECT_EQ(rects[0].x, 400 - width / 2);
    }
}

TEST_F(ConversationTest, SmallTalkLetsBothSpeakUntilStopped) {
    // An empty file name makes the topic small talk, which begins without the start delay of a
    // scripted one.
    const auto talk = topic::Create("", nullptr, nullptr, "none", 0, -1, 0);
    EXPECT_EQ(talk->freeForm, 1);
    EXPECT_EQ(talk->time_to_start, 0);
    talk->person = createPerson("Oda Renn", "none", 0, -1, 0);
    you->convFACTS[kTalkSinceSubject] = -999;
    // What is said depends on chance, so a fixed seed makes each run the same.
    platform::seedRandom(5);
    bool playerSpoke = false, personSpoke = false;
    for (int i = 0; i < 20000 && !(playerSpoke && personSpoke); ++i) {
        frame();
        // The words themselves cannot be foretold, so the speaker is told by the name at the start
        // of the text. The loop ends as soon as both have been heard.
        for (const auto& text : bubbleTexts()) {
            playerSpoke = playerSpoke || text.rfind("Ada Quell: ", 0) == 0;
            personSpoke = personSpoke || text.rfind("Oda Renn: ", 0) == 0;
        }
    }
    EXPECT_TRUE(playerSpoke);
    EXPECT_TRUE(personSpoke);
    talk->clear();
    EXPECT_TRUE(topicQueue.empty());
    EXPECT_EQ(conversationFadeTarget, 0.0f);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Conversations with a figure of the station interior.
TEST_F(ConversationTest, TheTractorCommandPutsTheBasicTractorBeamOnSaleAtTheNearestStation) {
    auto beam = std::make_shared<upgrade>();
    beam->name = "M2 WINCHESTER BASIC TRACTOR BEAM";
    // The beam must be in the list before the command runs. The check below then looks for this
    // same object among the station's goods, not for a copy.
    upgradeList.add(beam);
    start("@S\r\nmakesuretractorisavailable\r\nstop\r\n");
    clock_.advance(500);
    untilEnded();
    EXPECT_TRUE(station_->upgradesAvailableToBuy.contains(beam));
    station_->upgradesAvailableToBuy.clear();
    // The list is shared by the whole program, so the beam is taken out again for the tests that
    // follow.
    upgradeList.clear();
}

// Adds two figures of the station interior. A figure's screen x is its x less 400, while the
// player stands at screen x 400; so barman_ at 850 appears at 450, 50 pixels to the player's
// right.
class FigureConversationTest : public ConversationTest {
protected:
    void SetUp() override {
        ConversationTest::SetUp();
        playerPerson = station_person::New();
        playerPerson->name = you->name;
        playerPerson->x = 400;
        playerPerson->y = 400;
        playerPerson->h = 100;
        barman_ = station_person::New();
        barman_->name = "Orsel Line";
        barman_->x = 400 + 450;  // its screen x: 450
        barman_->y = 400;
        barman_->h = 100;
    }
    void TearDown() override {
        // Done before the figures are dropped, because ending a conversation still resets the
        // figure's talking flag. The base TearDown ends conversations once more, with nothing left
        // to end.
        endCurrentConversation();
        stationPeople.clear();
        playerPerson = nullptr;
        barman_ = nullptr;
        ConversationTest::TearDown();
    }
    std::shared_ptr<station_person> barman_;
};

TEST_F(FigureConversationTest, AStationPersonSpeaksOverItsHeadAndAPlotCharacterCannotBeLeft) {
    put("bar.txt", "@S\r\nother:welcome\r\nego:thanks\r\n");
    barman_->important = 1;
    const auto talk = topic::Create("bar.txt", nullptr, barman_, "barman", 0, -1, 0);
    // Hold and stoppable are set by Create itself, before a frame has run. The importance of the
    // figure is read there, so it has to be set beforehand.
    EXPECT_EQ(conversationHold, 1);
    EXPECT_EQ(talk->stoppable, 0);
    ASSERT_TRUE(talk->person);
    EXPECT_EQ(talk->person->name, "Orsel Line");
    clock_.advance(500);
    frame();
    ASSERT_EQ(speechQueue.size(), 2u);
    // Each bubble carries the figure that speaks it, which decides whose head it is drawn over.
    EXPECT_EQ(speechQueue[0]->droneSpeaking, barman_);
    EXPECT_EQ(speechQueue[1]->droneSpeaking, playerPerson);

    // The figure turns to the player and talks; its bubble sits 55 pixels above its head.
    platform::recordingBackend()->clearCalls();
    drawCurrentSpeechBubble();
    // The barman stands to the right of the player, so facing the player means facing left, -1.
    EXPECT_EQ(barman_->direction, -1);
    EXPECT_EQ(barman_->talking, 1);
    const auto texts = testing::recordedCallsOf(platform::DrawKind::Text);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().text, "ORSEL LINE: WELCOME");
    // The figure's y of 400 is at its feet; less its height of 100 and the gap of 55, the text is
    // at 245.
    EXPECT_EQ(texts.back().y, 400 - 100 - 55);

    // A figure at the right edge: the one-line text ends 5 pixels before it.
    barman_->x = 400 + 790;
    drawCurrentSpeechBubble();
    // The earlier draws are still in the record, so the newest text is taken from its end.
    const auto edge = testing::recordedCallsOf(platform::DrawKind::Text).back();
    // Each character is 10 pixels wide in the test font, so start plus length gives the right end,
    // which must be 795.
    EXPECT_EQ(edge.x + 10 * static_cast<float>(edge.text.size()), 800 - 5);

    endCurrentConversation();
    EXPECT_EQ(barman_->talking, 0);
    EXPECT_EQ(conversationHold, 0);
    EXPECT_EQ(player_->lastPersonYouSpokeTosName, "Orsel Line");
}

// Escape is the conversation's only at its reply menu: while bubbles show it is left for the interior (whose
// options menu then opens over the conversation), and a plot character's conversation never takes it.
TEST_F(FigureConversationTest, EscapeEndsAStationConversationOnlyAtItsReplyMenu) {
    put("bar.txt", "//begin\r\n// [x] 1 - \"bye\"\r\n//end\r\n@S\r\nother:welcome\r\nreturn\r\n@1\r\nstop\r\n");
    for (const bool important : {false, true}) {
        SCOPED_TRACE(important ? "a plot character" : "a patron");
        barman_->important = important ? 1 : 0;
        topic::Create("bar.txt", nullptr, barman_, "barman", 0, -1, 0);
        clock_.advance(500);
        frame();                              // the start entry queues the bubble
        keyHits[platform::key::kEscape] = 1;  // while it shows
        // The driver is called alone because a full frame would clear the keys before the check
        // could read them.
        updateConversations(0, 0, 350, 170);
        EXPECT_EQ(keyHits[platform::key::kEscape], 1) << "left for the interior";
        clearKeyHits();
        EXPECT_EQ(topicQueue.size(), 1u);
        EXPECT_EQ(conversationHold, 1);
        untilReplies("TALKING TO ORSEL LINE");
        keyHits[platform::key::kEscape] = 1;
        updateConversations(0, 0, 350, 170);
        EXPECT_EQ(topicQueue.empty(), !important);
        EXPECT_EQ(conversationHold, important ? 1 : 0) << "the player may walk again once it is stopped";
        // If the key were left set after a stop, the interior would act on the same Escape and
        // open its options menu as well.
        EXPECT_EQ(keyHits[platform::key::kEscape], important ? 1 : 0) << "a stop takes the key";
        clearKeyHits();
        // The plot character's conversation is still running here and has to be ended by hand.
        endCurrentConversation();
    }
}

// A reply that gives a mission whose script starts a scene: the scene plays within the reply's commands, and the
// Escape that ends it leaves the conversation at its reply menu.
TEST_F(FigureConversationTest, AScenePlayedWithinAReplyLeavesTheConversationGoingOn) {
    put("data/scene.txt", "text\r\n{\r\nThe end\r\n}\r\n");
    // Accepting the mission is what starts the scene: giving it calls takeMission, and that calls
    // startCutScene, all while the reply's command is still running.
    put("data/missions/scene.lua",
        "function prototype() return 1 end function getPrize() return 30 end "
        "function getDestination() return 'Korva' end "
        "function takeMission(prize) startCutScene('data/scene.txt', 'in talk') end");
    put("bar.txt", "//begin\r\n// [x] 1 - \"a job\"\r\n//end\r\n@S\r\nother:welcome\r\nreturn\r\n"
                   "@1\r\ngivemission data/missions/scene.lua\r\nreturn\r\n");
    answerSceneRequests();
    const auto input = std::make_shared<platform::ScriptedInputSource>();
    // One frame of Escape, meant for the scene. The source is set before the reply is picked
    // because the scene reads its input inside that command.
    input->addFrame(testing::keyHitsFrame({platform::key::kEscape}));
    platform::setInputSource(input);
    topic::Create("bar.txt", nullptr, barman_, "barman", 0, -1, 0);
    clock_.advance(500);
    untilReplies("TALKING TO ORSEL LINE");
    frame('1');
    // The mission appears in the list when the command is through, which serves as the sign that
    // the scene is over.
    for (int i = 0; i < 100 && playerMissions.empty(); ++i) frame();
    platform::setInputSource(nullptr);
    // The scene's second argument, 'in talk', is recorded in capitals.
    EXPECT_EQ(player_->record.plotPoint, "IN TALK") << "the scene played";
    EXPECT_EQ(playerMissions.size(), 1u);
    EXPECT_EQ(topicQueue.size(), 1u) << "the scene's Escape did not stop the conversation";
    // The heading has to be drawn again, which shows that the conversation is not just still
    // queued but back at its menu.
    untilReplies("TALKING TO ORSEL LINE");
    playerMissions.clear();
}

TEST_F(FigureConversationTest, SmallTalkEndsWhenThePlayerWalksAway) {
    barman_->x = 400 + 500;  // screen x 500: 100 pixels from the player
    const auto talk = topic::Create("", nullptr, barman_, "none", 0, -1, 0);
    EXPECT_EQ(talk->stoppable, 1) << "small talk can always be left";
    // At 100 pixels the talk goes on, so distance as such does not end it.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(topicQueue.size(), 1u);
    // Now 151 pixels from the player on the screen, which is too far for small talk.
    barman_->x = 400 + 551;
    frame();
    frame();
    EXPECT_TRUE(topicQueue.empty());
}

TEST_F(FigureConversationTest, SetMyselfFreeFormTurnsThePersonToSmallTalk) {
    put("bar.txt", "@S\r\nsetmyselffreeform\r\nstop\r\n");
    // Set to the script's name first, so that the change to "freeform" is seen to come from the
    // command. The person keeps it after the topic is gone, for the next talk.
    barman_->convoFile = "bar.txt";
    topic::Create("bar.txt", nullptr, barman_, "none", 0, -1, 0);
    clock_.advance(500);
    frame();
    EXPECT_EQ(barman_->convoFile, "freeform");
    EXPECT_TRUE(topicQueue.empty());
}

}  // namespace
}  // namespace game
