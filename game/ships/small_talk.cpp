// Small talk: picking a subject, the subject and reaction tables, and drawing a topic's line.
#include "game/ships/small_talk.h"

#include <algorithm>
#include <array>

#include "game/ships/person.h"
#include "platform/random.h"

namespace game {
namespace {

using platform::Rand;

// Subject codes: the topic the speaker says and the topic the listener reacts to (null: no reaction; "": the
// topic itself).
constexpr struct {
    int32_t code;
    const char* topic;
    const char* reaction;
} kSubjects[] = {
    {1, "Greeting", ""},
    {2, "goOn", nullptr},
    {3, "Compliament", ""},
    {4, "Pleasantry", ""},
    {5, "Pleasantry2", "Pleasantry"},
    {6, "Pleasantry2", "Pleasantry"},
    {7, "AskTheTime", "SayTheTime"},
    {40, "AskForTraderoute", ""},
    {41, "AskYourJob", ""},
    {42, "AskIfHuman", ""},
    {43, "AskHowAreYou", ""},
    {44, "AskForPosition", ""},
    {45, "WhatAreYourPlans", ""},
    {46, "AskWhatThinkAboutThisPlace", ""},
    {47, "OfferPosition", ""},
    {50, "Insult", "InsultDifuse"},
    {60, "Jokes1", ""},
    {70, "SayAboutEngineering", ""},
    {80, "HeardAboutTaoists", "Taoists"},
    {81, "NewPlasmaDrive", "AboutPlasmaDrive"},
    {82, "NewVoidrend1", ""},
    {83, "SayAboutBars", ""},
    {84, "Shakes", ""},
    {85, "SayImDangerous", "Insult"},
    {86, "SayAboutTraffic", ""},
    {87, "SayAboutMicroMeteorite", ""},
    {90, "replicants", ""},
};

constexpr int32_t kGoOn = 2, kGreeting = 1;
// A current subject above this is a news subject the speaker may stay on.
constexpr int32_t kNewsSubjects = 65;
// pickSmallTalkSubject() indexes this with Rand(1, 10) - 1, so the length and that 10 must change
// together. Each code has a row in kSubjects and lies above kNewsSubjects, which lets a speaker
// stay on it.
constexpr std::array<int32_t, 10> kNewsCodes = {70, 80, 81, 82, 83, 84, 85, 86, 87, 90};

// The one-time questions, tried in this order while their flag (a convFACTS index) is 0: taken when skill 15
// plus Rand(0, range) exceeds the threshold.
constexpr struct {
    int flag;
    int32_t range;
    // The comparison is strict, so a low skill 15 rules a question out: with range 500 and
    // threshold 540, a skill of 40 reaches 540 at best and fails, while 50 needs a draw of 491 or
    // more.
    int32_t threshold;
    int32_t code;
} kOneTimeQuestions[] = {
    {6, 500, 540, 42}, {5, 500, 540, 43}, {8, 500, 540, 42}, {11, 300, 300, 43},
    {9, 600, 630, 44}, {10, 600, 630, 46}, {12, 600, 630, 46},
};

// The reaction table: the answer topics of a topic, one per slot, drawn with equal chance.
const struct {
    std::string_view topic;
    // Repeating a name raises its weight: "Pleasantry2" fills two of the four slots of
    // "Pleasantry" and is drawn half the time. A row needs at least one answer, because drawSlot()
    // has no case for an empty list.
    std::vector<std::string_view> answers;
} kReactions[] = {
    {"Greeting", {"Greeting"}},
    {"Pleasantry", {"Pleasantry", "Pleasantry2", "Pleasantry2", "AskHowAreYou"}},
    {"ProposeGiveTraderoute", {"ProposeGiveTraderouteResponse"}},
    {"AskIfHuman", {"SayIamAReplicant", "SayIamAHuman"}},
    {"replicants", {"replicants", "ProReplicant", "ProReplicant"}},
    {"SayTheTime", {"SayTheTime"}},
    {"AskForTraderoute", {"GiveTraderoute", "DontHaveTraderouteResponse"}},
    {"WhatAreYourPlans", {"ExplainYourPlans", "ExplainYourPlans", "ExplainYourPlans", "EvadeAQuestion"}},
    {"GiveTraderoute", {"GiveTraderoute", "Thanks", "GiveTraderouteResponse"}},
    {"AskWhatThinkAboutThisPlace", {"IThinkItsOk", "IThinkItsBad"}},
    {"Compliament", {"Thanks", "Thanks", "Compliament"}},
    {"SayImDangerous", {"SayImDangerous", "ReactToDangerous"}},
    {"Shakes", {"Shakes", "Shakes", "Laugh"}},
    {"AskYourJob", {"AnswerYourJob"}},
    {"AskForPosition", {"NoPositions", "NoPositions", "Disinterested"}},
    {"OfferPosition", {"Disinterested"}},
    {"InsultDifuse", {"WhatIsYourProblem", "SayImDangerous"}},
    {"Jokes1", {"Jokes1", "Laugh", "Laugh"}},
    // These two keys start in lower case, so the subjects people start under the capitalised names get no
    // answer.
    {"sayAboutTraffic", {"sayAboutTraffic"}},
    {"SayAboutMicroMeteorite", {"SayAboutMicroMeteorite"}},
    {"sayAboutEngineering", {"SayAboutEngineering"}},
    {"AskHaveYouHeardTheNews", {"IHeardAboutThat", "IHeardAboutThat", "Disinterested"}},
    {"HeardAboutTaoists", {"Taoists", "Taoists", "IHeardAboutThat"}},
    {"Taoists", {"Taoists", "Taoists", "HeardAboutTaoists", "DontlikeTaoists"}},
    {"Insult", {"Insult", "ReactToDangerous", "WhatIsYourProblem", "argument", "SayImDangerous", "SayImDangerous"}},
    {"AboutPlasmaDrive", {"AboutPlasmaDrive", "AboutPlasmaDrive", "IHeardAboutThat"}},
    {"NewVoidrend1", {"NewVoidrend1", "AboutVoidrend1", "AboutVoidrend1"}},
    {"SayAboutBars", {"SayAboutBars"}},
};

// One slot of a list, drawn with Rand(1, slots) when there is more than one.
std::string_view drawSlot(const std::vector<std::string_view>& slots) {
    return slots.size() == 1 ? slots.front() : slots[Rand(1, static_cast<int32_t>(slots.size())) - 1];
}

}  // namespace

// Draws a default and lets each later test overwrite it, so the order of the tests is their
// priority: a speaker who passes both the 50 and the 60 test is left with 60. Moving a line
// changes which subject wins.
int32_t pickSmallTalkSubject(man& speaker, man& listener) {
    const auto& skill = speaker.skill;
    auto& facts = speaker.convFACTS;
    int32_t code = Rand(3, 6);
    if (skill[11] + Rand(0, 300) < 50) code = kGoOn;
    if (skill[11] + Rand(0, 300) > 340) code = 85;
    if (skill[18] + Rand(0, 300) > 340) code = 50;
    if (skill[14] + Rand(0, 300) > 320) code = 60;
    if (skill[12] + Rand(0, 300) > 330) code = 3;
    if (skill[3] + Rand(0, 1100) > 1100) code = 70;
    if (skill[12] + Rand(0, 1200) > 1240) code = 7;
    // The loop goes on after a hit, so a later question replaces an earlier one. The flag is set
    // when a question is drawn, even if a news subject, "goOn" or the greeting then takes its
    // place.
    for (const auto& question : kOneTimeQuestions) {
        if (facts[question.flag] != 0 || skill[15] + Rand(0, question.range) <= question.threshold) continue;
        code = question.code;
        facts[question.flag] = 1;
    }
    if (facts[kTalkSubject] > kNewsSubjects && Rand(1, 2) == 2) code = facts[kTalkSubject];
    // Tests the old subject, so a speaker already on news draws no fresh item here. Giving the
    // listener the same code lets it stay on that item when it picks a subject itself.
    if (facts[kTalkSubject] < kNewsSubjects && Rand(1, 3) == 1) {
        code = kNewsCodes[Rand(1, 10) - 1];
        listener.convFACTS[kTalkSubject] = code;
    }
    // Stored before the last two overrides, so a "goOn" or greeting chosen there does not replace
    // the subject: with 81 stored and "goOn" said, the next pick can still stay on 81.
    facts[kTalkSubject] = code;
    if (Rand(1, 10) == 1) code = kGoOn;
    if (facts[kTalkSinceSubject] < 0) code = kGreeting;
    return code;
}

void startSmallTalkSubject(int32_t code, man& speaker, man& listener) {
    const auto subject = std::find_if(std::begin(kSubjects), std::end(kSubjects),
                                      [&](const auto& entry) { return entry.code == code; });
    // A code without a row makes nobody speak, yet the speaker's two facts below are still set.
    // With code 50 the speaker says "Insult" and the listener reacts to "InsultDifuse", answering
    // "WhatIsYourProblem" or "SayImDangerous".
    if (subject != std::end(kSubjects)) {
        speaker.sayTo(subject->topic, listener);
        if (subject->reaction)
            reactToSmallTalk(listener, *subject->reaction ? subject->reaction : subject->topic, speaker);
    }
    speaker.convFACTS[kTalkSpoke] = 2;
    speaker.convFACTS[kTalkDelay] = Rand(0, 5);
}

void chooseSmallTalk(man& speaker, man& listener) {
    startSmallTalkSubject(pickSmallTalkSubject(speaker, listener), speaker, listener);
}

std::string pickSmallTalkAnswer(const std::string& topic) {
    for (const auto& reaction : kReactions)
        if (reaction.topic == topic) return std::string(drawSlot(reaction.answers));
    return "";
}

void reactToSmallTalk(man& listener, const std::string& topic, man& speaker) {
    // The draw only adds: with skill 12 at 50 the delay is 100 to 120. It is set even if the topic
    // turns out to have no answer.
    listener.convFACTS[kTalkDelay] = Rand(0, 20) + 150 - listener.skill[12];
    if (const std::string answer = pickSmallTalkAnswer(topic); !answer.empty()) listener.sayTo(answer, speaker);
    listener.convFACTS[kTalkSpoke] = 0;
}

std::string smallTalkLine(const std::string& topic) {
    // The first matching key wins. Each call draws again, so asking twice for one topic may give
    // two different lines.
    for (const SmallTalkTopic& entry : smallTalkLineTable())
        if (entry.key == topic) return std::string(drawSlot(entry.lines));
    return "nonePickedYet";
}

}  // namespace game
