// The station computer's modal loop: entry, one frame (welcome line, status bar, tab bar, page dispatch, monitor
// frame and the game's running parts), exit; the news page, the repair tab and the welcome and mechanic lines.
#include "game/frontend/station_computer.h"

#include <array>
#include <cmath>

#include "game/frontend/computer_rows.h"
#include "game/frontend/cockpit.h"
#include "game/ui_kit/dialogs.h"
#include "game/ui_kit/notifications.h"
#include "game/frontend/pages.h"
#include "game/ui_kit/timed_texts.h"
#include "game/frontend/tutorial.h"
#include "game/ui_kit/widgets.h"
#include "game/stations/countdown_timers.h"
#include "game/base/diagnostics.h"
#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/galactic_time.h"
#include "game/base/input_sampling.h"
#include "game/base/resources.h"
#include "game/base/screenshot.h"
#include "game/base/player_readout.h"
#include "game/base/text_helpers.h"
#include "game/ships/player_ship.h"
#include "game/ships/upgrades.h"
#include "game/ships/wanted_list.h"
#include "game/stations/conversation_driver.h"
#include "game/frontend/equipment_shop.h"
#include "game/stations/goods.h"
#include "game/frontend/goods_market.h"
#include "game/stations/interior_figures.h"
#include "game/universe/news.h"
#include "game/frontend/shipyard.h"
#include "game/ships/station.h"
#include "game/stations/walker_base.h"
#include "game/stations/story_director.h"
#include "game/frontend/galaxy_map.h"
#include "game/frontend/info_pages.h"
#include "game/stations/message_posts.h"
#include "game/universe/star_system.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/program.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

// These are fixed screen positions, not relative to the window. The page origin is passed to the
// goods, ships, upgrades and wanted pages, but the news page and some shipyard parts use their own
// literal coordinates and have to be moved along with it.
constexpr int32_t kOriginX = 80, kOriginY = 48;
constexpr int32_t kPageX = 80, kPageY = 118;
constexpr int32_t kTabY = 98;
constexpr int32_t kStatusY = kOriginY + 464;

void computerGreen() { platform::setColor(75, 255, 75); }

// The tabs of the bar, in slot order; the chat tab is shown only while the online chat is on, and the
// wanted-pirates tab then moves one slot on.
enum Tab { kGoodsTab, kShipsTab, kUpgradesTab, kRepairTab, kNewsTab, kChatTab, kWantedTab };
// Indexed by Tab, so the captions must stay in the order of the enum.
constexpr std::array<const char*, 7> kTabCaptions{"GOODS",  "SHIPS", "UPGRADES",      "REPAIR",
                                                  "NEWS",   "CHAT",  "WANTED PIRATES"};

// Draws the tab and returns the value the click test needs, so every call also paints. Slots are
// 66 pixels apart: NEWS in slot 4 stands at 364 and CHAT in slot 5 at 430. The wanted-pirates tab
// stands at 430 while the chat is off and at 496 while it is on.
int32_t tabButton(Tab tab) {
    const int32_t width = tab == kWantedTab ? 124 : 64;
    const int32_t slot = tab == kWantedTab && onlineChatEnabled == 0 ? kChatTab : static_cast<int32_t>(tab);
    return qButton(100 + 66 * slot, kTabY, width, 16, kTabCaptions[tab], 1, 0, 0, 1);
}

// The tab of the page shown, if it has one.
int32_t tabOfPage(const std::string& page) {
    if (page == "goods") return kGoodsTab;
    if (page == "ships") return kShipsTab;
    if (page == "upgrades") return kUpgradesTab;
    if (page == "news") return kNewsTab;
    if (page == "system") return kWantedTab;
    // The goods analysis page has no tab, so drawTabs highlights nothing while it is shown.
    return -1;
}


// Page changes with the resets the pages start from.
void openGoodsPage() {
    computerPage = "goods";
    // Each of these helpers pairs the page name with its restart. Setting computerPage alone would
    // show the page in whatever state it was left.
    restartGoodsMarket();
}
void openShipsPage() {
    computerPage = "ships";
    restartShipyard();
}
void openUpgradesPage() {
    computerPage = "upgrades";
    restartEquipmentShop();
}

}  // namespace

bool terminalButtonClicked(int32_t over) {
    // The page test comes first, so while an information page lies over the terminal the click is
    // not taken here and remains available to that page's own buttons.
    return activeScreen == kNoPage && takeClickOn(over);
}

