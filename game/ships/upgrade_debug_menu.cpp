// The debug overlay of the upgrade definitions: every definition as a button, fitted ones green and the others
// red; a click takes a fitted upgrade off, or fits another free whatever room the hold has.
#include "game/ui_kit/widgets.h"
#include "game/base/diagnostics.h"
#include "game/base/input_sampling.h"
#include "game/base/geometry.h"
#include "game/ships/player_ship.h"
#include "game/ships/upgrades.h"
#include "platform/graphics.h"
#include "platform/maths.h"

namespace game {

namespace {

constexpr float kHiddenX = -300;
constexpr int32_t kButtonWidth = 260, kButtonHeight = 16;
constexpr int32_t kTop = 120, kRowStep = 17, kColumnStep = 272, kBottomMargin = 80;

float panelX = kHiddenX;

}  // namespace

void drawUpgradeDebugMenu() {
    if (upgradeDebugMenuOn == 0) {
        panelX = easeValue(panelX, kHiddenX, 5, -1);
        return;
    }
    panelX = easeValue(panelX, 0, 12, -1);
    int32_t x = platform::toInt(panelX), y = kTop;
    for (const auto& definition : upgradeList.snapshot()) {
        const bool fitted = yourShip && yourShip->hasUpgrade(definition->name) != 0;
        if (fitted) platform::setColor(0, 255, 0);
        else platform::setColor(255, 0, 0);
        if (takeClickOn(qButton(x, y, kButtonWidth, kButtonHeight, definition->name, 1, 0, -1, 1))) {
            if (fitted) {
                removeUpgradeFromPlayer(definition->name);
                debugLog("upgrade debug remove - " + definition->name);
            } else {
                definition->givePlayer(1, 1);
            }
        }
        y += kRowStep;
        if (y > platform::graphicsHeight() - kBottomMargin) {
            y = kTop;
            x += kColumnStep;
        }
    }
    platform::setColor(255, 255, 255);
}

}  // namespace game
