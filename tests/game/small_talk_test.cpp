// Small talk: the line table's keys and slot counts, subject picking and answering, and biographies.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "game/ships/person.h"
#include "game/ships/small_talk.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {
namespace {

// The lines of a topic, as listed in the table.
std::vector<std::string> linesOf(std::string_view key) {
    // Keys are compared exactly, case included, and the first match wins. The views are copied
    // into strings, so callers can compare them with std::string.
    for (const SmallTalkTopic& topic : smallTalkLineTable())
        if (topic.key == key) return {topic.lines.begin(), topic.lines.end()};
    // An unknown key gives an empty list, not a failure, so a mistyped key shows up as isLineOf
    // being false.
    return {};
}

bool isLineOf(std::string_view key, const std::string& line) {
    // linesOf returns a fresh vector on every call, so it is kept in a local: begin and end must
    // come from the same vector.
    const auto lines = linesOf(key);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(SmallTalkLines, EveryKeyHasItsSlotsAndNoMarkers) {
    // The expected number of slots per key. Spelling and case are part of the key, as in
    // "Compliament", "goOn" and "argument", so tidying one here breaks the match with the table.
    const std::map<std::string, size_t> slots = {
        {"Greeting", 14}, {"AnswerGood", 10}, {"Thanks", 8}, {"Laugh", 10}, {"goOn", 10}, {"Compliament", 18},
        {"Pleasantry", 36}, {"Pleasantry2", 20}, {"AskHowAreYou", 10}, {"AskForTraderoute", 5},
        {"AskWhatThinkAboutThisPlace", 9}, {"AskTheTime", 8}, {"SayTheTime", 8}, {"IHeardAboutThat", 8},
        {"IThinkItsOk", 7}, {"IThinkItsBad", 8}, {"EvadeAQuestion", 9}, {"replicants", 10}, {"AskIfHuman", 6},
        {"SayIamAHuman", 7}, {"ProReplicant", 13}, {"SayIamAReplicant", 8}, {"Disinterested", 6},
        {"DontHaveTraderouteResponse", 5}, {"ProposeGiveTraderoute", 5}, {"GiveTraderoute", 5},
        {"SayAboutEngineering", 28}, {"SayAboutBars", 22}, {"SayAboutTraffic", 22}, {"SayAboutMicroMeteorite", 23},
        {"AskYourJob", 6}, {"AnswerYourJob", 5}, {"AskForPosition", 5}, {"OfferPosition", 5}, {"NoPositions", 5},
        {"WhatAreYourPlans", 6}, {"ExplainYourPlans", 22}, {"Insult", 10}, {"SayImDangerous", 15},
        {"ReactToDangerous", 12}, {"WhatIsYourProblem", 9}, {"argument", 8}, {"Jokes1", 24}, {"ThanksResponse", 5},
        {"AskForTraderouteResponse", 5}, {"ProposeGiveTraderouteResponse", 5}, {"GiveTraderouteResponse", 5},
        {"AskHaveYouHeardTheNews", 6}, {"IDontFollowTheNews", 6}, {"Shakes", 17}, {"NewPlasmaDrive", 14},
        {"AboutPlasmaDrive", 11}, {"NewVoidrend1", 17}, {"AboutVoidrend1", 21}, {"HeardAboutTaoists", 12},
        {"Taoists", 12}, {"DontlikeTaoists", 11}, {"ProCorporateUnion", 5},
    };
    std::map<std::string, size_t> table;
    for (const SmallTalkTopic& topic : smallTalkLineTable()) {
        // emplace reports false when the key is already present. A repeated topic is therefore
        // caught here, where the map comparison below would see only its first entry.
        EXPECT_TRUE(table.emplace(std::string(topic.key), topic.lines.size()).second) << topic.key << " twice";
        for (std::string_view line : topic.lines) {
            EXPECT_FALSE(line.empty()) << topic.key;
            // Neither a colon nor an at sign may occur anywhere in a line, not just at its ends.
            EXPECT_EQ(line.find_first_of(":@"), std::string_view::npos) << topic.key << ": " << line;
        }
    }
    // Comparing whole maps fails on a missing key and on an extra one as well as on a wrong count,
    // so a new topic must also be entered above.
    EXPECT_EQ(table, slots);

    // Rows whose texts are fixed.
    for (const char* line : {"Hello there", "Whatcha dude", "hey hey"}) EXPECT_TRUE(isLineOf("Greeting", line));
    EXPECT_TRUE(isLineOf("SayTheTime", "It's *time* now."));
    // Slots may repeat a text: this topic has five slots that all hold the same line, and they
    // count as five.
    EXPECT_EQ(linesOf("AskForPosition"), std::vector<std::string>(5, "Got any jobs?"));
    for (const std::string& line : linesOf("AnswerYourJob")) EXPECT_TRUE(line.ends_with("a *my_job*")) << line;
}

TEST(SmallTalkLines, LinesAreDrawnOverTheSlots) {
    // A key that is not in the table yields this fixed text instead of an empty string.
    EXPECT_EQ(smallTalkLine("Hello"), "nonePickedYet");
    EXPECT_EQ(smallTalkLine("greeting"), "nonePickedYet");  // keys are exact
    EXPECT_TRUE(isLineOf("ThanksResponse", smallTalkLine("ThanksResponse")));

    // The seed makes the counts below repeatable, so the lower bound cannot fail by chance from
    // one run to the next.
    platform::seedRandom(99);
    std::map<std::string, int> seen;
    for (int i = 0; i < 2000; ++i) ++seen[smallTalkLine("Greeting")];
    // Fourteen different texts for 14 slots means that every slot was drawn and that no two
    // greetings are alike.
    EXPECT_EQ(seen.size(), 14u);
    // 2000 draws over 14 slots give about 143 each with a spread of about 11.5, so 80 lies more
    // than five spreads below an even share.
    for (const auto& [line, count] : seen) EXPECT_GT(count, 80) << line;  // about 143 each
}

// Two fresh people who have not spoken yet.
struct Pair {
    man speaker, listener;
};
Pair newPair(const std::string& a, const std::string& b) {
    // Both people are copied out of what createPerson returns, so the tests change the pair's own
    // objects.
    return {*createPerson(a, "none", 0, -1, 0), *createPerson(b, "none", 0, -1, 0)};
}

TEST(SmallTalk, ANewPersonOpensWithAGreeting) {
    for (int i = 0; i < 50; ++i) {
        Pair pair = newPair("Speaker " + std::to_string(i), "Listener " + std::to_string(i));
        // Seeding comes after the pair is made, so the choice starts from a known state however
        // many draws creating people took.
        platform::seedRandom(i + 1);
        chooseSmallTalk(pair.speaker, pair.listener);
        EXPECT_TRUE(isLineOf("Greeting", pair.speaker.goingToSAy)) << pair.speaker.goingToSAy;
        EXPECT_TRUE(isLineOf("Greeting", pair.listener.goingToSAy)) << pair.listener.goingToSAy;
        // Only the speaker is marked as having spoken. The listener already has a line ready, but
        // its mark stays 0, as checked below.
        EXPECT_EQ(pair.speaker.convFACTS[kTalkSpoke], 2);
        EXPECT_GE(pair.speaker.convFACTS[kTalkDelay], 0);
        EXPECT_LE(pair.speaker.convFACTS[kTalkDelay], 5);
        // The listener's skill 12 shortens its wait one for one: with a skill of 40 the delay must
        // lie from 110 to 130.
        const int32_t soonest = 150 - pair.listener.skill[12];
        EXPECT_GE(pair.listener.convFACTS[kTalkDelay], soonest);
        EXPECT_LE(pair.listener.convFACTS[kTalkDelay], soonest + 20);
        EXPECT_EQ(pair.listener.convFACTS[kTalkSpoke], 0);
    }
}

TEST(SmallTalk, SubjectsWithoutAnAnswer) {
    Pair pair = newPair("Ada Quist", "Bo Ferran");
    // A marker value that no delay is expected to take, so the checks below can tell an untouched
    // delay from one that was set.
    pair.listener.convFACTS[kTalkDelay] = -12345;
    startSmallTalkSubject(2, pair.speaker, pair.listener);  // "goOn": the listener does nothing
    EXPECT_TRUE(isLineOf("goOn", pair.speaker.goingToSAy));
    EXPECT_EQ(pair.listener.goingToSAy, "silence");
    EXPECT_EQ(pair.listener.convFACTS[kTalkDelay], -12345);

    // Keys are exact, so the small first letter finds no topic in the table and the listener stays
    // silent. The delay still holds the marker from above, which the next check relies on.
    startSmallTalkSubject(86, pair.speaker, pair.listener);  // the reaction key is "sayAboutTraffic"
    EXPECT_TRUE(isLineOf("SayAboutTraffic", pair.speaker.goingToSAy));
    EXPECT_EQ(pair.listener.goingToSAy, "silence");
    EXPECT_NE(pair.listener.convFACTS[kTalkDelay], -12345);  // it still took its time to think

    startSmallTalkSubject(85, pair.speaker, pair.listener);  // "SayImDangerous" is answered as an insult
    EXPECT_TRUE(isLineOf("SayImDangerous", pair.speaker.goingToSAy));
    EXPECT_NE(pair.listener.goingToSAy, "silence");
}

TEST(SmallTalk, AnswersAreDrawnWithTheTablesChances) {
    // One seed serves all the cases in turn, so inserting or reordering rows changes the draws
    // that later rows get.
    platform::seedRandom(4242);
    // The rows are samples, not full distributions: those for "Insult" add up to one half, and the
    // rest goes to answers not listed. An empty answer stands for a topic that nobody replies to.
    const struct {
        const char* topic;
        const char* answer;
        double chance;
    } cases[] = {
        {"Insult", "SayImDangerous", 1.0 / 3}, {"Insult", "argument", 1.0 / 6},
        {"Pleasantry", "Pleasantry2", 0.5},    {"Taoists", "DontlikeTaoists", 0.25},
        {"Greeting", "Greeting", 1.0},         {"SayAboutTraffic", "", 1.0},
    };
    for (const auto& c : cases) {
        int hits = 0;
        for (int i = 0; i < 6000; ++i) hits += pickSmallTalkAnswer(c.topic) == c.answer;
        // At a chance of one half, 6000 draws spread by about 0.0065, so the tolerance is nearly
        // four spreads wide.
        EXPECT_NEAR(hits / 6000.0, c.chance, 0.025) << c.topic << " -> " << c.answer;
    }
}

TEST(SmallTalk, StayingOnANewsSubjectAndTurningToOne) {
    Pair pair = newPair("Cyd Marrow", "Del Ostrander");
    platform::seedRandom(777);
    pair.speaker.convFACTS[kTalkSinceSubject] = 0;
    int stayed = 0;
    for (int i = 0; i < 4000; ++i) {
        // Both subjects are put back each round, since the pick overwrites them and the rounds
        // must not build on each other.
        pair.speaker.convFACTS[kTalkSubject] = 82;
        pair.listener.convFACTS[kTalkSubject] = 0;
        pickSmallTalkSubject(pair.speaker, pair.listener);
        stayed += pair.speaker.convFACTS[kTalkSubject] == 82;
        EXPECT_EQ(pair.listener.convFACTS[kTalkSubject], 0);  // no turn to news from a news subject
    }
    EXPECT_NEAR(stayed / 4000.0, 0.5, 0.03);

    int turned = 0;
    for (int i = 0; i < 4000; ++i) {
        pair.speaker.convFACTS[kTalkSubject] = 0;
        pair.listener.convFACTS[kTalkSubject] = 0;
        pickSmallTalkSubject(pair.speaker, pair.listener);
        // A listener still at 0 means that this round brought no turn to news.
        if (pair.listener.convFACTS[kTalkSubject] == 0) continue;
        ++turned;
        // A turn to news sets both people to the same subject at once, with a code of 70 or more.
        EXPECT_EQ(pair.listener.convFACTS[kTalkSubject], pair.speaker.convFACTS[kTalkSubject]);
        EXPECT_GE(pair.listener.convFACTS[kTalkSubject], 70);
    }
    EXPECT_NEAR(turned / 4000.0, 1.0 / 3, 0.03);
}

TEST(SmallTalk, OneTimeQuestionsAreAskedOnce) {
    Pair pair = newPair("Eli Varga", "Fen Holt");
    pair.speaker.skill[15] = 1000;  // every question test passes
    pickSmallTalkSubject(pair.speaker, pair.listener);
    // A single pick with all tests passing sets all these flags, not just the one for the subject
    // it returns. Index 7 is not among them.
    for (int flag : {5, 6, 8, 9, 10, 11, 12}) EXPECT_EQ(pair.speaker.convFACTS[flag], 1) << flag;

    // With every flag set and no news subject, only the plain subjects are left besides the turns to news.
    for (int i = 0; i < 500; ++i) {
        // The subject is cleared again because an earlier round may have turned to news, and
        // staying on it would bypass the plain choice.
        pair.speaker.convFACTS[kTalkSubject] = 0;
        pair.speaker.convFACTS[kTalkSinceSubject] = 0;
        const int32_t code = pickSmallTalkSubject(pair.speaker, pair.listener);
        EXPECT_TRUE(code != 42 && code != 43 && code != 44 && code != 46) << code;
    }
}

TEST(Biography, PartsAreDrawnFromTheirPhrases) {
    EXPECT_EQ(biographyPartSizes(), (std::vector<size_t>{17, 18, 26, 22}));
    bool convicted = false;
    for (int seed = 1; seed <= 400; ++seed) {
        platform::seedRandom(seed);
        std::string opening, place, first, second;
        const std::string bio = composeBio("anyone", opening, place, first, second);
        EXPECT_EQ(bio, opening + place + first + second);
        // The four parts are joined without separators, so each opening has to bring its own
        // trailing space.
        EXPECT_TRUE(opening.ends_with(" ")) << opening;
        if (first.starts_with("I have been space trading for the last ")) {
            // The prefix is 39 characters long and mid counts from 1, so position 40 is the first
            // digit of the years.
            const int32_t years = platform::textToInt(platform::mid(first, 40));
            EXPECT_TRUE(years >= 2 && years <= 12) << first;
        }
        // The phrase need not appear in any given biography, so the result is gathered over all
        // 400 seeds and checked once at the end.
        convicted |= second == "I was convicted of smashing docking lights. ";
        // Going back to the same seed must give the same text, which shows that it depends on the
        // draws and not on earlier calls.
        platform::seedRandom(seed);
        std::string again[4];
        EXPECT_EQ(composeBio("anyone", again[0], again[1], again[2], again[3]), bio);
    }
    EXPECT_TRUE(convicted);
}

}  // namespace
}  // namespace game