// Picks at random on every call, so the constructor calls it once and keeps the line; calling it
// each frame would make the greeting flicker. The default branches catch the last number of each
// range, 8 and 6, so a new line needs both a case and a larger range.
std::string pickWelcomeLine(const station& at) {
    const std::string& name = at.name;
    if (at.pirateStation != 0) {
        switch (platform::Rand(1, 8)) {
            case 1: return "welcome to the best pirate station there is, " + name;
            case 2: return "if you want women and you want zonk cola + you've come to the right place. welcome to " + name;
            case 3: return "zonk cola + is freely available at the bar. just ask for orsel. welcome to " + name;
            case 4: return "ever wanted a triple breasted woman? they're totally, like, available here at " + name;
            case 5: return name + " welcomes all traveller except those involved with the galactic police.";
            case 6: return "if you want somewhere to hang your pirate hat, hang it here at " + name;
            case 7: return name + " welcomes you to the best pirate space station this side of kentucky.";
            default: return "whatever. just come on in. no docking fee here my friend.";
        }
    }
    switch (platform::Rand(1, 6)) {
        case 1: return name + " welcomes to you on behalf of the galactic council.";
        case 2: return "please, please don't graffiti the display. welcome to " + name;
        case 3: return "welcome to " + name + ", best trade station in the known systems.";
        case 4: return "welcome to " + name + ".";
        case 5: return "please make use of the trade/job computer responsibly.";
        default: return "welcome, welcome. please tip the bar droid.";
    }
}

std::string pickMechanicRemark() {
    static constexpr std::array<const char*, 7> kRemarks{
        "Try not to bang her up again, will you.",
        "She had some major rewiring damage. That cost you extra.",
        "Yeah, I had to modify your ryto-plates. Hope you don't mind.",
        "This was a quick job. I got kids to feed.",
        "It's completely repaired now. Not like new though, just repaired.",
        "You been in some firefights or something?",
        "Ok, she's all ready to go.",
    };
    // The draw runs from 1 to 7 and is shifted to the indices 0 to 6. The upper bound has to grow
    // with the table, or an added remark would never be chosen.
    return kRemarks[static_cast<size_t>(platform::Rand(1, 7) - 1)];
}

void drawConsoleTitle(const std::string& text) {
    platform::setColor(255, 255, 255);
    platform::setRotation(0);
    platform::drawImage(hudPieceImage, 0, 0, 0);
    platform::drawText(text, 6, 6);
}

// Takes shared ownership of the station for the whole visit, so it cannot disappear while its
// pages are open. Without a ship or a nearby station the pointer is null, and the pages that need
// a station are then skipped.
StationComputer::StationComputer() : station_(yourShip ? yourShip->nearestStation.lock() : nullptr) {
    computerMode = "station";
    if (!station_) return;
    // Runs once each time the computer is opened, so newValue counts visits down: an upgrade at 3
    // goes to 2, and one at 0 stays there.
    for (const auto& offered : station_->upgradesAvailableToBuy)
        if (offered->newValue > 0) --offered->newValue;
    welcome_ = pickWelcomeLine(*station_);
}

// Draws the money, the date, the place and the exit button. The money comes from the readout, not
// from the ship, so it can still be counting towards a new balance. yourShip must not be null,
// while a null station only leaves its name blank.
void drawTerminalStatusBar(const station* at, float moneyTolerance, bool logoutOverPages) {
    const playerControlled& ship = *yourShip;
    const float shown = playerReadout.newMoneyValue;
    // The two readout values differ while the amount is running. The tolerance is how far apart
    // they may be and still count as settled; the station computer passes 0, so the smallest
    // difference colours the amount green for a gain or red for a loss.
    const bool moving = std::fabs(shown - playerReadout.newMoneyValue2) > moneyTolerance;
    if (moving && playerReadout.addOrSub == 1)
        platform::setColor(0, 255, 0);
    else if (moving && playerReadout.addOrSub == -1)
        platform::setColor(255, 0, 0);
    else
        computerGrey();
    drawTextBox(88, kStatusY, 90, 16, formatMoney(static_cast<int64_t>(shown)), 0, 0, 0, 1);

    computerGrey();
    drawTextBox(180, kStatusY, 138, 16, galacticTime->GetDate() + "/" + galacticTime->getTime(0), 0, 0, 0, 1);

    const auto sys = ship.sys.lock();
    const std::string systemName = sys ? platform::upper(sys->name) : "";
    const std::string stationName = at ? platform::upper(at->name) : "";
    // The place the ship is in comes first: the station when docked, otherwise the system with the
    // station after it.
    const std::string place =
        ship.docked != 0 ? stationName + " / " + systemName : systemName + " / " + stationName;
    drawTextBox(320, kStatusY, 320, 16, place, 0, 0, 0, 1);

    computerGreen();
    // In chat mode STOP CHAT takes the place of LOGOUT, so the chat has to be ended first. The bar
    // is drawn before step looks at the mode, so the tabs and the page are back within the same
    // frame.
    if (computerMode == "chat") {
        if (terminalButtonClicked(qButton(658, kStatusY, 64, 16, "STOP CHAT", 1, 0, 0, 1))) computerMode = "station";
        return;
    }
    const int32_t overLogout = qButton(658, kStatusY, 64, 16, "LOGOUT", 1, 0, 0, 1);
    // With logoutOverPages the button works even under an open information page; the station
    // computer passes false, so there the page has to be closed first.
    if (logoutOverPages ? takeClickOn(overLogout) : terminalButtonClicked(overLogout)) {
        computerExit = 1;
    }
}

