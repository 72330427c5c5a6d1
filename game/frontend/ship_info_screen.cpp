// The ship information page: the player's ship report (identity, mass, fuel, engine figures, sizes, weapons)
// with a critical systems report whose department rows show "TESTING..." for a random moment each, as if every
// system were being tested, and the buttons to the missions, cargo and upgrades pages and to refuel.
#include <cmath>
#include <string>
#include <string_view>

#include "game/base/hud_sounds.h"
#include "game/frontend/info_pages.h"
#include "game/frontend/pages.h"
#include "game/ui_kit/widgets.h"
#include "game/base/draw_helpers.h"
#include "game/base/input_sampling.h"
#include "game/ships/player_ship.h"
#include "game/ships/upgrades.h"
#include "game/ships/weapons.h"
#include "game/base/goods_table.h"
#include "game/stations/missions.h"
#include "game/stations/story_director.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

// The departments of the critical systems report, in the order of reportReveal's rows.
struct ReportRow {
    const char* label;
    const char* department;
};
constexpr ReportRow kReportRows[] = {
    {"ENGINES: ", "engines"}, {"THRUSTERS: ", "thrusters"}, {"WEAPONS: ", "weapons"}, {"SPLIT: ", "warp"}};

// The value of the story stage at which the engines' damage cannot be read.
constexpr int32_t kEnginesUnreadableStage = 2;

// The float's text cut to `length` characters.
std::string cutFloat(float value, int32_t length) { return platform::left(platform::floatToText(value), length); }

std::string numberText(int64_t value) { return platform::intToText(value); }

void infoRow(int32_t y, const std::string& label, const std::string& value) {
    platform::drawText(label, 10, static_cast<float>(y));
    platform::drawText(value, 130, static_cast<float>(y));
}

std::string weaponName(const std::shared_ptr<weapon>& fitted) {
    return fitted ? platform::upper(fitted->name) : "NONE FITTED";
}

// A hot-key button that opens `page`, or, while it is not usable, the same caption dimmed and inert.
void pageHotkey(bool usable, int32_t x, int32_t y, std::string_view caption, std::string_view letter,
                int32_t key, int32_t page) {
    if (!usable) {
        platform::setAlpha(0.3f);
        qButton(x, y, 64, 16, caption, 1, 0, 0, 0);
        platform::setAlpha(1);
        return;
    }
    if (hotkeyButton(x, y, 64, 16, caption, letter, key) == 0) return;
    activeScreen = page;
    takeClick();
}

// The buttons along the top: MISSIONS, CARGO (each dimmed and inert without missions or a hold) and UPGRADES.
void drawInfoPageButtons(int32_t top) {
    const int32_t y = top + 7;
    pageHotkey(!playerMissions.empty(), 5, y, "MISSIONS", "i", 'I', kMissionsPage);
    pageHotkey(yourShip->cargoSize != 0, 71, y, "CARGO", "c", 'C', kCargoPage);
    if (hotkeyButton(137, y, 64, 16, "UPGRADES", "u", 'U') != 0) {
        activeScreen = kUpgradesPage;
        upgradeRowsShown = 0;
        takeClick();
        selectedUpgrade = nullptr;
    }
}

