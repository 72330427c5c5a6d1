// Whether a conversation is running. The conversation driver sets it; the widgets hide the buttons that are not
// usable while one runs, the ship controls and the sentry guns hold still for it, and the HUD reads it.
#pragma once

#include <cstdint>

namespace game {

// 1 while a conversation is first in the queue of conversations.
inline int32_t conversationActive = 0;

}  // namespace game
