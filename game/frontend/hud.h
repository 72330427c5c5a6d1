// The in-flight HUD and the cockpit warning lamps. Not built yet: nothing is drawn; the two HUD layers keep
// the alpha and colour the start-up loader gives them.
#pragma once

#include <cstdint>
#include <memory>

namespace game {

class hud {
public:
    void setHudAlpha(float alpha) { a = alpha; }
    void setHudColour(int32_t red, int32_t green, int32_t blue) { r = red, g = green, b = blue; }

    float a = 1;
    int32_t r = 255, g = 255, b = 255;
};

// The two HUD layers, created by the start-up loader.
inline std::shared_ptr<hud> mainHud, secondaryHud;

inline void drawHud() {}
inline void updateWarningLights() {}
// The cockpit lamps; start-up creates none yet.
inline void setupWarningLights() {}

}  // namespace game
