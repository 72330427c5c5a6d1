// The status elements of the cockpit: the row at the top left (money, fuel, ship name with refuelling, cabin
// temperature, cargo), the speed readout and toggles at the bottom left, the expert-mode toggle, the options
// button, timers and date, the shield and hull boxes, the department boxes with their repair orders, the
// reliability flash and the split build-up indicator.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "game/frontend/cockpit.h"
#include "game/frontend/hud.h"
#include "game/base/hud_sounds.h"
#include "game/frontend/info_pages.h"
#include "game/frontend/menus.h"
#include "game/frontend/page_toggles.h"
#include "game/frontend/pages.h"
#include "game/ui_kit/timed_texts.h"
#include "game/ui_kit/widgets.h"
#include "game/stations/countdown_timers.h"
#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/galactic_time.h"
#include "game/base/geometry.h"
#include "game/base/input_sampling.h"
#include "game/base/resources.h"
#include "game/base/player_readout.h"
#include "game/base/text_helpers.h"
#include "game/ships/crew_posts.h"
#include "game/ships/departments.h"
#include "game/ships/duty_tasks.h"
#include "game/ships/player_ship.h"
#include "game/stations/conversations.h"
#include "game/base/goods_table.h"
#include "game/ships/person.h"
#include "game/universe/body.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/text.h"

