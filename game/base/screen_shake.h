// The screen shake: for a while after a hit or an explosion, the drawing origin jumps by random offsets whose
// amplitude falls by 2 % a frame.
#pragma once

#include <cstdint>

namespace game {

struct ScreenShake {
    float amplitudeX = 0, amplitudeY = 0;
    int32_t start = 0;  // millisecond clock at the start; 0: no shake
    int32_t duration = 0;
};
extern ScreenShake screenShake;

// Starts a shake now with these amplitudes (pixels) that lasts `milliseconds`.
void startScreenShake(float amplitudeX, float amplitudeY, int32_t milliseconds);

// Called once a frame. With reset 1 the origin goes back to (0, 0) and a running shake ends. Otherwise, while a shake runs, the origin
// jumps to a random offset within the amplitudes (y drawn first, then x) until the duration has passed.
void updateScreenShake(int32_t reset);

}  // namespace game
