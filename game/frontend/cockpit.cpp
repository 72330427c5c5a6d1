// The in-flight HUD's frame: its steps in order.
#include "game/frontend/cockpit.h"

#include "game/frontend/developer_console.h"
#include "game/frontend/hud.h"
#include "game/ui_kit/notifications.h"
#include "game/base/draw_helpers.h"
#include "game/base/geometry.h"
#include "game/ships/player_ship.h"
#include "platform/graphics.h"

namespace game {

namespace {

void drawLayers() {
    resetDrawing();
    if (mainHud) {
        mainHud->show();
        drawHudLayer(*mainHud);
    }
    if (secondaryHud) drawHudLayer(*secondaryHud);
}

}  // namespace

void drawHud() {
    if (developerConsoleOpen()) return;
    notification::updateAllNotifications();
    resetDrawing();
    // Before the first game there is no ship to show anything of: the markers alone.
    if (!yourShip) {
        drawLayers();
        return;
    }

    const bool buttonsShown = yourShip->hasUpgrade("expert hud mode") == 0 || hudButtonsShown != 0;
    if (buttonsShown) drawHudButtons();
    else if (!handleExpertKeys()) return;

    targetPanelSlide = easeValue(targetPanelSlide, targetPanelSlideTarget, 6, -1);
    if (yourShip->target && !drawTargetPanel()) return;

    drawLayers();
    StatusRowPens pens;
    if (buttonsShown) pens = drawStatusRow();
    drawExpertToggle(pens.toggleX);
    if (buttonsShown) drawCargoGauge(pens.x);
    drawStatusBoxes();
}

}  // namespace game
