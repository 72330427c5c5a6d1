// Background stars: twinkle, parallax drift, streaks and wrapping.
#include "game/universe/background_star.h"

#include <cmath>

#include "game/base/camera.h"
#include "game/base/resources.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"

namespace game {

using platform::Rand;
using platform::Rnd;

// Scatters stars over the screen, then makes each twinkle, drift with the camera's scroll and
// re-enter at the opposite edge. update works out brightness, drift and the streak flag, and Draw
// only reads them, so update should run first each frame. The alpha limits are drawn before the
// starting alpha, which lies between them.
star::star() {
    x = static_cast<float>(Rnd(0, platform::graphicsWidth()));
    y = static_cast<float>(Rnd(0, platform::graphicsHeight()));
    maxAlpha = static_cast<float>(Rnd(0.3, 0.8));
    minAlpha = static_cast<float>(Rnd(0.09, 0.1));
    shineVar = static_cast<float>(Rnd(30, 60));
    depth = static_cast<float>(Rnd(0.001, 1));
    a = static_cast<float>(Rnd(minAlpha, maxAlpha));
}

void star::update(float f, const PlayerView& player) {
    const int w = platform::graphicsWidth(), h = platform::graphicsHeight();
    // The clock divided by shineVar is an angle in degrees: at 50, one full twinkle takes 360 x 50
    // ms, or 18 seconds.
    a = minAlpha + static_cast<float>(platform::sinDeg(platform::millisecs() / shineVar)) * maxAlpha;
    if (depth > 0.1f)
        a = a * depth * 0.5f;
    else if (background == 0)
        a = 0.15f;
    else
        a = a * 0.34f;
    vx = scrollVX * f;
    vy = scrollVY * f;
    if (player.warp) {
        vx *= 0.45f;
        vy *= 0.45f;
    }
    x += vx * depth;
    y += vy * depth;
    if (background == 0) {
        // Depth counts here: a scroll of 4 at depth 0.5 gives 2, just enough for a streak.
        vel = std::hypot(vx * depth, vy * depth);
        Line = vel >= 2 ? 1 : 0;
    }
    // Stars re-enter at most 15 pixels outside the far edge, within its 20-pixel limit, so they
    // are not wrapped straight back.
    if (x > w + 20) {
        y = static_cast<float>(Rand(-15, h + 15));
        x = static_cast<float>(-Rand(0, 15));
    }
    if (x < -20) {
        y = static_cast<float>(Rand(-15, h + 15));
        x = static_cast<float>(w + Rand(0, 15));
    }
    if (y > h + 20) {
        x = static_cast<float>(Rand(-15, w + 15));
        y = static_cast<float>(-Rand(0, 15));
    }
    if (y < -20) {
        x = static_cast<float>(Rand(-15, w + 15));
        y = static_cast<float>(h + Rand(0, 15));
    }
}

void star::Draw() {
    platform::setColor(cr, cg, cb);
    if (background) {
        platform::setAlpha(a);
        platform::drawRect(x, y, 1, 1);
        if (a > 0.8f) {
            platform::setScale(0.048f, 0.048f);
            platform::setBlend(platform::kLightBlend);
            platform::drawImage(blobImages[0], x, y);
            platform::setScale(1, 1);
            platform::setBlend(platform::kAlphaBlend);
        }
        return;
    }
    platform::setAlpha(a * 0.7f);
    if (Line)
        platform::drawLine(x, y, x + vx, y + vy);
    else
        platform::drawRect(x, y, 1, 1);
}

}  // namespace game
