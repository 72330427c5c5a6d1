// Navigation lights: their blink patterns, creation by colour name, blinking and drawing.
#include "game/universe/proximity_light.h"

#include <cmath>

#include "game/base/draw_helpers.h"
#include "game/base/geometry.h"
#include "game/base/resources.h"
#include "game/universe/body.h"
#include "game/universe/universe.h"
#include "platform/graphics.h"
#include "platform/maths.h"

namespace game {

namespace {
// Puts `darkSteps` zeros in front of `tail`, so each blink cycle opens with a long dark stretch.
// The coloured pattern is 24 + 5 = 29 steps with full brightness at steps 26 and 28; the white one
// is 21 + 6 = 27 steps with full brightness at steps 21 and 23.
std::vector<float> pattern(int darkSteps, std::vector<float> tail) {
    std::vector<float> steps(static_cast<std::size_t>(darkSteps), 0.0f);
    steps.insert(steps.end(), tail.begin(), tail.end());
    return steps;
}
}  // namespace

const std::vector<float> colourBlinkPattern = pattern(24, {0.1f, 0, 1, 0, 1});
const std::vector<float> whiteBlinkPattern = pattern(21, {1, 0, 1, 0, 0, 0});

std::shared_ptr<proximity_light> proximity_light::create(float d, float a, const std::string& colour) {
    auto light = std::make_shared<proximity_light>();
    if (colour == "white") {
        // At 0.12 steps per frame a step lasts 8 or 9 updates, so the 27 white steps repeat after
        // about 225 updates and the 29 coloured ones after about 242.
        light->init(d, a, whiteBlinkPattern, 0.12f, 255, 255, 255);
    } else if (colour == "red") {
        light->init(d, a, colourBlinkPattern, 0.12f, 255, 0, 0);
    } else if (colour == "green") {
        light->init(d, a, colourBlinkPattern, 0.12f, 0, 255, 0);
    } else {
        light->init(d, a, colourBlinkPattern, 0.12f, 255, 255, 255);
    }
    return light;
}

void proximity_light::init(float distance, float angle, const std::vector<float>& steps, float stepsPerFrame,
                           int32_t r, int32_t g, int32_t b) {
    d = distance, a = angle;
    // Each light keeps its own copy, so changing `anim` on one light leaves the shared patterns
    // and the other lights alone.
    anim = steps;
    speed = stepsPerFrame;
    cr = r, cg = g, cb = b;
    frame = 0;
}

void proximity_light::update(float x, float y, float angle) {
    frame += speed;
    // Wraps once `frame` reaches the step count: with 29 steps 28.9 is still step 28, while 29.0
    // restarts at 0. The size becomes a float before the subtraction, so an empty pattern gives -1
    // and holds `frame` at 0 instead of wrapping an unsigned value.
    if (std::floor(frame) > static_cast<float>(anim.size()) - 1) frame = 0;
    // The owner's rotation is added to the light's own angle, so the light turns with the picture,
    // and `zoom` scales its distance from the centre.
    const auto lx = static_cast<float>(x + platform::cosDeg(a + angle) * d * zoom);
    const auto ly = static_cast<float>(y + platform::sinDeg(a + angle) * d * zoom);
    const bool near = isOnScreen(static_cast<float>(platform::toInt(lx)), static_cast<float>(platform::toInt(ly)),
                                 200) != 0;
    if (near && on != 0) {
        platform::setColor(cr, cg, cb);
        const auto step = static_cast<std::size_t>(std::floor(frame));
        // Brightness acts as a switch, not as an alpha: the 0.1 step of the coloured pattern draws
        // nothing. The size test also covers an empty pattern.
        if (step < anim.size() && anim[step] > 0.9f) {
            // The flare grows towards the screen edges.
            const float fromCentre = getDistance(platform::graphicsWidth() / 2, platform::graphicsHeight() / 2, lx, ly);
            // The factor is 1/2400, so at zoom 1 the scale is 0.5 at the screen centre and 1.0 at
            // 1200 pixels from it.
            const auto flare = static_cast<float>((0.5f + fromCentre * 0.00041666667f) * zoom);
            platform::setBlend(platform::kLightBlend);
            platform::setRotation(90);
            platform::setAlpha(0.9f);
            platform::setScale(flare, flare);
            platform::drawImage(flarePicture(3), lx, ly);
            platform::setBlend(platform::kAlphaBlend);
            platform::setAlpha(0.1f);
            const auto glow = static_cast<float>(0.6 * zoom);
            platform::setScale(glow, glow);
            platform::drawImage(blobImages[0], lx, ly);
            platform::setScale(1, 1);
        }
    }
    resetDrawing();
}

}  // namespace game