// The figures of the ship from y0 down; returns the y of the row after the weapons.
int32_t drawFigures(playerControlled& ship, int32_t y0) {
    infoRow(y0, "GALACTIC ID:", ship.name);
    infoRow(y0 + 16, "CLASSIFICATION:", platform::upper(ship.shipLoaderName));
    infoRow(y0 + 24, "MASS:", numberText(platform::toInt(ship.actualCargoSize * 23.222341f)) + " T");
    if (ship.fuel > static_cast<float>(ship.fuelcells)) ship.fuel = static_cast<float>(ship.fuelcells);
    infoRow(y0 + 32, "FUEL AVAILABLE:", cutFloat(ship.fuel, 4) + " / " + numberText(ship.fuelcells));

    const int32_t fuelOnBoard = ship.cargo[static_cast<size_t>(getGoodIndex("hydrogen fuel"))];
    if (fuelOnBoard == 0) platform::setColor(255, 0, 0);
    infoRow(y0 + 40, "FUEL ON BOARD:", numberText(fuelOnBoard) + " T");
    platform::setColor(255, 255, 255);

    infoRow(y0 + 52, "ENGINE POWER:", cutFloat(ship.enginePower * 25, 4) + " U/PC");
    std::string turn = cutFloat(ship.turnSpeed * 25, 4) + " D/PC";
    if (const auto thruster = getFittedUpgradeOfDepartment("thruster"))
        turn += " [ + " + cutFloat((thruster->value - 1) * 100, 4) + "% ]";
    infoRow(y0 + 60, "TURN SPEED:", turn);
    infoRow(y0 + 68, "SPLIT RATIO:", cutFloat(ship.warpSpeed, 5) + " U/PC");
    infoRow(y0 + 76, "CARGO SIZE:", numberText(platform::toInt(ship.actualCargoSize)) + " T");
    infoRow(y0 + 88, "PASSENGER CABINS:",
        numberText(static_cast<int64_t>(ship.crew_passengers.size())) + "/" + numberText(ship.passenger_quarters));
    infoRow(y0 + 104, "MISSILE RACKS:", numberText(ship.maxMissiles));
    infoRow(y0 + 112, "MISSILES ON BOARD:", numberText(static_cast<int64_t>(ship.missilesOnBoard.size())));

    platform::drawText("CURRENT WEAPON: " + weaponName(ship.currentWeapon), 10, static_cast<float>(y0 + 120));
    if (ship.turretPoint != 0) {
        platform::drawText("TURRET MOUNT: " + weaponName(ship.turretWeapon), 10, static_cast<float>(y0 + 128));
        return y0 + 136;
    }
    platform::drawText("TURRET POINT: N/A", 10, static_cast<float>(y0 + 128));
    return y0 + 128;
}

// The critical systems report from y: each department row shows "TESTING..." until its delay has passed.
void drawSystemsReport(const playerControlled& ship, int32_t y) {
    y += 16;
    platform::drawText("CRITICAL SYSTEMS REPORT:", 10, static_cast<float>(y));
    y += 16;
    const int32_t elapsed = platform::wrapSub(platform::millisecs(), reportReveal[0][0]);
    for (size_t k = 0; k < std::size(kReportRows); ++k, y += 8) {
        const auto fy = static_cast<float>(y);
        platform::drawText(kReportRows[k].label, 10, fy);
        if (elapsed <= reportReveal[k][1]) {
            platform::drawText("TESTING...", 145, fy);
            continue;
        }
        const int32_t condition = ship.getDamage(kReportRows[k].department);
        drawRoundedBoxTinted(132, fy, 6, 6, static_cast<float>(condition));
        const bool unreadable = k == 0 && storyVars[kStoryStage] == kEnginesUnreadableStage;
        platform::drawText(unreadable ? "UNKNOWN DAMAGE" : numberText(condition) + "%", 145, fy);
    }
    const auto fy = static_cast<float>(y);
    platform::drawText("SHIELD/HULL: ", 10, fy);
    drawRoundedBoxTinted(132, fy, 6, 6, static_cast<float>(platform::toInt(ship.shield)));
    drawRoundedBoxTinted(140, fy, 6, 6, static_cast<float>(platform::toInt(ship.hull)));
    platform::drawText(numberText(platform::toInt(std::ceil(ship.shield))) + "% / " +
                           numberText(platform::toInt(std::ceil(ship.hull))) + "%",
                       155, fy);
}

}  // namespace

void restartReportReveal() {
    reportReveal[0][0] = platform::millisecs();
    for (auto& stage : reportReveal) stage[1] = platform::Rand(200, 3000);
}

void drawShipInfoScreen() {
    if (activeScreen != kShipInfoPage || !yourShip) return;
    playerControlled& ship = *yourShip;
    const int32_t top = drawMediumPanel();
    platform::setColor(120, 120, 120);
    if (pageButton(269, top + 7, 17, 17, "X")) activeScreen = kNoPage;
    drawInfoPageButtons(top);

    platform::setColor(255, 255, 255);
    const int32_t imageHeight = ship.image ? ship.image->height() : 0;
    platform::setRotation(90);
    platform::drawImage(ship.image, static_cast<float>(imageHeight + 17), static_cast<float>(top + 65), 2);
    platform::setRotation(0);

    const int32_t afterWeapons = drawFigures(ship, top + 65 + imageHeight / 2 - 10);
    drawSystemsReport(ship, afterWeapons);

    platform::setAlpha(1);
    platform::setColor(120, 120, 120);
    if (pageButton(5, platform::graphicsHeight() / 2 + 148, 64, 16, "REFUEL")) {
        ship.refuel(1);
        playHudSound(-1);
    }
}

}  // namespace game
