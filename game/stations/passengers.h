// The portraits of the passengers of the player's active missions, rebuilt whenever a passenger comes aboard.
#pragma once

#include <optional>
#include <vector>

#include "platform/image.h"

namespace game {

// Every active mission's passenger portraits; none (not an empty list) until first loaded and after a release.
inline std::optional<std::vector<platform::ImagePtr>> passengerImages;

// Drops the portraits, then collects each active mission's passengers' portraits anew.
void loadPassengerImages();
void releasePassengerImages();

}  // namespace game
