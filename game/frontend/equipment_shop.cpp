// The equipment shop page: the weapons, upgrades and data discs of the docked station with their buy and sell
// buttons, the cargo gauge, the INFO panels, and the basic tractor beam a conversation can put on sale.
#include "game/frontend/equipment_shop.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "game/frontend/computer_rows.h"
#include "game/ui_kit/notifications.h"
#include "game/ui_kit/timed_texts.h"
#include "game/ui_kit/widgets.h"
#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/input_sampling.h"
#include "game/base/graphics_mode.h"
#include "game/base/session.h"
#include "game/base/resources.h"
#include "game/base/text_helpers.h"
#include "game/ships/player_ship.h"
#include "game/ships/upgrades.h"
#include "game/ships/weapons.h"
#include "game/frontend/goods_market.h"
#include "game/ships/station.h"
#include "game/frontend/station_computer.h"
#include "game/universe/star_system.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/text.h"

namespace game {

namespace {

constexpr int32_t kRow = 17;
constexpr int32_t kTopRow = 121, kBottomRow = 495;
constexpr float kDimmed = 0.08f;
constexpr int32_t kNotifyMs = 2500;

// The weapon whose panel was shown last frame: its picture is dropped once its INFO button is let go.
std::shared_ptr<weapon> shownWeapon;

void green() { platform::setColor(120, 255, 120); }

// A button drawn at full alpha when usable, dimmed otherwise; true when a usable one is clicked (the click is
// consumed).
bool actionButton(int32_t x, int32_t y, int32_t w, std::string_view caption, bool usable, int32_t& over) {
    platform::setAlpha(usable ? 1.0f : kDimmed);
    over = qButton(x, y, w, 16, caption, 1, 0, 0, 1);
    platform::setAlpha(1);
    return usable && takeClickOn(over);
}

void highlightRow(int32_t x, int32_t r) {
    platform::setColor(255, 255, 255);
    platform::setAlpha(0.3f);
    platform::drawRect(static_cast<float>(x), static_cast<float>(r), 335, 16);
    platform::setAlpha(1);
}

// The INFO button: held (with the scroll bar not dragged) it names the item whose panel is shown.
bool infoHeld(int32_t x, int32_t r) {
    computerGrey();
    const int32_t over = qButton(x + 475, r, 64, 16, "INFO", 1, 0, 0, 1);
    return over != 0 && platform::mouseDown(1) && shopScrollBar.Drag == 0;
}

// A gun mounting of the ship: its weapon, reload time and reload countdown, and how the messages name it.
struct Mounting {
    std::shared_ptr<weapon> smallShip::*gun;
    int32_t smallShip::*speed;
    int32_t smallShip::*ticker;
    const char* fittedTo;
    const char* removedFrom;
};
constexpr Mounting kFront{&smallShip::currentWeapon, &smallShip::weaponSpeed, &smallShip::weaponticker,
                          "front mounting", "front mounting"};
constexpr Mounting kTurret{&smallShip::turretWeapon, &smallShip::turret_weaponSpeed, &smallShip::turret_weaponticker,
                           "turrent point", "turrent mounting"};

void fitGun(playerControlled& ship, const std::shared_ptr<weapon>& w, const Mounting& m) {
    ship.changeMoney(-w->cost, "WEAPON: " + platform::upper(w->name));
    ship.*m.gun = w;
    ship.*m.speed = w->ticker;
    ship.*m.ticker = ship.*m.speed;
    notifyImage(shipInfoImage, kNotifyMs);
    postInformation("the " + w->name + " is being fitted to the ship's " + m.fittedTo + ".", 1, 0);
}

void removeGun(playerControlled& ship, const std::shared_ptr<weapon>& w, const Mounting& m) {
    ship.changeMoney(w->cost, "WEAPON: " + platform::upper(w->name));
    notifyImage(shipInfoImage, kNotifyMs);
    ship.*m.gun = nullptr;
    ship.*m.speed = 0;
    ship.*m.ticker = 0;
    postInformation("your " + w->name + " is being removed from the ship's " + m.removedFrom + ".", 1, 0);
}

void weaponRow(playerControlled& ship, const std::shared_ptr<weapon>& w, int32_t x, int32_t r) {
    computerGrey();
    computerBox(x, r, 200, w->name, -1);
    computerBox(x + 205, r, 64, formatMoney(w->cost));
    const std::string upperName = platform::upper(w->name);
    bool highlight = false;
    int32_t over = 0;

    if (w->homing != 0) {
        const auto carried = static_cast<int32_t>(std::count(ship.missilesOnBoard.begin(), ship.missilesOnBoard.end(), w));
        // A missile in the launcher shows how many are carried; one not carried is fitted nowhere.
        if (carried > 0) green();
        computerBox(x + 271, r, 64, carried > 0 ? platform::intToText(carried) : "NO");
        computerGrey();
        const bool room = static_cast<int32_t>(ship.missilesOnBoard.size()) < ship.maxMissiles;
        if (actionButton(x + 337, r, 90, "BUY", room, over) && ship.money >= w->cost) {
            ship.changeMoney(-w->cost, "WEAPON: " + upperName);
            notifyImage(missilesImage, kNotifyMs);
            ship.missilesOnBoard.add(w);
            postInformation("the " + w->name + " is being fitted to the ship's launcher.", 1, 0);
        }
        highlight = over != 0;
        if (actionButton(x + 429, r, 44, "SELL", carried > 0, over)) {
            notifyImage(missilesImage, kNotifyMs);
            ship.missilesOnBoard.remove(w);
            ship.changeMoney(w->cost, "WEAPON: " + upperName);
            postInformation("a " + w->name + " is being removed from the ship's launcher.", 1, 0);
        }
        highlight = highlight || over != 0;
    } else {
        const bool front = ship.currentWeapon == w, turret = ship.turretWeapon == w;
        if (front || turret) green();
        computerBox(x + 271, r, 64, front && turret ? "FNT/TRT" : front ? "FRONT" : turret ? "TURRET" : "NO");
        computerGrey();
        const bool affordable = ship.money >= w->cost;
        if (actionButton(x + 337, r, 44, "FRONT", !ship.currentWeapon && affordable, over)) fitGun(ship, w, kFront);
        if (actionButton(x + 383, r, 44, "TURRET", !ship.turretWeapon && ship.turretPoint != 0 && affordable, over))
            fitGun(ship, w, kTurret);
        // A gun in both mountings is sold from the front first.
        if (actionButton(x + 429, r, 44, "SELL", front || turret, over)) removeGun(ship, w, front ? kFront : kTurret);
        highlight = over != 0 && (front || turret);
    }
    if (highlight) highlightRow(x, r);
    if (infoHeld(x, r)) weaponInfo = w;
}

void upgradeRow(playerControlled& ship, const std::shared_ptr<upgrade>& u, int32_t x, int32_t r) {
    const bool owned = ship.hasUpgrade(u->name) != 0;
    if (u->newValue > 0)
        platform::setColor(50, 200, 50);
    else
        computerGrey();
    computerBox(x, r, 200, u->name, -1);
    computerBox(x + 205, r, 64, formatMoney(u->cost));
    if (owned) green();
    computerBox(x + 271, r, 64, platform::intToText(ship.countUpgradesOwned(u->name)));
    computerGrey();

    const bool canBuy = !(owned && u->once != 0);
    platform::setAlpha(canBuy ? 1.0f : kDimmed);
    const int32_t overBuy = qButton(x + 337, r, 44, 16, "BUY", 1, 0, 0, 1);
    platform::setAlpha(owned ? 1.0f : kDimmed);
    const int32_t overSell = qButton(x + 383, r, 44, 16, "SELL", 1, 0, 0, 1);
    platform::setAlpha(1);
    computerBox(x + 429, r, 44, platform::intToText(u->cargoSpaceTaken));
    if (infoHeld(x, r)) {
        upgradeInfo = u;
        if (!u->image) u->loadUpgradeImage();
    }
    if ((canBuy && overBuy != 0) || (owned && overSell != 0)) highlightRow(x, r);

    if (canBuy && tradeButtonActs(overBuy, shopScrollBar, UnderPage::Acts) && ship.money >= u->cost) {
        // The fitting makes its own checks (room, compatibility), charges and posts its refusals.
        givePlayerUpgrade(u->name, 0);
        notifyImage(shipInfoImage, kNotifyMs);
    }
    if (owned && tradeButtonActs(overSell, shopScrollBar, UnderPage::Acts)) {
        removeUpgradeFromPlayer(u->name);
        notifyImage(shipInfoImage, kNotifyMs);
        ship.changeMoney(u->cost, "UPGRADE SOLD: " + platform::upper(u->name));
    }
}

// What a data disc costs in the current system: its technology x 350.7, truncated.
int32_t discPrice(const playerControlled& ship) {
    const auto sys = ship.sys.lock();
    return sys ? static_cast<int32_t>(sys->technology * 350.7f) : 0;
}

void discRow(playerControlled& ship, const std::string& disc, int32_t price, int32_t x, int32_t r) {
    computerGrey();
    const std::string file = platform::stripExtension(platform::stripFolder(disc));
    computerBox(x, r, 405, platform::upper("dtdsc::/" + file + "//"), -1);
    computerBox(x + 406, r, 64, formatMoney(price));
    const bool owned = platform::contains(ship.record.ownedDataDiscs, disc);
    if (owned) green();
    const int32_t over = qButton(x + 472, r, 64, 16, "BUY", 1, 0, 0, 1);
    computerGrey();
    if (!takeClickOn(over)) return;
    if (owned || ship.money < price) return;
    notifyImage(youInfoImage, kNotifyMs);
    ship.record.ownedDataDiscs.push_back(disc);
    ship.changeMoney(-price, "DATA DISC: " + platform::upper(disc));
    postInformation("A new data disc has been added to your catalogue.", 1, 0);
}

void panelFrame() {
    platform::setColor(0, 0, 0);
    platform::drawRect(118, 138, 473, 355);
    platform::setColor(255, 255, 255);
    drawRectOutline(118, 138, 473, 355, 1);
}

void bigText(std::string_view text, float x, float y) {
    platform::setFont(bigFont);
    drawShadowText(text, x, y);
    platform::setFont(smallFont);
}

void costLine(int32_t cost, int32_t money, float y) {
    if (cost > money)
        platform::setColor(255, 0, 0);
    else
        platform::setColor(0, 255, 0);
    platform::drawText("COST: " + formatMoney(cost), 133, y);
    platform::setColor(255, 255, 255);
}

void drawUpgradePanel(const upgrade& u, const playerControlled& ship) {
    panelFrame();
    if (u.image) platform::drawImage(u.image, 193, 201);
    bigText(platform::upper(u.name), 133, 258);
    platform::drawText("PART NUMBER: " + platform::upper(u.partNumber), 133, 283);
    costLine(u.cost, ship.money, 291);
    platform::drawText("CARGO REQUIRED: " + platform::intToText(u.cargoSpaceTaken), 133, 299);
    const int32_t count = ship.countUpgradesOwned(u.name);
    platform::drawText(std::string("CURRENTLY OWNED: ") +
                           (count == 1 ? "YES" : count > 1 ? platform::intToText(count) : "NO"),
                       133, 307);
    drawWrappedText(u.desc, 133, 319, 350, 1);
}

// A rating bar: an empty 120 x 5 button filled to the percentage.
void ratingBar(float y, float percent) {
    qButton(133, static_cast<int32_t>(y), 120, 5, "", 1, static_cast<int32_t>(percent), 0, 1);
}

void drawWeaponPanel(weapon& w, const playerControlled& ship) {
    panelFrame();
    // The picture loads this frame and shows from the next one.
    if (!w.image2)
        w.loadWeaponImage2();
    else
        platform::drawImage(w.image2, 243, 195);
    bigText(platform::upper(w.name), 133, 258);
    costLine(w.cost, ship.money, 283);
    const float highestTicker = weaponStatMaxima[3], lowestTicker = weaponStatMaxima[2];
    if (w.homing == 0) {
        const auto rate = static_cast<int32_t>(highestTicker + lowestTicker + 1 - static_cast<float>(w.ticker));
        platform::drawText("FIRE RATE: " + platform::left(platform::intToText(rate), 5), 133, 295);
        ratingBar(304, 100 / (highestTicker + 1) * static_cast<float>(rate));
    } else {
        platform::drawText("TURN RATE: " + platform::left(platform::floatToText(w.turnSpeed), 5), 133, 295);
        ratingBar(304, weaponStatMaxima[4] > 0 ? 100 / weaponStatMaxima[4] * w.turnSpeed : 0);
    }
    platform::setColor(255, 255, 255);
    platform::drawText("DAMAGE: " + platform::left(platform::floatToText(w.damage), 5), 133, 314);
    ratingBar(323, weaponStatMaxima[1] > 0 ? 100 / weaponStatMaxima[1] * w.damage : 0);
}

// Debug: every upgrade the player's experience allows is released again and put on sale here.
void restoreUpgrades(playerControlled& ship) {
    const auto at = ship.nearestStation.lock();
    if (at) at->upgradesAvailableToBuy.clear();
    for (const auto& u : upgradeList) u->avail = 0;
    for (const auto& u : upgradeList) {
        if (u->everAvailable == 0 || ship.getExperience() <= u->cost / 50) continue;
        u->avail = 1;
        u->newValue = 2;
        if (at && ship.docked != 0) at->upgradesAvailableToBuy.add(u);
    }
}

// A section's column heads, grey and centred.
struct Column {
    int32_t dx, width;
    const char* caption;
};
void headerRow(int32_t x, int32_t r, std::initializer_list<Column> columns) {
    computerGrey();
    for (const Column& c : columns) computerBox(x + c.dx, r, c.width, c.caption);
}

// The rows of one section, 17 apart, from the page's item number `first` on: only revealed items take a row,
// and rows outside the visible band keep their place without being drawn.
template <class List, class DrawRow>
void sectionRows(const List& list, int32_t first, int32_t& y, DrawRow drawRow) {
    int32_t item = first;
    for (const auto& entry : list) {
        if (static_cast<float>(item++) >= shopReveal) return;
        const int32_t r = y + shopScrollOffset;
        if (r >= kTopRow && r <= kBottomRow) drawRow(entry, r);
        y += kRow;
    }
}

// The picture of a weapon panel no longer shown is dropped, so that holding INFO again loads it anew.
void dropClosedWeaponPicture() {
    if (shownWeapon && shownWeapon != weaponInfo) shownWeapon->image2 = nullptr;
    shownWeapon = weaponInfo;
}

}  // namespace

void restartEquipmentShop() {
    shopScrollOffset = 0;
    shopReveal = 0;
    shopScrollBar.Pos = 0;
}

void drawEquipmentShop(station& at, int32_t x0, int32_t y0) {
    if (!yourShip) return;
    playerControlled& ship = *yourShip;
    const int32_t x = x0 + 40;
    int32_t y = y0;
    // The picture of the upgrade whose panel was shown goes every frame: a held INFO loads it again.
    if (upgradeInfo) upgradeInfo->image = nullptr;
    upgradeInfo = nullptr;
    weaponInfo = nullptr;

    headerRow(x, y, {{0, 200, "UPGRADE"}, {205, 64, "COST"}, {271, 64, "OWNED"}, {337, 64, "BUY/SELL"}});
    const auto capacity = static_cast<int32_t>(ship.actualCargoSize);
    const int32_t free = ship.getCargoFree();
    platform::setColor(100, 100, 100);
    drawValueBar(static_cast<float>(x + 403), static_cast<float>(y), 128, 16, 255, 0, 0,
                 ship.actualCargoSize - static_cast<float>(free), ship.actualCargoSize);
    platform::setColor(255, 255, 255);
    drawButton(static_cast<float>(x + 405), static_cast<float>(y + 17),
               platform::intToText(capacity - free) + " / " + platform::intToText(capacity) + " (" +
                   platform::intToText(free) + ")",
               128, -1, -1, "");
    computerGrey();

    y += 20;
    const auto weapons = static_cast<int32_t>(at.weaponsAvailable.size());
    const auto upgrades = static_cast<int32_t>(at.upgradesAvailableToBuy.size());
    const auto discs = static_cast<int32_t>(at.dataDiscAvailable.size());
    const int32_t items = weapons + upgrades + discs;
    shopScrollBar.autoRange((items + 7) * kRow, kRow, kRow);
    shopScrollOffset = -shopScrollBar.Pos;
    shopScrollBar.beginViewP();
    computerGrey();
    const auto shown = [](int32_t r) { return r >= kTopRow && r <= kBottomRow; };

    int32_t r = y + shopScrollOffset;
    if (shown(r)) computerBox(x, r, 538, "WEAPONS", -1);
    y += kRow;
    r = y + shopScrollOffset;
    if (shown(r)) {
        headerRow(x, r, {{0, 200, "WEAPON"}, {205, 64, "COST"}, {271, 64, "FITTED"}, {337, 90, "BUY"}, {429, 44, "SELL"}});
        if (debugMode != 0 && platform::keyDown(platform::key::kLeftShift)) {
            platform::setColor(255, 0, 0);
            if (takeClickOn(qButton(x + 475, r, 64, 16, "RESTORE", 1, 0, 0, 1))) {
                restoreUpgrades(ship);
                shopScrollBar.endViewP();
                return;
            }
            computerGrey();
        }
    }
    y += kRow;
    if (shopReveal < static_cast<float>(items)) shopReveal += 0.98f;

    sectionRows(at.weaponsAvailable, 0, y, [&](const auto& w, int32_t row) { weaponRow(ship, w, x, row); });

    y += kRow;
    r = y + shopScrollOffset;
    computerGrey();
    if (upgrades == 0) {
        if (shown(r)) computerBox(x, r, 538, "THERE ARE CURRENTLY NO UPGRADES AVAILABLE", -1);
        y += 8;
    } else {
        if (shown(r)) computerBox(x, r, 538, "UPGRADES", -1);
        y += kRow;
        r = y + shopScrollOffset;
        if (shown(r))
            headerRow(x, r, {{0, 200, "UPGRADE"}, {205, 64, "COST"}, {271, 64, "FITTED"}, {337, 44, "BUY"},
                             {383, 44, "SELL"}, {429, 44, "CARGO"}});
        y += kRow;
    }
    sectionRows(at.upgradesAvailableToBuy, weapons, y, [&](const auto& u, int32_t row) { upgradeRow(ship, u, x, row); });

    y += kRow;
    r = y + shopScrollOffset;
    computerGrey();
    if (shown(r)) computerBox(x, r, 538, "DATA DISCS", -1);
    y += kRow;
    r = y + shopScrollOffset;
    if (shown(r)) headerRow(x, r, {{0, 404, "FILENAME"}, {406, 64, "COST"}, {472, 64, "BUY"}});
    y += kRow;
    const int32_t price = discPrice(ship);
    sectionRows(at.dataDiscAvailable, weapons + upgrades, y,
                [&](const std::string& disc, int32_t row) { discRow(ship, disc, price, x, row); });

    dropClosedWeaponPicture();
    if (upgradeInfo) drawUpgradePanel(*upgradeInfo, ship);
    if (weaponInfo) drawWeaponPanel(*weaponInfo, ship);
    platform::setColor(255, 255, 255);
    shopScrollBar.endViewP();
    shopScrollBar.Render();
}

}  // namespace game
