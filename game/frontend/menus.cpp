// What the title and options menus share: the turning planet backdrop, the fade-in and the new captain.
#include "game/frontend/menus.h"

#include <algorithm>
#include <array>
#include <memory>

#include "game/ui_kit/widgets.h"
#include "game/base/draw_helpers.h"
#include "game/base/input_sampling.h"
#include "game/base/session.h"
#include "game/base/resources.h"
#include "game/base/screen_shake.h"
#include "game/base/camera.h"
#include "game/ships/person.h"
#include "game/ships/player_ship.h"
#include "game/universe/universe.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/random.h"

namespace game {

namespace {

// Gives the title and options menus a common moving background and sets up the player character
// for a new game. A MenuBackdrop picks its planet, angles and ring once when built; after that
// turn advances the angles and the drawing methods only read them. drawMenuBackground ties these
// together for one frame: input first, then the universe, the planet and the fade, so that buttons
// drawn by the caller come out on top. Drawing works on global state, so scale and alpha are put
// back to 1 before the drawing methods return.
constexpr std::array<int32_t, 7> kMenuPlanets = {1, 2, 6, 7, 9, 10, 14};
constexpr float kPlanetScale = 3.4f;

}  // namespace

MenuBackdrop::MenuBackdrop() {
    title = loadCentredImage("data/images/hud/title.png");
    planetAngle = static_cast<float>(platform::Rnd(0, 360));
    // Both bounds count, so 0 to 6 covers the seven entries; the upper bound has to change with
    // the table. Without a universe the planet picture stays empty.
    const int32_t k = kMenuPlanets[static_cast<size_t>(platform::Rand(0, 6))];
    if (universe) planet = universe->planetImages[static_cast<size_t>(k)];
    ringAngle = static_cast<float>(platform::Rnd(0, 360));
    ringShown = platform::Rand(1, 7) == 1;
}

void MenuBackdrop::turn(bool arrowsTurnRing) {
    planetAngle -= 0.0026f;
    ringAngle += ringSpeed;
    if (arrowsTurnRing) {
        if (platform::keyDown(platform::key::kRight)) ringSpeed += 0.009f;
        if (platform::keyDown(platform::key::kLeft)) ringSpeed -= 0.009f;
    }
    // The limits apply after the key changes, so the ring neither stops nor turns backwards.
    // Holding Right takes about 575 frames from 0.026 to 5.2 at 0.009 a frame.
    ringSpeed = std::clamp(ringSpeed, kSlowestRing, kFastestRing);
}

void MenuBackdrop::drawPlanet() const {
    const float x = -120, y = static_cast<float>(platform::graphicsHeight() - 40);
    platform::setColor(255, 255, 255);
    platform::setBlend(platform::kAlphaBlend);
    platform::setAlpha(1);
    platform::setScale(kPlanetScale, kPlanetScale);
    platform::setRotation(planetAngle);
    platform::drawImage(planet, x, y);
    platform::setBlend(platform::kLightBlend);
    platform::setAlpha(0.03f);
    platform::drawImage(planet, x, y);  // glow
    platform::setBlend(platform::kAlphaBlend);
    platform::setRotation(0);
    platform::setScale(1, 1);
    platform::setAlpha(0.08f);
    platform::setBlend(platform::kLightBlend);
    platform::setRotation(-planetAngle);
    // The clouds follow the camera zoom while the planet does not: 3 * 3.4 * 0.97 gives 9.894 at
    // zoom 1.
    const auto cloudScale = static_cast<float>(3 * kPlanetScale * 0.97 * zoom);
    platform::setScale(cloudScale, cloudScale);
    if (universe) platform::drawImage(universe->cloudImage, x, y);
    platform::setBlend(platform::kAlphaBlend);
    if (ringShown) {
        platform::setRotation(ringAngle);
        platform::setAlpha(0.38f);
        platform::setScale(kPlanetScale * kPlanetScale, kPlanetScale * kPlanetScale);
        platform::drawImage(ringImage, x, y);
    }
    platform::setRotation(0);
    platform::setScale(1, 1);
    platform::setAlpha(1);
}

void MenuBackdrop::drawTitle(bool shadow) const {
    const float cx = static_cast<float>(platform::graphicsWidth() / 2);
    const float cy = static_cast<float>(platform::graphicsHeight() / 2);
    platform::setScale(1.4f, 1.4f);
    // The shadow goes first so that the title covers it; it lies 4 pixels to the right and 4
    // lower.
    if (shadow) {
        platform::setColor(0, 0, 0);
        platform::setAlpha(0.1f);
        platform::drawImage(title, cx + 4, cy - 30);
    }
    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
    platform::drawImage(title, cx, cy - 34);
    platform::setScale(1, 1);
}

void drawMenuBackground(MenuBackdrop& backdrop, bool arrowsTurnRing) {
    updateFrameInput();
    updateScreenShake(0);
    sampleClicks();
    if (universe) {
        universe->update(playerView());
        universe->Draw(playerView());
    }
    backdrop.turn(arrowsTurnRing);
    backdrop.drawPlanet();
    drawPendingTooltip();
    drawScreenFrame();
    // Starting from 1 the fade lasts twelve frames: eleven steps of 0.087 leave 0.043, which is
    // still above the limit.
    if (screenFadeAlpha > 0.001f) {
        screenFadeAlpha -= 0.087f;
        drawBlackOverScreen(screenFadeAlpha);
        platform::setColor(255, 255, 255);
        platform::setAlpha(1);
    }
}

void prepareNewCaptain() {
    captainName = "JOHN TAMBER";
    you = std::make_shared<man>();
    you->setupYou();
    you->name = captainName;
    you->generate("none", 0, -1, 0);
    // Whatever generate drew, the captain starts the same.
    you->money = 250;
    you->age = 26;
    you->gender = 0;
    you->job = "captain";
}

}  // namespace game
