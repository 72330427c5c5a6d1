// Test support for conversations: ends the running conversation and drops the queued bubbles and the flags a
// conversation sets, so that no test sees another's conversation; takes generated script texts apart; and runs
// the first conversation of topicQueue frame by frame on a fake clock, picking replies by their keys; and the
// fixture of a docked player talking to station people.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/base/graphics_mode.h"
#include "game/base/input_sampling.h"
#include "game/ships/player_ship.h"
#include "game/stations/conversation_driver.h"
#include "game/stations/conversations.h"
#include "game/ships/person.h"
#include "game/stations/speech_bubbles.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/ship_fixture.h"

namespace game::testing {

inline void resetConversations() {
    endCurrentConversation();
    speechQueue.clear();
    conversationActive = 0;
    conversationHold = 0;
}

// The lines of a script text, without their line ends (CR LF or LF).
inline platform::TextList scriptTextLines(const std::string& text) {
    platform::TextList found;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find('\n', from);
        std::string line = text.substr(from, end - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        found.push_back(std::move(line));
        from = end == std::string::npos ? text.size() : end + 1;
    }
    return found;
}
inline bool hasLine(const platform::TextList& list, const std::string& line) {
    return std::find(list.begin(), list.end(), line) != list.end();
}
// The replies an entry switches on.
inline std::vector<std::string> switchedOn(const platform::TextList& entry) {
    std::vector<std::string> on;
    for (const auto& line : entry)
        if (line.rfind("option-on ", 0) == 0) on.push_back(line.substr(10));
    return on;
}

// One frame of the conversation, with a reply key pressed: the driver, then the frame loop's own draw of the
// first bubble. Returns the texts drawn in it.
inline std::vector<std::string> conversationFrame(platform::FakeClock& clock, int32_t key = 0) {
    if (key != 0) keyHits[static_cast<std::size_t>(key)] = 1;
    platform::recordingBackend()->clearCalls();
    updateConversations(0, 0, 350, 170);
    drawCurrentSpeechBubble();
    clearKeyHits();
    mouseHit1 = 0;
    clock.advance(16);
    std::vector<std::string> texts;
    for (const auto& call : recordedCallsOf(platform::DrawKind::Text)) texts.push_back(call.text);
    return texts;
}
// Frames until the reply menu is drawn (headed "LINK ESTABLISHED WITH ..." on the radio, "TALKING TO ..." with
// a station person).
inline void conversationUntilReplies(platform::FakeClock& clock) {
    for (int i = 0; i < 3000 && !topicQueue.empty(); ++i)
        for (const auto& text : conversationFrame(clock))
            if (text.rfind("LINK ESTABLISHED", 0) == 0 || text.rfind("TALKING TO", 0) == 0) return;
    ADD_FAILURE() << "no reply menu";
}
// Picks the listed replies at these positions (1 the first) in turn, then runs the conversation to its end.
inline void converse(platform::FakeClock& clock, const std::vector<int>& picks) {
    for (int pick : picks) {
        conversationUntilReplies(clock);
        conversationFrame(clock, '0' + pick);
    }
    for (int i = 0; i < 3000 && !topicQueue.empty(); ++i) conversationFrame(clock);
    EXPECT_TRUE(topicQueue.empty());
}

// A docked player and the player character, with the fonts the bubbles and the reply menu draw with.
class StationConversationTest : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        useMonospacedFonts();
        player_ = makePlayer();
        player_->docked = 1;
        you = std::make_shared<man>();
        you->name = "Ada Quell";
    }
    void TearDown() override {
        resetConversations();
        you = nullptr;
        dropFonts();
        ShipTest::TearDown();
    }

    std::shared_ptr<playerControlled> player_;
};

}  // namespace game::testing
