// Conversations and speech bubbles. Not built yet: no conversation runs and no bubble is queued.
#pragma once

#include <cstdint>

namespace game {

// 1 while a conversation topic runs.
inline int32_t conversationActive = 0;

inline void updateConversations(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}
inline void drawCurrentSpeechBubble() {}

}  // namespace game