// Each tab is drawn and tested in one go, and dispatchPage runs afterwards, so a page chosen here
// already appears in the same frame.
void StationComputer::drawTabs() {
    computerGrey();
    if (terminalButtonClicked(tabButton(kGoodsTab))) {
        openGoodsPage();
        if (station_) {
            const auto market = station_->sys.lock();
            // The economy is generated only when the system's market is empty, so opening the
            // goods page does not replace an existing market.
            if (market && isMarketEmpty(*market)) overlord->generateEconomy();
        }
    }

    // The walker base is tested for null first; otherwise a computer without a station would
    // compare null with null and count as the base.
    const bool atWalkerBase = walkerBase && station_ == walkerBase;
    if (atWalkerBase) platform::setAlpha(0.3f);
    // The tab is drawn outside the condition so that it stays visible, dimmed, at the walker base,
    // and the alpha is restored before any page change.
    const int32_t overShips = tabButton(kShipsTab);
    platform::setAlpha(1);
    if (!atWalkerBase && terminalButtonClicked(overShips)) openShipsPage();

    if (terminalButtonClicked(tabButton(kUpgradesTab))) openUpgradesPage();

    const bool damaged = yourShip->getDamageQuote() != 0;
    if (damaged) {
        platform::setColor(255, 0, 0);
        platform::setAlpha(1);
    } else {
        platform::setAlpha(0.9f);
    }
    const bool repairClicked = terminalButtonClicked(tabButton(kRepairTab));
    computerGrey();
    platform::setAlpha(1);

    if (terminalButtonClicked(tabButton(kNewsTab))) computerPage = "news";
    if (onlineChatEnabled != 0 && terminalButtonClicked(tabButton(kChatTab))) computerMode = "chat";
    // Pirate stations have no wanted list. dispatchPage leaves the page out of the arrow key order
    // for the same stations, so the two conditions have to agree.
    const bool wantedShown = station_ && station_->pirateStation == 0;
    if (wantedShown && terminalButtonClicked(tabButton(kWantedTab))) computerPage = "system";

    const int32_t current = tabOfPage(computerPage);
    if (current >= 0 && (current != kWantedTab || wantedShown)) {
        computerGreen();
        // Paints the current tab a second time, in green over the grey one. The result is ignored
        // on purpose, as the click was already tested above. computerPage is read after the tabs
        // were handled, so a tab just clicked lights up at once.
        tabButton(static_cast<Tab>(current));
        computerGrey();
    }
    // The repair dialog runs its own frames, so it comes after this frame's tab bar is complete.
    if (repairClicked) offerRepair();
}

// Works with two figures: the damage quote, shown as a percentage, decides whether there is
// anything to repair, and the damage cost is the price. Both the money and the ship stay as they
// are unless the answer is exactly "repair" and the price can be paid.
void StationComputer::offerRepair() {
    playerControlled& ship = *yourShip;
    const int32_t cost = ship.getDamageCost();
    if (ship.getDamageQuote() == 0) {
        askQuestion("Your ship is not damaged.", {"ok"}, 1, 0);
        return;
    }
    const std::string question = "Do you wish to repair your ship? [br] [br] Current Damage: " +
                                 platform::left(platform::intToText(ship.getDamageQuote()), 4) +
                                 "% [br] [br] Repair quote: " + formatMoney(cost) +
                                 " [br] [br] Current Credit: " + formatMoney(ship.money);
    if (askQuestion(question, {"repair", "cancel"}, 1, 0) != "repair") return;
    // Having exactly the price is enough: with 500 in credit, a 500 repair goes through and leaves
    // 0.
    if (ship.money >= cost) {
        ship.changeMoney(-cost, "SHIP REPAIR");
        ship.repair();
        askQuestion("Your ship has been repaired. [br] [br] note from the mechanic: " + pickMechanicRemark(), {"ok"},
                    1, 0);
    } else {
        askQuestion("You couldn't afford to repair your ship.", {"damn"}, 1, 0);
    }
}

