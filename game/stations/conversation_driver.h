// The per-frame conversation driver: runs the first conversation of topicQueue behind a darkening of the screen
// (or, with none queued, shows the first speech bubble), and the darkening's controls.
#pragma once

#include <cstdint>

namespace game {

// The black darkening behind a running conversation eases its alpha toward the target.
inline float conversationFadeAlpha = 0;
inline float conversationFadeTarget = 0;

// One frame: the frame loop calls it with (0, 0, 350, 170); the station interior and computer from their loops.
// The area goes to the conversation's update, which does not use it.
void updateConversations(int x, int y, int width, int height);

// The darkening starts again from clear toward 0.15 (a new reply was made).
void resetConversationFade();
// The darkening is off (a conversation ended).
void clearConversationFade();

}  // namespace game
