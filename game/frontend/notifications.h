// Notifications: pictures that slide in for a while. Not built yet: nothing is shown.
#pragma once

#include <cstdint>

#include "platform/image.h"

namespace game {

// Shows a slide-in notification of the picture for that many milliseconds.
inline void notifyImage(const platform::ImagePtr& /*picture*/, int32_t /*milliseconds*/) {}

}  // namespace game
