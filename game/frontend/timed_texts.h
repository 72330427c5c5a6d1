// Timed texts and the information ticker. The texts and the ticker's messages are not built yet (a posted
// message is dropped); the ticker's place is.
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics.h"

namespace game {

// The y of the information ticker as updateInformation last placed it (the frame-rate text is drawn there).
inline int32_t informationTickerY = 0;

inline void updateTexties() {}

// Posts a message to the information ticker; an important one first clears the ticker's list.
inline void postInformation(const std::string& /*text*/, int32_t /*important*/, int32_t /*centred*/) {}

// Places the ticker 12 pixels above the bottom of the screen.
inline void updateInformation() { informationTickerY = platform::graphicsHeight() - 12; }

}  // namespace game
