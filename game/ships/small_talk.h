// Small talk: the free-form chat of station people who have no dialogue script. The speaker picks a subject
// from its character values and says the subject's topic; the listener prepares an answer from the reaction
// table; each topic's spoken line is drawn from the line table. Also the biography phrases people are born with.
//
// Character values steering the choice are elements of `man::skill`: 3, 11, 12, 14, 15 and 18. Topic names
// are compared exactly (case matters).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class man;

// The speaker picks a subject, prepares its line and makes the listener prepare an answer.
void chooseSmallTalk(man& speaker, man& listener);
// The subject the speaker picks (its code); updates the speaker's one-time question flags and current subject,
// and the listener's current subject when the speaker turns to news.
int32_t pickSmallTalkSubject(man& speaker, man& listener);
// The speaker says the subject's topic and, unless the subject is "goOn", the listener reacts; the speaker's
// line comes out within 5 frames.
void startSmallTalkSubject(int32_t code, man& speaker, man& listener);

// The listener prepares its answer to `topic` (none when the reaction table has no row for it), due 150 frames
// minus its skill 12 from now, give or take 20.
void reactToSmallTalk(man& listener, const std::string& topic, man& speaker);
// The answer topic the reaction table draws for `topic`; "" when the table has no row for it.
std::string pickSmallTalkAnswer(const std::string& topic);

// One line of the topic's list, drawn over its slots; "nonePickedYet" for a topic without a list.
std::string smallTalkLine(const std::string& topic);

// A topic's spoken lines, one per slot (a line may fill several slots). Lines may hold the bubble's
// placeholders ("*time*", "*playersystem*", "*your_name*", "*your_job*", "*my_job*", "*random_name*").
struct SmallTalkTopic {
    std::string_view key;
    std::vector<std::string_view> lines;
};
const std::vector<SmallTalkTopic>& smallTalkLineTable();

// A biography drawn from the shared generator (the caller has seeded it): an opening phrase, a place that
// completes it, a first and a second fact, joined without separators. The four parts are handed out too.
std::string composeBio(const std::string& name, std::string& opening, std::string& place, std::string& firstFact,
                       std::string& secondFact);
// The number of phrases of each biography part, in the order above.
std::vector<size_t> biographyPartSizes();

}  // namespace game
