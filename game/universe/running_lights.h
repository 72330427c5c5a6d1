// The running lights of a ship or station picture: its pure white, red and green pixels mark where the
// blinking navigation lights sit.
#pragma once

#include <string>

#include "game/universe/proximity_light.h"
#include "platform/object_list.h"

namespace game {

// One light per marker pixel (not fully transparent; pure white, red or green) of the picture at `path` (a
// coded "ovl" file is decoded first), placed by its distance and angle from the picture centre, the distance
// times `scale`. Only the central fifth of the columns is scanned unless wholeImage is not 0. The lights come
// column by column, top to bottom; none when the picture cannot be loaded.
platform::ObjectList<proximity_light> loadProximityLights(const std::string& path, float scale, int32_t wholeImage);

}  // namespace game
