// Test support for conversations: ends the running conversation and drops the queued bubbles and the flags a
// conversation sets, so that no test sees another's conversation.
#pragma once

#include "game/stations/conversations.h"
#include "game/stations/speech_bubbles.h"

namespace game::testing {

inline void resetConversations() {
    endCurrentConversation();
    speechQueue.clear();
    conversationActive = 0;
    conversationHold = 0;
}

}  // namespace game::testing
