// The cockpit warning lamps: creating them, their switches and drawing the lit ones each frame.
#include "game/frontend/warning_lamps.h"

#include <algorithm>

#include "game/frontend/developer_console.h"
#include "game/ui_kit/widgets.h"
#include "game/base/draw_helpers.h"
#include "game/base/resources.h"
#include "game/ships/player_ship.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/maths.h"

namespace game {

std::shared_ptr<warningLight> starProximityLamp, cabinTemperatureLamp, autoflyLamp, splitScrambledLamp,
    nebulaProximityLamp, fuelScoopLamp;

namespace {

// The split-scrambled lamp fades in over this many milliseconds from the moment of scrambling.
constexpr float kScrambleFadeMillisecs = 6000;

void switchLamp(const std::shared_ptr<warningLight>& lamp, int32_t on) {
    if (lamp) lamp->enable(on != 0 ? -1 : 0);
}

}  // namespace

std::shared_ptr<warningLight> warningLight::Create(const std::string& name, int32_t x, int32_t y, int32_t r,
                                                   int32_t g, int32_t b, const platform::ImagePtr& image) {
    auto lamp = std::make_shared<warningLight>();
    lamp->name = name;
    lamp->x = x, lamp->y = y;
    lamp->r = r, lamp->g = g, lamp->b = b;
    lamp->image = image;
    return lamp;
}

void warningLight::update() {
    if (developerConsoleOpen() || onFor == 0) return;
    onFor -= 1;
    platform::setColor(r, g, b);
    float alpha = 1;
    if (this == splitScrambledLamp.get() && yourShip)
        alpha = std::clamp(
            static_cast<float>(platform::wrapSub(platform::millisecs(), yourShip->warp_Scramble)) / kScrambleFadeMillisecs, 0.0f, 1.0f);
    platform::setAlpha(alpha);
    // The image button sets its own alpha for frame and icon; the fade scales them.
    if (drawImageButton(image, x, y, 0, "", alpha) == 1) {
        platform::setColor(255, 255, 255);
        platform::setAlpha(1);
        drawButton(static_cast<float>(x), static_cast<float>(y + 40), name, -1, -1, -1, "");
    }
    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
}

void setupWarningLights() {
    // warningLampImages holds sun, heat, scramble, autofly, nebula, scoop.
    const auto& images = warningLampImages;
    starProximityLamp = warningLight::Create("STAR PROXIMITY ALERT", 90, 20, 255, 0, 0, images[0]);
    cabinTemperatureLamp = warningLight::Create("CABIN TEMPERATURE ALERT", 115, 20, 255, 170, 49, images[1]);
    autoflyLamp = warningLight::Create("AUTOFLY ENABLED", 140, 20, 255, 170, 49, images[3]);
    splitScrambledLamp = warningLight::Create("SPLIT SCRAMBLED", 165, 20, 255, 255, 255, images[2]);
    nebulaProximityLamp = warningLight::Create("NEBULA PROXIMITY", 190, 20, 181, 119, 93, images[4]);
    fuelScoopLamp = warningLight::Create("FUEL SCOOP", 215, 20, 25, 255, 25, images[5]);
}

void updateWarningLights() {
    for (const auto* lamp : {&starProximityLamp, &cabinTemperatureLamp, &autoflyLamp, &splitScrambledLamp,
                             &nebulaProximityLamp, &fuelScoopLamp})
        if (*lamp) (*lamp)->update();
}

void enableStarProximityLight(int32_t on) { switchLamp(starProximityLamp, on); }
void enableCabinTemperatureLight(int32_t on) { switchLamp(cabinTemperatureLamp, on); }
void enableAutoflyLight(int32_t on) { switchLamp(autoflyLamp, on); }
void enableSplitScrambledLight(int32_t on) { switchLamp(splitScrambledLamp, on); }
void enableNebulaProximityLight(int32_t on) { switchLamp(nebulaProximityLamp, on); }
void enableFuelScoopLight(int32_t on) { switchLamp(fuelScoopLamp, on); }

}  // namespace game