// Going right the order is goods, ships, upgrades, news, system and back to goods, and going left
// it is the reverse. At a pirate station system is left out, so right from news leads to goods and
// left from goods leads to news. The goods analysis page does not react to the arrow keys.
void StationComputer::dispatchPage() {
    // The arrow keys step through the pages in tab order; the page handled this frame is still drawn once.
    const bool pirate = station_ && station_->pirateStation != 0;
    // Both keys are read once, before any page is handled. If both were hit in the same frame,
    // left wins.
    const bool left = keyHitThisFrame(platform::key::kLeft) > 0, right = keyHitThisFrame(platform::key::kRight) > 0;
    const std::string page = computerPage;
    // Every page but the shipyard closes its detail view.
    if (page != "ships" && page != "goods analysis") shipyardSelection = nullptr;
    if (page == "system") {
        if (left) computerPage = "news";
        else if (right) openGoodsPage();
        if (station_) wantedList.drawWantedList(*station_, kPageX, kPageY);
    } else if (page == "goods") {
        if (left) computerPage = pirate ? "news" : "system";
        else if (right) openShipsPage();
        if (station_) drawGoodsMarket(*station_, kPageX, kPageY);
    } else if (page == "goods analysis") {
        drawTradeRouteList(kPageX, kPageY);
    } else if (page == "ships") {
        // In the detail view the arrow keys turn the ship.
        if (!shipyardSelection && left) openGoodsPage();
        else if (!shipyardSelection && right) openUpgradesPage();
        if (station_) drawShipyard(*station_, kPageX, kPageY);
    } else if (page == "upgrades") {
        if (left) openShipsPage();
        else if (right) computerPage = "news";
        if (station_) drawEquipmentShop(*station_, kPageX, kPageY);
    } else if (page == "news") {
        if (left) openUpgradesPage();
        else if (right) computerPage = pirate ? "goods" : "system";
        drawNewsPage();
    }
    // Brings the full window back whatever viewport the page has set, since the monitor and the
    // HUD are drawn next and would otherwise be clipped.
    platform::setViewport(0, 0, platform::graphicsWidth(), platform::graphicsHeight());
}

void StationComputer::drawNewsPage() const {
    int32_t y = 123;
    for (const auto& article : currentNews) {
        // The step comes before the drawing, so the first headline stands at 178, its header
        // picture at 122 and its text at 194, and the second headline follows at 233.
        y += 55;
        platform::setColor(255, 255, 255);
        drawShadowText(platform::upper(article->subject), 116, static_cast<float>(y));
        drawShadowText(platform::upper(article->date), 610, static_cast<float>(y));
        platform::setAlpha(1);
        if (paperHeadersImage)
            platform::drawImage(paperHeadersImage, 171, static_cast<float>(y - 56), article->newsHeaderFrame);
        drawWrappedText(article->data, 116, y + 16, 580, 1);
    }
}

void StationComputer::runChatMode() {
    // While this returns true the frame belongs to the handle question: no messages are pumped and
    // no typing is read.
    if (askChatHandleOnce(chat_, chatHandle_)) return;
    pumpChat(chat_);
    // The character has to be fetched before the keys are flushed below, or the typed text would
    // be lost.
    const int32_t typed = platform::getChar();
    typeIntoChat(chat_, chatHandle_, typed, readRepeatingKey());
    // Escape leaves the chat but not the computer. The mode is checked only once per frame in
    // step, and the key hits are cleared below, so the same press cannot also log the player out.
    if (keyHitThisFrame(platform::key::kEscape) > 0) computerMode = "station";
    // What was typed is the chat's alone: neither the platform's keys nor this frame's key hits reach the HUD's
    // shortcuts below (M would open the map over the terminal, R arm a missile).
    platform::flushKeys();
    clearKeyHits();
    platform::setColor(255, 255, 255);
    drawShadowText("> " + chat_.line, 109, 470);
    drawMessagePostsWithInput(chat_.status, 106, 80);
    computerGrey();
}

// Has to run before anything is drawn or tested in a frame: it clears the screen, samples the keys
// and clicks that the buttons below rely on, and resets scale, alpha and colour left over from the
// previous frame.
void beginTerminalFrame() {
    platform::endProgramIfAsked();
    platform::sampleInput();
    platform::cls();
    fpsCounter.calc();
    updateFrameInput();
    sampleClicks();
    platform::setScale(1, 1);
    platform::setAlpha(1);
    computerGrey();
}

