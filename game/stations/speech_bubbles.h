// Drawing the first bubble of the speech queue (speech_queue.h): a radio bubble at the top of the screen with the
// speaker's portrait, a figure's bubble over its head in the station interior. Each draw ages the bubble by one;
// a left click skips it.
#pragma once

namespace game {

// The area the reply menu and the driver give the first bubble: x = half the screen width - 150, y = 70, width
// 300, or the text width + 15 when the text is narrower than 260 pixels.
void drawFirstSpeechBubble();

// The frame loop's draw of the first bubble (x = half the screen width - 150, y = 70, width 300, height 160).
void drawCurrentSpeechBubble();

}  // namespace game