namespace game {

namespace {



// A text button of automatic size (or `width`) at (x, y), no fill bar, no second text.
int32_t textButton(float x, float y, const std::string& text, float width = -1) {
    // The value drawButton returns is handed on so that drawCargoGauge can use it as the hover
    // flag of its hint; the other callers here ignore it.
    return drawButton(x, y, text, width, -1, -1, "");
}

// The row's baseline: two lines of the current font and 6 pixels.
int32_t rowBaseline() { return 2 * platform::textHeight("A") + 6; }

// Boxes are 6 high, so the hull box at 33 leaves 2 pixels under the shield box (25 to 31). The
// department boxes share the hull's row.
constexpr int32_t kShieldBoxY = 25, kHullBoxY = 33, kDepartmentBoxY = 33;

// The looked-up index is used as it comes, so the good must exist in the goods table under exactly
// this name.
bool hasHydrogenFuel() { return yourShip->cargo[static_cast<size_t>(getGoodIndex("hydrogen fuel"))] > 0; }

// The blink of a failing box: 0.8 + 0.9 sin(ms) (or from `base`), the clock read as degrees.
float blink(float base, int32_t ms) { return static_cast<float>(base + 0.9 * platform::sinDeg(ms)); }

// The department boxes; true when any department is below 100.
bool drawDepartmentBoxes() {
    // Each condition is read once here, so the sum, the drawing and the returned flag all work
    // from the same numbers.
    std::array<int32_t, kShipDepartments.size()> value{};
    int64_t sum = 0;  // four conditions near the int32 limits would overflow 32 bits
    for (size_t i = 0; i < kShipDepartments.size(); ++i) {
        value[i] = yourShip->getDamage(std::string(kShipDepartments[i].word));
        sum += value[i];
    }
    // With all four departments at 100 the sum is 400 and no box is drawn; 100 + 100 + 100 + 99 =
    // 399 brings up the whole group, the intact ones included.
    if (sum >= 400) return false;

    // One clock reading serves every box, so failing boxes blink in step. Read as degrees, a full
    // blink takes 360 ms.
    const int32_t ms = platform::millisecs();
    constexpr auto y = static_cast<float>(kDepartmentBoxY);
    for (size_t i = 0; i < kShipDepartments.size(); ++i) {
        const ShipDepartment& box = kShipDepartments[i];
        const int32_t v = value[i];
        // The boxes stand 7 pixels apart at 42, 49, 56 and 63, which leaves a 1-pixel gap between
        // them.
        const auto x = static_cast<float>(42 + 7 * static_cast<int32_t>(i));
        // This is a reference into the ship through the table's member pointer, so assigning to it
        // below changes the ship's repair order itself.
        int32_t& repairing = (*yourShip).*box.repairOrder;
        // At exactly 25 the box blinks but has no red glow yet, since the glow further down needs
        // less than 25.
        platform::setAlpha(v <= 25 ? blink(0.8f, ms) : 1.0f);
        drawRoundedBoxTinted(x, y, 6, 6, static_cast<float>(v));
        // A repair order shows as a second box, tinted as for 100 percent, that fades in and out
        // over the real condition.
        if (repairing != 0) {
            platform::setAlpha(blink(0.87f, ms));
            drawRoundedBoxTinted(x, y, 6, 6, 100);
        }
        if (mouseInRect(x, y, 6, 6) != 0) {
            // Alpha may still hold a blink value here, which would make the label flicker along
            // with the box.
            platform::setAlpha(1);
            drawShadowText(std::string(box.label) + platform::intToText(v) + "%", x,
                           y - static_cast<float>(platform::textHeight("A")));
            // A click toggles the order. It is used up even when nothing can start because the
            // post serving the department has no holder.
            if (takeClick()) {
                if (repairing != 0) {
                    // Cancelling has to remove the queued repair task as well as the flag;
                    // clearing only the flag would leave the task in the list.
                    removeTaskByName(std::string(box.repairTask));
                    repairing = 0;
                } else if (const CrewPost* serving = crewPostServing(box.word);
                           serving && !((*yourShip).*serving->holder).empty()) {
                    // Starting an order only raises the flag; no task is created here.
                    repairing = 1;
                }
            }
        }
        // The glow changes colour, scale and alpha, which are global drawing state, so all three
        // are put back before the next box is drawn.
        if (v < 25) {
            platform::setColor(255, 0, 0);
            platform::setScale(0.7f, 0.7f);
            platform::setAlpha(blink(0.87f, ms));
            platform::drawImage(blobImages[0], x - 8, kShieldBoxY);
            platform::setScale(1, 1);
            platform::setAlpha(1);
            platform::setColor(255, 255, 255);
        }
        // Testing for the first index makes this run at most once per call. Zeroing the value
        // afterwards is what keeps the message from being posted again on the next frame.
        if (i == 0 && yourShip->doManualCheck == 0 && yourShip->manualCheckValue != 0) {
            postInformation("Manual check value: " + platform::floatToText(yourShip->manualCheckValue), 2, 0);
            yourShip->doManualCheck = 0;
            yourShip->manualCheckValue = 0;
        }
    }
    platform::setAlpha(1);
    return std::any_of(value.begin(), value.end(), [](int32_t v) { return v < 100; });
}

void drawShieldAndHull() {
    // The boxes slide in as soon as shield and hull together fall below 200. With the 5 added
    // below they rest at x 10, or at x -35, where a 30-wide box ends at -5 and is off the screen.
    statusBoxSlideTarget = yourShip->shield + yourShip->hull < 200 ? 5.0f : -40.0f;
    // The slide lives outside the function and moves a step nearer its target on each call, so
    // this must run once per frame for an even motion.
    statusBoxSlide = easeValue(statusBoxSlide, statusBoxSlideTarget, 8, -1);
    // Rounded, so that the boxes come to rest at their target (the easing only ever nears it).
    const auto x = static_cast<float>(std::lround(5 + statusBoxSlide));
    constexpr int32_t shieldY = kShieldBoxY, hullY = kHullBoxY;
    drawRoundedBoxTinted(x, static_cast<float>(shieldY), 30, 6, static_cast<float>(platform::toInt(yourShip->shield)));
    drawRoundedBoxTinted(x, static_cast<float>(hullY), 30, 6, static_cast<float>(platform::toInt(yourShip->hull)));

    // The flag moves the hull percentage aside. At rest that label would start at 5 + 48 = 53, on
    // top of the department boxes, which end at 69; 20 pixels more puts it at 73.
    const bool damaged = drawDepartmentBoxes();
    // The target is compared, not the slide, so the hover labels stop at once when the boxes start
    // to leave. The exact comparison works because the target is only assigned these two literals
    // above.
    if (statusBoxSlideTarget == -40.0f) return;
    if (mouseInRect(7, static_cast<float>(shieldY), 30, 6) != 0)
        drawShadowText(platform::intToText(platform::toInt(yourShip->shield)) + "%",
                       static_cast<float>(platform::toInt(statusBoxSlide + 45)), static_cast<float>(shieldY));
    if (mouseInRect(7, static_cast<float>(hullY), 30, 6) != 0)
        drawShadowText(platform::intToText(platform::toInt(yourShip->hull)) + "%",
                       static_cast<float>(platform::toInt(statusBoxSlide + 48) + (damaged ? 20 : 0)),
                       static_cast<float>(hullY));
}

void drawReliabilityFlash() {
    // A start time of 0 means that no flash is running.
    if (!you || you->flashyStart == 0) return;
    // The wrapping difference keeps the elapsed time right when the millisecond counter overflows
    // during the seven seconds.
    if (platform::wrapSub(platform::millisecs(), you->flashyStart) >= 7000) {
        you->flashyStart = 0;
        you->flashyWhich = 0;
        return;
    }
    const bool rose = you->flashyWhich == 1;
    platform::setColor(rose ? 255 : 0, rose ? 0 : 255, 0);
    // The reliability is held as a share, so 0.5 is shown as 50 percent.
    drawImageButton(rose ? positiveImage : negativeImage, platform::graphicsWidth() / 2 - 15, 40, 1,
                    platform::floatToText(100 * you->reliable) + " %");
    platform::setColor(255, 255, 255);
}

void drawSplitIndicator() {
    // Either value at 0 means there is no build-up to show; the time is also the divisor below, so
    // it must not be 0.
    if (yourShip->warpBuildUpStart == 0 || yourShip->warpBuildUpTime == 0) return;
    const auto t = static_cast<float>(platform::wrapSub(platform::millisecs(), yourShip->warpBuildUpStart));
    // The share runs from 0 at the start to 1 when the build-up time has passed, and it drives
    // both the spin and the size.
    const float share = t / static_cast<float>(yourShip->warpBuildUpTime);
    const auto cx = static_cast<float>(platform::graphicsWidth() / 2);
    const auto cy = static_cast<float>(platform::graphicsHeight() - 66);
    // The spin slows as the build-up goes on: 12 degrees per frame at first, 6 at half time, 0 at
    // the end. The angle adds up across frames, so the speed follows the frame rate.
    splitIndicatorRotation += 12 - 12 * share;
    // The picture shrinks from 1.7 to 0.1; at half time it is 1.7 - 0.8 = 0.9.
    const float size = 1.7f - 1.6f * share;

    platform::setRotation(splitIndicatorRotation);
    // The order makes the layers: a faint glow in light blending, the split picture over it in
    // normal blending, then two more glows on top.
    platform::setBlend(platform::kLightBlend);
    platform::setAlpha(0.1f);
    platform::setScale(1.2f, 1.2f);
    platform::drawImage(flarePicture(1), cx, cy);
    platform::setBlend(platform::kAlphaBlend);
    platform::setAlpha(1);
    platform::setScale(size, size);
    platform::drawImage(splitImage, cx, cy);
    platform::setRotation(0);
    platform::setBlend(platform::kLightBlend);
    platform::setAlpha(0.1f);
    platform::setScale(1.3f, 1.8f);
    platform::drawImage(flarePicture(1), cx, cy);
    platform::setAlpha(0.23f);
    platform::setScale(1.4f, 1.4f);
    platform::setRotation(-90);
    platform::drawImage(flarePicture(3), cx, cy);
    // Rotation, scale, alpha, blend and colour are all returned to their defaults, because
    // whatever is drawn next inherits them.
    platform::setRotation(0);
    platform::setScale(1, 1);
    platform::setAlpha(1);
    platform::setBlend(platform::kAlphaBlend);
    platform::setColor(255, 255, 255);
}

}  // namespace

StatusRowPens drawStatusRow() {
    // The two pens carry the next free x of the top row and of the bottom toggles. Each element
    // moves its pen by its own width, and the caller gets them back to place further elements.
    StatusRowPens pens;
    const auto r = static_cast<float>(rowBaseline());

    // Money, green while the shown value counts up, red while it counts down.
    const bool moving = playerReadout.newMoneyValue - playerReadout.newMoneyValue2 > 1;
    if (moving && playerReadout.addOrSub == 1) platform::setColor(0, 255, 0);
    else if (moving && playerReadout.addOrSub == -1) platform::setColor(255, 0, 0);
    else platform::setColor(255, 255, 255);
    // The text is upper-cased before it is measured, so the pen moves by the width of what is
    // really drawn.
    const std::string money = platform::upper(formatMoney(platform::toInt(playerReadout.newMoneyValue)));
    textButton(pens.x, r, money);
    pens.x += static_cast<float>(platform::textWidth(money) + 12);
    platform::setColor(255, 255, 255);

    // The fuel bar under the ship name.
    const std::string name = platform::upper(yourShip->name);
    const int32_t nameWidth = platform::textWidth(name);
    // A ship without fuel cells counts as empty, which avoids a division by zero. The share also
    // mixes the bar's colour, from red (255, 0) when empty to green (0, 255) when full.
    const float full = yourShip->fuelcells > 0 ? yourShip->fuel / static_cast<float>(yourShip->fuelcells) : 0.0f;
    drawValueBar(static_cast<float>(platform::toInt(pens.x - 1)), r - 16, static_cast<float>(nameWidth + 12), 15,
                 platform::toInt(255 - 255 * full), platform::toInt(255 * full), 0, yourShip->fuel,
                 static_cast<float>(yourShip->fuelcells));
    // The red underline warns in two cases: no hydrogen fuel left in the hold, or less than 1 unit
    // in the tank.
    if (yourShip->hasUpgrade("low fuel reminder") != 0 && (!hasHydrogenFuel() || yourShip->fuel < 1)) {
        platform::setColor(255, 0, 0);
        platform::drawRect(pens.x - 1, r - 1, static_cast<float>(nameWidth + 6), 2);
        platform::setColor(255, 255, 255);
    }

    // The ship name; clicking it (or Q) refuels from the hold.
    platform::setAlpha(1);
    const auto nameX = static_cast<float>(platform::toInt(pens.x));
    const bool overName = mouseInRect(nameX, 0, static_cast<float>(nameWidth + 6), 18) != 0;
    // The key counts wherever the mouse is; the click counts only over the name.
    bool refuel = hudShortcut('Q');
    if (overName) {
        if (takeClick()) refuel = true;
        if (hasHydrogenFuel())
            textButton(nameX, r + 17, "REFUEL", static_cast<float>(platform::textWidth("REFUEL") + 8));
        else
            textButton(nameX, r + 17, "NO FUEL - BUY HYDROGEN FUEL FROM STATIONS",
                       static_cast<float>(platform::textWidth("NO FUEL") + 8));
    }
    textButton(nameX, r, name);
    if (refuel) {
        // The call is made whatever the hold contains; the hint above only informs and does not
        // block it.
        yourShip->refuel(1);
        playHudSound(-1);
    }
    pens.x += static_cast<float>(nameWidth + 10);

    // The cabin temperature.
    const std::string temperature = platform::left(platform::floatToText(yourShip->cabinTemperature), 5) + " C";
    const int32_t temperatureWidth = platform::textWidth(platform::upper(temperature));
    platform::setColor(100, 100, 100);
    // The bar is drawn before the text because the text lies on top of it; 100 degrees is its full
    // length.
    drawValueBar(static_cast<float>(platform::toInt(pens.x)), r - 17, static_cast<float>(temperatureWidth + 6), 16, 0,
                 255, 0, yourShip->cabinTemperature, 100);
    platform::setAlpha(1);
    platform::setColor(255, 255, 255);
    textButton(static_cast<float>(platform::toInt(pens.x)), r, temperature,
               static_cast<float>(temperatureWidth + 8));
    pens.x += static_cast<float>(temperatureWidth + 10);

    // The speed readout and the toggles along the bottom edge (a ticker message shows over them).
    const int32_t bottom = platform::graphicsHeight();
    // Outside warp any speed under 1.6 reads as stopped, so a slow drift is not shown as a number.
    if (yourShip->warp == 0) {
        const std::string speed = yourShip->vel < 1.6f
                                      ? "STOPPED"
                                      : formatThousands(platform::toInt(yourShip->vel)) + " om/s";
        textButton(5, static_cast<float>(bottom - 10), speed, 70);
    } else {
        // The mark doubles once fast speed is reached, and the number is cut to four characters,
        // not rounded.
        const std::string speed = std::string(yourShip->goneToFastSpeed != 0 ? ">>" : ">") + " " +
                                  platform::left(platform::floatToText(yourShip->vel / kUnitsPerAu), 4) + " AU/s";
        textButton(5, static_cast<float>(bottom - 10), speed, 85);
        if (yourShip->goneToFastSpeed == 0)
            textButton(5, static_cast<float>(bottom - 50),
                       "Dist to Gravity well edge: " +
                           platform::intToText(platform::toInt(yourShip->distanceToFastSpeed * 100)) + "%",
                       220);
        else
            textButton(5, static_cast<float>(bottom - 50), "<Extra-solar, time dilation in effect...>", 280);
    }

    // The toggles of the bottom row: the HUD layer and the system viewer.
    const auto toggleY = bottom - 30;
    // Red stands for a closed layer and green for an open one; without a layer it is green too.
    platform::setColor(mainHud && mainHud->closed != 0 ? 255 : 0, mainHud && mainHud->closed != 0 ? 0 : 255, 0);
    // The layer is tested last, so the button is drawn even when there is none, and a press then
    // does nothing.
    if ((clicked(drawImageButton(hudImage, pens.toggleX, toggleY, 0, "")) || hudShortcut('H')) && mainHud) {
        // The click is used up here so that nothing handled later in the frame reacts to it as
        // well.
        takeClick();
        if (mainHud->closed != 0) {
            mainHud->openUp();
            playHudSound(-1);
        } else {
            mainHud->closeDown();
            playNegativeBeep();
        }
    }
    pens.toggleX += 30;
    if (yourShip->hasUpgrade("system planet viewer") != 0) {
        platform::setColor(systemViewerOn != 0 ? 0 : 255, systemViewerOn != 0 ? 255 : 0, 0);
        if (clicked(drawImageButton(hudSystemImage, pens.toggleX, toggleY, 0, "")) || hudShortcut('V')) {
            takeClick();
            systemViewerOn = systemViewerOn != 0 ? 0 : 1;
        }
        // The pen only moves when this button exists, so without the upgrade the next toggle
        // closes the gap.
        pens.toggleX += 30;
    }
    platform::setColor(255, 255, 255);
    return pens;
}

void drawExpertToggle(int32_t toggleX) {
    if (yourShip->hasUpgrade("expert hud mode") == 0) return;
    const bool pagesClosed = activeScreen != kShipInfoPage && activeScreen != kUpgradesPage;
    const bool shown = hudButtonsShown != 0;
    // While the expert buttons are hidden, the toggle also disappears as long as the ship info or
    // upgrades page is open.
    if (!shown && !pagesClosed) return;
    platform::setColor(shown ? 255 : 0, shown ? 0 : 255, 0);
    // With the buttons hidden the toggle moves to the fixed x 20 and ignores the position passed
    // in.
    const int32_t x = shown ? toggleX : 20;
    // The U key is ignored on those two pages, but a click on a visible toggle still works there.
    if (clicked(drawImageButton(expertImage, x, platform::graphicsHeight() - 30, 0, "")) ||
        (pagesClosed && hudShortcut('U'))) {
        takeClick();
        hudButtonsShown = shown ? 0 : 1;
    }
    platform::setColor(255, 255, 255);
}

void drawCargoGauge(float x) {
    const auto r = static_cast<float>(rowBaseline());
    const auto left = static_cast<float>(platform::toInt(x));
    const float capacity = yourShip->actualCargoSize;
    platform::setColor(100, 100, 100);
    // The bar shows the used space: a capacity of 40 with 15 tonnes free fills 25 of 40.
    drawValueBar(left, r - 17, 128, 16, 255, 0, 0, capacity - static_cast<float>(yourShip->freeCargoTonnes()),
                 capacity);
    platform::setColor(255, 255, 255);
    textButton(left, r, cargoGaugeText(*yourShip), 128);

    // The hint shows while the gauge is hovered (or help labels are on); a click on the gauge or on the hint
    // opens or closes the hold.
    const bool overGauge = mouseInRect(left, r - 17, 130, 18) != 0;
    if (!overGauge && helpLabelsOn != 1) return;
    const bool open = activeScreen == kCargoPage;
    const bool overHint = textButton(left, r + 17, open ? "CLOSE CARGO HOLD" : "OPEN CARGO HOLD", 128) != 0;
    // The click is only claimed when the mouse is over one of the two, so clicks elsewhere stay
    // available to other controls.
    if (!takeClickOn(overGauge || overHint ? 1 : 0)) return;
    toggleCargoPage();
}

void toggleCargoPage() {
    if (activeScreen == kCargoPage) {
        activeScreen = kNoPage;
        playNegativeBeep();
        return;
    }
    // This has to come before the page is overwritten, since afterwards nothing tells that the map
    // was open.
    if (activeScreen == kMapPage) fadeOutTexties(1);
    activeScreen = kCargoPage;
    // The hold opens scrolled to its top; the scroll bar may not exist yet.
    if (cargoScrollBar) cargoScrollBar->Pos = 0;
    playHudSound(-1);
}

void drawStatusBoxes() {
    // The options button; during a conversation it is only shown.
    platform::setColor(255, 255, 255);
    const int32_t overOptions = drawImageButton(makeItSoImage, 0, 0, 1, "");
    // The conversation is tested first, so while one is running the click is not taken and stays
    // free for it.
    if (conversationActive == 0 && takeClickOn(overOptions)) {
        playHudSound(-1);
        optionsMenu(0);
    }

    gameTimer::drawAllTimers_Ex();
    if (galacticTime)
        textButton(static_cast<float>(platform::graphicsWidth() - 110), static_cast<float>(rowBaseline()),
                   galacticTime->GetDate() + "/" + galacticTime->getTime(0));

    drawShieldAndHull();
    drawReliabilityFlash();
    drawSplitIndicator();
}

}  // namespace game
