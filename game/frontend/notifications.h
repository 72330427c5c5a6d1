// Notifications: the HUD image button that shows an image pulses for a while. Not built yet: nothing pulses.
#pragma once

#include <cstdint>

#include "platform/image.h"

namespace game {

// Makes the button showing `image` pulse for `length` ms, unless it pulses already.
inline void notifyImage(const platform::ImagePtr& /*image*/, int32_t /*length*/) {}

}  // namespace game
