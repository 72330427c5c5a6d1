// The shipyard page: the grid of ships for sale, the detail view, the purchase with its refusals, the purchase
// itself and the dealer's comments.
#include "game/frontend/shipyard.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "game/ui_kit/dialogs.h"
#include "game/frontend/pages.h"
#include "game/ui_kit/timed_texts.h"
#include "game/ui_kit/widgets.h"
#include "game/base/diagnostics.h"
#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/graphics_mode.h"
#include "game/base/settings.h"
#include "game/base/sound_helpers.h"
#include "game/base/text_helpers.h"
#include "game/ships/player_ship.h"
#include "game/ships/ship_kinds.h"
#include "game/base/goods_table.h"
#include "game/stations/missions.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/frontend/station_computer.h"
#include "game/stations/story_director.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/text.h"

namespace game {

namespace {

// While the story stage has this value, purchase turns the player away from either view, because
// every sale includes handing over the current ship and the dealer will not take it.
constexpr int32_t kStolenShipStage = 2;

// The current ship counts at its full cost. With 3000 in money, a ship worth 10000 and a kind
// costing 12500, the sum is 13000, so the kind is affordable and the buyer pays 2500. An exact
// match is enough. yourShip must not be null, which drawShipyard checks before either view runs.
bool affordable(const loadedShip& kind) { return yourShip->money + yourShip->cost >= kind.cost; }

void shadowText(std::string_view text, int32_t x, int32_t y) {
    drawShadowText(text, static_cast<float>(x), static_cast<float>(y));
}

// The two views word their refusal and question differently.
struct PurchaseTexts {
    // Apart from the wording, this flag decides two steps in purchase: whether active missions
    // refuse the sale, and whether the selection is cleared once the question has been answered.
    bool fromGrid;
    const char* passengers;
    const char* question;
};
constexpr PurchaseTexts kGridTexts{
    true,
    "You cannot buy this ship because you cannot fit all the passengers you currently have aboard onto the new "
    "ship. Either cancel or complete their journeys.",
    "Do you want to buy this ship? [br] [br] The following items will be lost and should be sold before you "
    "purchase: [br] [br] Your Upgrades/Weapons [br] Your Cargo [br] [br] Do you wish to buy, go to the upgrade "
    "screen or cancel?"};
constexpr PurchaseTexts kDetailTexts{
    false,
    "You cannot buy this ship because you cannot fit all the passengers you currently have aboard onto the new "
    "ship. Either cancel or complete their journies.",
    "Do you want to buy this ship? [br] [br] It is suggested you visit the upgrades screen to sell your upgrades "
    "as they will all be lost when you buy the new ship. [br] [br] Do you wish to buy, go to the upgrade screen or "
    "cancel?"};

// Runs the refusals in order, then the question, and only then buyShip. It does not test the money
// itself: both views call it only when affordable is true, and a new caller has to do the same.
// The early returns leave the ship, its cargo and the money untouched.
void purchase(const std::shared_ptr<loadedShip>& kind, const PurchaseTexts& texts) {
    playerControlled& ship = *yourShip;
    if (storyVars[kStoryStage] == kStolenShipStage) {
        askQuestion("No way, man. Your ship's registration code looks really dodgy. Maybe even stolen. There's no way "
                    "I'm buying your ship from you.",
                    {"Alright"}, 1, 0);
        shipyardSelection = nullptr;
        return;
    }
    debugLog("\t\t> you've got enough money");
    if (texts.fromGrid && playerHasActiveMissions()) {
        askQuestion("You can't buy a ship with active missions. Please cancel any before trying to purchase a new ship.",
                    {"OK"}, 1, 0);
        return;
    }
    // The passengers move to the new ship, so it needs a cabin for each of them: with 3 aboard and
    // 2 cabins the sale stops here, while 3 cabins are enough.
    if (static_cast<int32_t>(ship.crew_passengers.size()) > kind->passenger_quarters) {
        postInformation(texts.passengers, 1, 0);
        return;
    }
    debugLog("buy " + kind->ShipName);
    // The answer comes back as the caption of the chosen button, so the captions in this list and
    // the comparisons below must stay the same words.
    const std::string answer = askQuestion(texts.question, {"buy", "upgrades", "cancel"}, 1, 0);
    if (answer == "buy") {
        debugLog("ok, buying...");
        // The names are copied before buyShip changes the ship, so putting the passengers back
        // does not depend on what the sale leaves in crew_passengers. They are added after the
        // captain, whom buyShip adds itself.
        const std::vector<std::string> passengers = ship.crew_passengers;
        buyShip(kind);
        for (const auto& name : passengers) ship.addCrewmember(name, "passenger", -1);
        // The ship takes the identity shown for this kind in the detail view, which is also the
        // name the comparison column and the ship report show from now on.
        ship.name = kind->randomID;
    } else if (answer == "upgrades") {
        // Only the page name changes here. The shipyard finishes drawing this frame, and the
        // station computer draws the upgrades page on the next one.
        computerPage = "upgrades";
    } else if (answer == "cancel") {
        debugLog("cancelling buy");
    }
    if (texts.fromGrid) shipyardSelection = nullptr;
}

// Draws and handles the cells in one pass, so a click acts in the middle of the loop and the
// remaining cells are still drawn. After a sale those cells already compare against the new ship.
// The viewport is given in fixed screen coordinates that fit a page origin of (80, 118), so moving
// the page means changing them too.
void drawGrid(station& at, int32_t x, int32_t y) {
    platform::setViewport(100, 118, 620, 376);
    const auto count = static_cast<float>(at.shipsAvailableToBuy.size());
    // The step of 0.98 lets in about one more cell each frame: after the first frame the value is
    // 0.98 and only cell 0 passes the test below, after the second it is 1.96 and cells 0 and 1
    // pass.
    if (shipyardReveal < count) shipyardReveal += 0.98f;
    int32_t cx = x + 70, cy = y + 40;
    int32_t inRow = 0;
    // A purchase changes the list, so the grid walks a copy.
    const std::vector<std::shared_ptr<loadedShip>> kinds(at.shipsAvailableToBuy.begin(), at.shipsAvailableToBuy.end());
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (static_cast<float>(i) >= shipyardReveal) continue;
        const auto& kind = kinds[i];
        platform::setColor(255, 255, 255);
        // The heading is stored in the kind itself and advances once for each frame its cell is
        // drawn, so nimble ships visibly spin faster than sluggish ones.
        kind->angle += kind->turnSpeed;
        platform::setRotation(kind->angle);
        if (kind->image) platform::drawImage(kind->image, static_cast<float>(cx), static_cast<float>(cy), 2);
        platform::setRotation(0);

        shadowText(platform::upper(kind->ShipName), cx - 74, cy - 42);
        if (affordable(*kind))
            platform::setColor(0, 255, 0);
        else
            platform::setColor(255, 0, 0);
        shadowText(formatMoney(kind->cost), cx - 74, cy - 34);
        // The difference is what buyShip will charge. It is negative when the kind is worth less
        // than the player's ship, and the player is then paid that amount.
        shadowText("DIF: " + formatMoney(kind->cost - yourShip->cost), cx - 74, cy - 26);

        platform::setColor(120, 120, 120);
        if (terminalButtonClicked(qButton(cx - 74, cy + 50, 74, 16, "VIEW", 1, 0, 0, 1))) {
            // The grid is still completed this frame; drawShipyard switches to the detail view on
            // the next. The heading is reset so that each ship starts from the same angle.
            shipyardSelection = kind;
            shipyardHeading = 0;
        }
        const bool canBuy = affordable(*kind);
        platform::setAlpha(canBuy ? 1.0f : 0.3f);
        // The button is drawn even when the kind is too expensive, only dimmed. The alpha goes
        // back to 1 before purchase can open its dialog, which would otherwise start with the
        // dimmed setting.
        const int32_t overBuy = qButton(cx + 2, cy + 50, 74, 16, "BUY", 1, 0, 0, 1);
        platform::setAlpha(1);
        if (canBuy && terminalButtonClicked(overBuy)) purchase(kind, kGridTexts);

        cx += 156;
        // Four cells make a row. The fifth ship, with index 4, starts the second row 125 pixels
        // further down.
        if (++inRow == 4) {
            inRow = 0;
            cx = x + 75;
            cy += 125;
        }
    }
    platform::setViewport(0, 0, platform::graphicsWidth(), platform::graphicsHeight());
}

// One row of the comparison: the label, the kind's value in white and the player's ship's in dark grey.
void compareRow(int32_t t, int32_t y, const char* label, const std::string& kindValue, const std::string& ownValue) {
    platform::setColor(255, 255, 255);
    platform::drawText(label, static_cast<float>(t), static_cast<float>(y));
    platform::drawText(kindValue, static_cast<float>(t + 120), static_cast<float>(y));
    platform::setColor(100, 100, 100);
    platform::drawText(ownValue, static_cast<float>(t + 215), static_cast<float>(y));
    platform::setColor(255, 255, 255);
}

// Cuts the text to four characters without rounding, so a text of 12.3456 becomes 12.3 before the
// unit is added.
std::string rating(float value, const char* unit) { return platform::left(platform::floatToText(value), 4) + unit; }

// Takes two origins: x0 and y0 are the page's and place the text column on the right, while x and
// y are the panel's, 25 and 12 further in, and place the frame, the title, the prices and the
// picture. The BUY and BACK buttons stand at fixed screen positions instead, so they do not follow
// either origin.
void drawDetail(const std::shared_ptr<loadedShip>& kind, int32_t x0, int32_t y0, int32_t x, int32_t y) {
    const playerControlled& ship = *yourShip;
    platform::setColor(0, 0, 0);
    platform::setAlpha(0.8f);
    platform::drawRect(static_cast<float>(x), static_cast<float>(y), 588, 342);
    platform::setAlpha(1);
    platform::setColor(255, 255, 255);
    drawRectOutline(static_cast<float>(x), static_cast<float>(y), 588, 342, 1);

    const int32_t hx = x + 25;
    int32_t hy = y + 10;
    platform::setFont(bigFont);
    const std::string title = platform::upper(kind->ShipName);
    shadowText(title, hx, hy);
    // The width has to be measured while the big font is still set, because the small identity
    // text is placed right after the title.
    const int32_t titleWidth = platform::textWidth(title);
    platform::setFont(smallFont);
    hy += 23;
    shadowText(platform::upper(kind->randomID), hx + titleWidth + 10, hy - 11);
    // This colour compares the price with the money alone, while the TOTAL below counts the
    // trade-in as well. With 500 in money, a ship worth 1000 and a price of 1200, the price is red
    // and the total green.
    if (ship.money < kind->cost)
        platform::setColor(255, 0, 0);
    else
        platform::setColor(0, 255, 0);
    shadowText(formatMoney(kind->cost), hx, hy);
    platform::setColor(255, 255, 255);
    // Keeps the height of the price line for the picture, which is drawn after hy has moved on
    // past the cost lines.
    const int32_t priceY = hy;
    hy += 70;
    shadowText(platform::upper(ship.name) + " COST: " + formatMoney(std::abs(ship.cost)), hx, hy);
    hy += 7;
    shadowText(platform::upper(kind->randomID) + " COST: " + formatMoney(std::abs(kind->cost)), hx, hy);
    hy += 7;
    if (affordable(*kind))
        platform::setColor(0, 255, 0);
    else
        platform::setColor(255, 0, 0);
    shadowText("TOTAL: " + formatMoney(std::abs(ship.cost - kind->cost)), hx, hy);

    // The turn fades before the keys are read, so a key pressed now tilts the ship from the next
    // frame on. While a key is held the bank gains 0.315 a frame and loses a tenth of itself,
    // which would settle at 3.15, so the clamp holds it at 2. After release both values fade
    // towards 0 and the ship levels out.
    shipyardTurn *= 0.9f;
    shipyardBank = std::clamp(shipyardBank * 0.9f + shipyardTurn, -2.0f, 2.0f);
    if (platform::keyDown(platform::key::kLeft)) {
        shipyardTurn = -0.35f;
        shipyardHeading -= kind->turnSpeed;
    }
    if (platform::keyDown(platform::key::kRight)) {
        shipyardTurn = 0.35f;
        shipyardHeading += kind->turnSpeed;
    }
    platform::setColor(255, 255, 255);
    // The bank selects the picture's frame: cut to a whole number and raised by 2, the range -2 to
    // 2 gives frames 0 to 4, and 2 is the level one the grid uses. The clamp above is what keeps
    // the frame number within that range.
    platform::setRotation(shipyardHeading);
    if (kind->image)
        platform::drawImage(kind->image, static_cast<float>(hx + 80), static_cast<float>(priceY + 80),
                            static_cast<int>(shipyardBank) + 2);
    platform::setRotation(0);

    const int32_t t = x0 + 305;
    drawWrappedText(kind->desc, t, y0 + 45, 294, 0);
    platform::setColor(255, 255, 255);
    platform::drawText(platform::upper(kind->randomID), static_cast<float>(t + 120), static_cast<float>(y0 + 109));
    platform::drawText(platform::upper(ship.name), static_cast<float>(t + 215), static_cast<float>(y0 + 109));
    // The factor of 25 is the one the ship information page uses for engine power and turn speed,
    // so the figures agree between the two pages. The split ratio is shown unscaled on both.
    compareRow(t, y0 + 121, "ENGINE POWER:", rating(kind->enginePower * 25, " U/PC"), rating(ship.enginePower * 25, " U/PC"));
    compareRow(t, y0 + 129, "TURN SPEED:", rating(kind->turnSpeed * 25, " D/PC"), rating(ship.turnSpeed * 25, " D/PC"));
    compareRow(t, y0 + 137, "SPLIT RATIO:", rating(kind->warpSpeed, " U/PC"), rating(ship.warpSpeed, " U/PC"));
    compareRow(t, y0 + 153, "CARGO SIZE:", platform::intToText(kind->cargoSize) + " TONNES",
               platform::intToText(ship.cargoSize) + " TONNES");
    compareRow(t, y0 + 161, "CABINS:", platform::intToText(kind->passenger_quarters),
               platform::intToText(ship.passenger_quarters));
    compareRow(t, y0 + 177, "TURRET MOUNTING?", kind->turretPoint != 0 ? "YES" : "NO", ship.turretPoint != 0 ? "YES" : "NO");
    platform::drawText("OTHER INFORMATION", static_cast<float>(t), static_cast<float>(y0 + 193));
    compareRow(t, y0 + 203, "MANUFACTURED BY:", platform::upper(kind->company), "");
    compareRow(t, y0 + 211, "FIRST PRODUCED:", kind->produced, "");
    platform::drawText("TRIVIA:", static_cast<float>(t), static_cast<float>(y0 + 219));
    drawWrappedText(kind->trivia, t + 120, y0 + 219, 182, 0);
    platform::setColor(255, 255, 255);
    platform::drawText("DEALER COMMENTS:", static_cast<float>(t), static_cast<float>(y0 + 268));
    drawWrappedText(kind->previous, t, y0 + 276, 290, 0);

    const bool canBuy = affordable(*kind);
    platform::setColor(255, 0, 0);
    platform::setAlpha(canBuy ? 1.0f : 0.3f);
    const int32_t overBuy = qButton(554, 444, 64, 16, "BUY", 1, 0, 0, 1);
    platform::setAlpha(1);
    if (canBuy && terminalButtonClicked(overBuy)) purchase(kind, kDetailTexts);
    platform::setColor(120, 120, 120);
    if (terminalButtonClicked(qButton(620, 444, 64, 16, "BACK", 1, 0, 0, 1))) shipyardSelection = nullptr;
}

}  // namespace

