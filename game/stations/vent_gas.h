// Vent gas for station interiors: puffs of dust that rise slowly from a vent, turning, fading in and then out,
// and start again from the vent once faded.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

// One puff, drawn with the galaxy's dust picture `index` (1 to 9).
class ventGas {
public:
    // A puff at (x, y), which is also where it starts again; its size between `smallest` and `largest`.
    static std::shared_ptr<ventGas> Create(float atX, float atY, float smallest, float largest);
    // Draws the puff (scene x seen from the player's figure) and moves it: up, turning, fading in until its
    // alpha passes 1, then out until it falls below 0, when it starts again at the vent.
    void update();

    float x = 0, y = 0;
    float scale = 1, rotate = 0, alpha = 0;
    int32_t index = 1;
    float dim = 0;  // alpha change a frame
    float sy = 0, sx = 0;
    int32_t faded = 0;  // 1 while fading out
};

// A vent and its puffs.
class station_vent {
public:
    // A vent at (x, y) with as many puffs as Rand(4, 8) to Rand(1, 12) counts (none when the second is smaller).
    static std::shared_ptr<station_vent> Create(float atX, float atY);
    void update();

    std::vector<std::shared_ptr<ventGas>> vent_gas;
};

// A vent at (1224, 300).
std::shared_ptr<station_vent> createStationVent();

}  // namespace game
