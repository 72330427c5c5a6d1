// The stars of the two background star layers: screen points that twinkle, drift against the camera's scroll
// by their depth (streaking when fast) and wrap at the screen edges.
#pragma once

#include <cstdint>
#include <memory>

#include "game/universe/player_view.h"

namespace game {

class star {
public:
    // A white star at a random screen point with random twinkle range, period and depth.
    star();

    // One frame's twinkle and drift against the camera's scroll times `f`, slower while the player's ship is
    // under split drive.
    void update(float f, const PlayerView& player);
    void Draw();

    float x = 0, y = 0;
    float vx = 0, vy = 0;
    float a = 0;
    int32_t cr = 255, cg = 255, cb = 255;
    float depth = 0;
    int32_t Line = 0;  // 1 when drawn as a streak
    float vel = 0;
    float maxAlpha = 0, minAlpha = 0;
    float shineVar = 0;
    int32_t background = 0;  // 1 for the stars of the distant layer
};

}  // namespace game