// Setting the reveal to 0 makes the cells appear one after another again, and clearing the
// selection makes sure the grid is what appears.
void restartShipyard() {
    shipyardSelection = nullptr;
    shipyardReveal = 0;
}

void drawShipyard(station& at, int32_t x0, int32_t y0) {
    // The drawing functions use yourShip without checking it, so this test has to stay in front of
    // them.
    if (!yourShip || at.shipsAvailableToBuy.empty()) return;
    const int32_t x = x0 + 25, y = y0 + 12;
    // The local copy keeps the kind alive for the whole call, because BACK clears
    // shipyardSelection while drawDetail is still using the ship.
    if (const auto kind = shipyardSelection)
        drawDetail(kind, x0, y0, x, y);
    else
        drawGrid(at, x, y);
}

// Turns the existing player ship object into the new kind instead of creating another, so yourShip
// stays valid throughout. The order matters: what belongs to the old ship is cleared and settled
// first, then the kind changes, then the new ship is fitted out. It asks nothing and checks no
// money, and it brings back only the captain; purchase restores the passengers and sets the name.
void buyShip(const std::shared_ptr<loadedShip>& kind) {
    playerControlled& ship = *yourShip;
    ship.clearUpgrades();
    // Empties the first 33 goods slots, so the cargo container must hold at least that many.
    std::fill(ship.cargo.begin(), ship.cargo.begin() + 33, 0);
    // This has to happen before the kind changes, while ship.cost is still the value of the old
    // ship. Going from 10000 to 12500 books -2500; going from 10000 to 8000 books +2000.
    ship.changeMoney(-(kind->cost - ship.cost), "PURCHASE OF SHIP " + platform::upper(kind->ShipName));
    changePlayerShipKind(kind, 0);
    ship.shield = static_cast<float>(platform::Rand(70, 100));
    ship.hull = static_cast<float>(platform::Rand(97, 100));
    ship.makeSpecial();
    ship.setActive();
    ship.getOrders = 0;
    ship.make_it_so = 0;
    // With both pointers null the ship report reads NONE FITTED for the current weapon, and for
    // the turret if the ship has a mount.
    ship.currentWeapon = nullptr;
    ship.turretWeapon = nullptr;
    ship.missilesOnBoard.clear();
    ship.record.bought_off_crim_Record = 0;
    ship.addCrewmember(captainName, "captain", -1);
    // Filled after the kind change, so that the tank matches the capacity the ship has now.
    ship.fuel = static_cast<float>(ship.fuelcells);
    // The cargo was emptied above, so these 2 units are the only goods aboard. They appear as FUEL
    // ON BOARD in the ship report.
    ship.cargo[getGoodIndex("hydrogen fuel")] = 2;
    if (platform::lower(kind->ShipName) == "mammoth") {
        postInformation("that's a huge bitch!", 1, 0);
        if (soundEffectsOn()) {
            const platform::SoundPtr horn = platform::loadSound("data/sounds/hud/bobo.wav", false);
            if (horn) playSoundEffect(horn, 1);
        }
    } else {
        postInformation("A new ship has been bought and is docked in the station hangar. It's fuelled up!", 1, 0);
    }
    // Removes the kind from the station the ship is at, by comparing pointers, so another ship of
    // the same model stays on sale. If the station no longer exists the step is skipped and the
    // purchase still stands.
    if (const auto at = ship.nearestStation.lock()) at->shipsAvailableToBuy.remove(kind);
}

}  // namespace game
