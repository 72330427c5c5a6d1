// The upgrades page: the upgrades fitted to the player's ship, one row per name, rolled out about a row a frame
// when the page opens, each with an INFO button that switches to the upgrade's details (picture, name, cargo
// space, department and description).
#include <string>

#include "game/frontend/info_pages.h"
#include "game/frontend/pages.h"
#include "game/ui_kit/widgets.h"
#include "game/base/draw_text.h"
#include "game/base/input_sampling.h"
#include "game/base/resources.h"
#include "game/ships/player_ship.h"
#include "game/ships/upgrades.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/text.h"

namespace game {

namespace {

// Names longer than this are cut to kCutLength characters and "...".
constexpr size_t kLongestName = 33, kCutLength = 30;

// The distinct fitted names, in the order they were first fitted.
platform::TextList distinctUpgrades(const platform::TextList& fitted) {
    platform::TextList names;
    for (const std::string& name : fitted)
        if (!platform::contains(names, name)) names.push_back(name);
    return names;
}

void drawList(const playerControlled& ship, int32_t top) {
    const int32_t panelHeight = mediumPanelImage ? mediumPanelImage->height() : 0;
    platform::setViewport(5, top + 30, 283, 330);
    platform::setColor(255, 255, 255);
    const platform::TextList names = distinctUpgrades(ship.upgrades);
    if (upgradeRowsShown < static_cast<float>(names.size()) - 1) upgradeRowsShown += 0.98f;

    int32_t y = top + 30;
    for (size_t i = 0; i < names.size() && static_cast<float>(i) <= upgradeRowsShown; ++i, y += 8) {
        const std::string& name = names[i];
        const auto fy = static_cast<float>(y);
        if (mouseInRect(5, fy, 332, 8) != 0) {
            platform::setAlpha(0.2f);
            platform::drawRect(5, fy, 284, 8);
            platform::setAlpha(1);
        }
        platform::drawText(name.size() <= kLongestName ? name : name.substr(0, kCutLength) + "...", 5, fy + 2);
        const auto definition = findUpgradeDefinition(name);
        if (!definition || definition->once == 0)
            platform::drawText(" x " + platform::intToText(ship.countUpgradesOwned(name)),
                               static_cast<float>(5 + platform::textWidth(name) + 4), fy + 2);
        platform::setColor(120, 120, 120);
        if (pageButton(241, y, 46, 8, "INFO")) selectedUpgrade = definition;
        platform::setColor(255, 255, 255);
    }

    platform::drawText("CARGO TAKEN UP BY UPGRADES: " + platform::intToText(ship.cargo[32]), 5,
                       static_cast<float>(platform::graphicsHeight() / 2 + panelHeight / 2 - 20));
    platform::setViewport(0, 0, platform::graphicsWidth(), platform::graphicsHeight());
}

void drawDetails(upgrade& shown, int32_t top) {
    if (!shown.image) {
        // The picture is loaded now and shown from the next frame.
        shown.loadUpgradeImage();
    } else {
        platform::setColor(255, 255, 255);
        platform::setAlpha(1);
        platform::setScale(1, 1);
        platform::drawImage(shown.image, 50, static_cast<float>(top + 65));
    }
    platform::setColor(255, 255, 255);
    drawShadowText(platform::upper(shown.name), 10, static_cast<float>(top + 113));
    platform::drawText("CARGO USED: " + platform::intToText(shown.cargoSpaceTaken) + " T", 10,
                       static_cast<float>(top + 131));
    platform::drawText("DEPARTMENT: " + platform::upper(shown.department), 10, static_cast<float>(top + 139));
    drawWrappedText(shown.desc, 10, top + 151, 250, 1);
}

}  // namespace

void drawUpgradesScreen() {
    if (activeScreen != kUpgradesPage || !yourShip) return;
    const int32_t top = drawMediumPanel();
    if (subPageCloseClicked(top)) {
        if (!selectedUpgrade) {
            activeScreen = kShipInfoPage;
            restartReportReveal();
            return;
        }
        selectedUpgrade = nullptr;
    }
    if (selectedUpgrade)
        drawDetails(*selectedUpgrade, top);
    else
        drawList(*yourShip, top);
}

}  // namespace game