void drawTerminalPanel(const std::string& welcome) {
    computerGrey();
    drawTextBox(kOriginX + 8, kOriginY + 8, 634, 16, platform::upper(welcome), 0, 0, 0, 1);
    platform::setAlpha(0.08f);
    platform::drawRect(kOriginX + 8, kOriginY + 40, 630, 420);
    platform::setAlpha(1);
}

void drawMonitor() {
    platform::setAlpha(1);
    // Tints the monitor with the system's colour, red and green moving between 185 and 255 while
    // blue stays at 185: a red of 0 gives 185 and a red of 255 gives 255. Without a system the
    // colour set before is kept.
    if (const auto sys = yourShip->sys.lock())
        platform::setColor(185 + sys->r * 70 / 255, 185 + sys->g * 70 / 255, 185);
    if (monitorImage) monitorImage->render();
    platform::setColor(255, 255, 255);
}

// Keeps the rest of the game running while the terminal is open and finishes the frame. What is
// drawn later lies on top, so the dimming and the information page cover the terminal, while
// conversations, HUD buttons and timed texts stay above them.
void runTerminalServices(const std::string& screenshotPrefix) {
    overlord->update();
    updateInformation();
    notification::updateAllNotifications();
    if (activeScreen != kNoPage) {
        drawBlackOverScreen(0.8f);
        platform::setColor(255, 255, 255);
        platform::setAlpha(1);
        drawActiveScreen();
    }
    updateConversations(platform::graphicsWidth() / 2 - 180, 120, 320, 400);
    // Tooltips are left out while an information page is open.
    if (activeScreen == kNoPage) drawPendingTooltip();
    drawHudButtons();
    updateTexties();
    gameTimer::updateAllTimers();
    gameTimer::drawAllTimers_Ex();
    updateTutorial();
    platform::setAlpha(1);
    platform::setColor(255, 255, 255);
    drawScreenFrame();
    // The picture is taken after the screen frame and before the cursor, so the cursor is not in
    // it.
    if (keyHitThisFrame(platform::key::kF12) > 0) takeScreenshot(screenshotPrefix);
    drawCursor();
    platform::flip(-1);
}

// Runs one frame and returns true once the session should end. The order is input, panel and
// status bar, then either the chat or the tabs and page, then the monitor over them, and last the
// running game parts.
bool StationComputer::step() {
    // Checked on every frame and not just on entry, because the functions below use yourShip
    // directly and the game keeps running between frames.
    if (!yourShip) {
        computerExit = 1;
        return true;
    }
    beginTerminalFrame();
    // The terminal is laid out on the design screen at the window's top left, as the interior is.
    drawTerminalPanel(welcome_);
    drawTerminalStatusBar(station_.get(), 0, false);
    platform::setScale(1, 1);

    if (computerMode == "chat") {
        runChatMode();
    } else if (computerMode == "station") {
        drawTabs();
        // Recorded after the tabs and before the page is handled, so it differs from computerPage
        // when an arrow key or the page itself changes the page this frame.
        previousComputerPage = computerPage;
        if (keyHitThisFrame(platform::key::kEscape) > 0) computerExit = 1;
        computerGrey();
        dispatchPage();
    }

    drawMonitor();
    // Leaves before the services run, so the final frame is never flipped to the screen.
    if (computerExit == 1) return true;
    runTerminalServices("screenshots/trade");
    platform::sleepMillisecs(5);
    // Tested again because the services may ask for the exit too, which then ends the loop without
    // starting another frame.
    return computerExit == 1;
}

// Puts the shared screen state back after the last step. It does not touch yourShip, so it also
// works when the session ended because the ship was gone.
void StationComputer::finish() {
    if (upgradeInfo) upgradeInfo->image = nullptr;
    activeScreen = kNoPage;
    fadeOutTexties(1);
    // The galaxy map gets its selection back closed, zoomed toward the system a mission's MAP button chose.
    mapZoomTargetSize = 0;
    mapDimTargetAlpha = 0;
    closeGalaxyMapView();
    computerMode.clear();
    previousComputerPage.clear();
    computerExit = 1;
}

// Blocks until the player leaves, as step draws and flips each frame itself. computerExit must not
// be 1 on entry, or the first step ends the session at once; neither the constructor nor step
// resets it, and finish leaves it at 1.
void runStationComputer() {
    StationComputer computer;
    while (!computer.step()) {
    }
    computer.finish();
}

}  // namespace game
