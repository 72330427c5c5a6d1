// The blinking navigation lights of ships and stations: where a light sits on its owner, its colour and its
// blink pattern. Ships and stations get theirs from the marker pixels of their pictures (loadProximityLights).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

// Blink patterns, one brightness per step: the coloured lights' 29 steps and the white lights' 27.
extern const std::vector<float> colourBlinkPattern;
extern const std::vector<float> whiteBlinkPattern;

class proximity_light {
public:
    virtual ~proximity_light() = default;

    // A light at distance d and angle a from its owner's centre: "white" blinks the white pattern in white,
    // "red" and "green" the coloured pattern in their colour, any other text the coloured pattern in white.
    static std::shared_ptr<proximity_light> create(float d, float a, const std::string& colour);
    virtual void init(float d, float a, const std::vector<float>& pattern, float speed, int32_t r, int32_t g,
                      int32_t b);
    // Advances the pattern and draws the light of an owner drawn at screen point (x, y) with rotation `angle`:
    // on the pattern's bright steps a flare in the light's colour, larger towards the screen edges. A light
    // switched off or more than 200 pixels off the screen is not drawn, but its pattern runs on.
    virtual void update(float x, float y, float angle);

    float d = 0;  // distance from the owner's centre, in image units
    float a = 0;  // angle around the owner's centre, degrees
    std::vector<float> anim;  // the blink pattern, one brightness per step
    float frame = 0;          // position in the pattern
    float speed = 0;  // pattern steps per frame
    int32_t cr = 0, cg = 0, cb = 0;
    int32_t on = 1;  // 0 hides the light
};

}  // namespace game
