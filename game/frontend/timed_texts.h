// Timed texts and the information ticker. Not built yet: no text is typed out or drawn. The ticker keeps the
// messages posted to it, so that what the game tells the player is recorded, and its place on the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace game {

// The y of the information ticker as updateInformation last placed it (the frame-rate text is drawn there).
inline int32_t informationTickerY = 0;

// The ticker's messages, the oldest first.
inline std::vector<std::string> informationMessages;

inline void updateTexties() {}
// With 1 every timed text is removed at once, with 0 each starts to fade out.
inline void fadeOutTexties(int32_t /*atOnce*/) {}

// Posts a message to the ticker; an important one first clears the ticker's list.
inline void postInformation(const std::string& text, int32_t important, int32_t /*centred*/) {
    if (important != 0) informationMessages.clear();
    informationMessages.push_back(text);
}
inline void clearInformation() { informationMessages.clear(); }

// Places the ticker 12 pixels above the bottom of the screen.
inline void updateInformation() { informationTickerY = platform::graphicsHeight() - 12; }

}  // namespace game
