// The cockpit warning lamps: creating them and their switches.
#include "game/ui_kit/lamp_switches.h"

#include "game/base/resources.h"

namespace game {

// Holds the six cockpit warning lamps as shared pointers and lets game code light them or put them
// out. Creation fills the pointers, and each switch function passes its own lamp to one helper,
// which writes the lamp's frame counter. A switch called before setup finds a null pointer and
// does nothing.
std::shared_ptr<warningLight> starProximityLamp, cabinTemperatureLamp, autoflyLamp, splitScrambledLamp,
    nebulaProximityLamp, fuelScoopLamp;

namespace {

// Any non-zero value becomes -1, which means lit until switched off. Passing a 1 straight through
// would ask for a single frame instead.
void switchLamp(const std::shared_ptr<warningLight>& lamp, int32_t on) {
    if (lamp) lamp->enable(on != 0 ? -1 : 0);
}

}  // namespace

// The new lamp keeps the default onFor of 0, so it starts dark.
std::shared_ptr<warningLight> warningLight::Create(const std::string& name, int32_t x, int32_t y, int32_t r,
                                                   int32_t g, int32_t b, const platform::ImagePtr& image) {
    auto lamp = std::make_shared<warningLight>();
    lamp->name = name;
    lamp->x = x, lamp->y = y;
    lamp->r = r, lamp->g = g, lamp->b = b;
    lamp->image = image;
    return lamp;
}

void setupWarningLights() {
    // warningLampImages holds sun, heat, scramble, autofly, nebula, scoop.
    const auto& images = warningLampImages;
    starProximityLamp = warningLight::Create("STAR PROXIMITY ALERT", 90, 20, 255, 0, 0, images[0]);
    cabinTemperatureLamp = warningLight::Create("CABIN TEMPERATURE ALERT", 115, 20, 255, 170, 49, images[1]);
    // The images are not in row order: autofly takes index 3 and the scrambled lamp after it takes
    // index 2.
    autoflyLamp = warningLight::Create("AUTOFLY ENABLED", 140, 20, 255, 170, 49, images[3]);
    splitScrambledLamp = warningLight::Create("SPLIT SCRAMBLED", 165, 20, 255, 255, 255, images[2]);
    nebulaProximityLamp = warningLight::Create("NEBULA PROXIMITY", 190, 20, 181, 119, 93, images[4]);
    fuelScoopLamp = warningLight::Create("FUEL SCOOP", 215, 20, 25, 255, 25, images[5]);
}

void enableStarProximityLight(int32_t on) { switchLamp(starProximityLamp, on); }
void enableCabinTemperatureLight(int32_t on) { switchLamp(cabinTemperatureLamp, on); }
void enableAutoflyLight(int32_t on) { switchLamp(autoflyLamp, on); }
void enableSplitScrambledLight(int32_t on) { switchLamp(splitScrambledLamp, on); }
void enableNebulaProximityLight(int32_t on) { switchLamp(nebulaProximityLamp, on); }
void enableFuelScoopLight(int32_t on) { switchLamp(fuelScoopLamp, on); }

}  // namespace game
