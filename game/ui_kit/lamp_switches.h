// The cockpit warning lamps as the game switches them: six lamps in a row at the top left of the flight screen,
// each lit for some frames, until switched off, or off. Game logic switches them every frame; the second loader
// creates them; the front end draws the lit ones (frontend/warning_lamps.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/image.h"

namespace game {

class warningLight {
public:
    // A lamp at (x, y) in the colour (r, g, b), off.
    static std::shared_ptr<warningLight> Create(const std::string& name, int32_t x, int32_t y, int32_t r, int32_t g,
                                                int32_t b, const platform::ImagePtr& image);
    // Frames to stay lit: positive for that many frames, negative until switched off, 0 off.
    void enable(int32_t frames) { onFor = frames; }

    int32_t onFor = 0;
    std::string name;
    int32_t x = 0, y = 0;
    int32_t r = 255, g = 255, b = 255;
    platform::ImagePtr image;
};

// The six lamps, in their order along the row; null until setupWarningLights.
extern std::shared_ptr<warningLight> starProximityLamp, cabinTemperatureLamp, autoflyLamp, splitScrambledLamp,
    nebulaProximityLamp, fuelScoopLamp;

// Creates the six lamps (replacing earlier ones), all off.
void setupWarningLights();

// The switches the ships' and nebulae's code call: non-zero lights the lamp until switched off, 0 puts it out.
void enableStarProximityLight(int32_t on);
void enableCabinTemperatureLight(int32_t on);
void enableAutoflyLight(int32_t on);
void enableSplitScrambledLight(int32_t on);
void enableNebulaProximityLight(int32_t on);
void enableFuelScoopLight(int32_t on);

}  // namespace game
