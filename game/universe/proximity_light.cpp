// Navigation lights: their blink patterns and creation by colour name.
#include "game/universe/proximity_light.h"

namespace game {

namespace {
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
    anim = steps;
    speed = stepsPerFrame;
    cr = r, cg = g, cb = b;
    frame = 0;
}

}  // namespace game
