// Timed texts and the information ticker. The texts themselves are not built yet; the ticker's place is.
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics.h"

namespace game {

// The y of the information ticker as updateInformation last placed it (the frame-rate text is drawn there).
inline int32_t informationTickerY = 0;

inline void updateTexties() {}

// Queues a ticker message (important 0, 1 or 2; middle: centred). The ticker is not built yet: nothing shows.
inline void postInformation(const std::string& /*text*/, int32_t /*important*/, int32_t /*middle*/) {}

// Places the ticker 12 pixels above the bottom of the screen.
inline void updateInformation() { informationTickerY = platform::graphicsHeight() - 12; }

}  // namespace game
