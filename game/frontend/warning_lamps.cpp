// Drawing the lit cockpit warning lamps each frame.
#include "game/frontend/warning_lamps.h"

#include <algorithm>

#include "game/frontend/developer_console.h"
#include "game/ui_kit/widgets.h"
#include "game/base/draw_helpers.h"
#include "game/ships/player_ship.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/maths.h"

namespace game {

namespace {

// The split-scrambled lamp fades in over this many milliseconds from the moment of scrambling.
constexpr float kScrambleFadeMillisecs = 6000;

void updateLamp(warningLight& lamp) {
    if (developerConsoleOpen() || lamp.onFor == 0) return;
    lamp.onFor -= 1;
    platform::setColor(lamp.r, lamp.g, lamp.b);
    float alpha = 1;
    if (&lamp == splitScrambledLamp.get() && yourShip)
        alpha = std::clamp(
            static_cast<float>(platform::wrapSub(platform::millisecs(), yourShip->warp_Scramble)) / kScrambleFadeMillisecs, 0.0f, 1.0f);
    platform::setAlpha(alpha);
    // The image button sets its own alpha for frame and icon; the fade scales them.
    if (drawImageButton(lamp.image, lamp.x, lamp.y, 0, "", alpha) == 1) {
        platform::setColor(255, 255, 255);
        platform::setAlpha(1);
        drawButton(static_cast<float>(lamp.x), static_cast<float>(lamp.y + 40), lamp.name, -1, -1, -1, "");
    }
    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
}

}  // namespace

void updateWarningLights() {
    for (const auto* lamp : {&starProximityLamp, &cabinTemperatureLamp, &autoflyLamp, &splitScrambledLamp,
                             &nebulaProximityLamp, &fuelScoopLamp})
        if (*lamp) updateLamp(**lamp);
}

}  // namespace game
