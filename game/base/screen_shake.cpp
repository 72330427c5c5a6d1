// The screen shake on the drawing origin.
#include "game/base/screen_shake.h"

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"

namespace game {

ScreenShake screenShake;

void startScreenShake(float amplitudeX, float amplitudeY, int32_t milliseconds) {
    screenShake = {amplitudeX, amplitudeY, platform::millisecs(), milliseconds};
}

void updateScreenShake(int32_t reset) {
    if (reset == 1) {
        platform::setOrigin(0, 0);
        screenShake.start = 0;  // the shake ends with the reset, so the next frame does not shake again
        return;
    }
    if (screenShake.start == 0) return;
    if (platform::wrapSub(platform::millisecs(), screenShake.start) > screenShake.duration) {
        platform::setOrigin(0, 0);
        screenShake.start = 0;
        return;
    }
    const auto offsetY = static_cast<float>(platform::Rnd(-screenShake.amplitudeY, screenShake.amplitudeY));
    const auto offsetX = static_cast<float>(platform::Rnd(-screenShake.amplitudeX, screenShake.amplitudeX));
    platform::setOrigin(offsetX, offsetY);
    screenShake.amplitudeX *= 0.98f;
    screenShake.amplitudeY *= 0.98f;
}

}  // namespace game
