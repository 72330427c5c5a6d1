// The station computer (the trade console's terminal), which the station interior opens: a modal loop that draws
// the monitor with its welcome line, the tab bar, the current page and the bottom status bar, and keeps the story
// director, the ticker, notifications, conversations, HUD buttons, timers and the tutorial running until the
// player logs out. Its pages are the news, the wanted pirates, the goods market (goods_market.h), the shipyard
// (shipyard.h) and the equipment shop (equipment_shop.h); the REPAIR tab asks for a repair. The job console and the
// police fines conversation are declared here too, with the frame pieces the terminals share.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/frontend/chat_screen.h"
#include "game/stations/station_interior.h"
#include "game/stations/used_ship_talk.h"
#include "game/ui_kit/scroll_bar.h"
#include "platform/image.h"

namespace game {

class loadedShip;
class station;
class station_person;

// "station" while the computer shows its tabs and pages, "chat" in the chat mode, empty while it is closed.
inline std::string computerMode;
// The page shown in station mode: "news", "goods", "goods analysis", "ships", "upgrades" or "system".
inline std::string computerPage = "news";
// The page of the last frame drawn; emptied when the computer closes.
inline std::string previousComputerPage;

// The station computer one frame at a time: the constructor does the work before the loop, step draws and
// handles one frame, finish the work after it.
class StationComputer {
public:
    // At the player's nearest station: station mode, the "new" marks of its upgrades lowered by one visit, and a
    // welcome line chosen.
    StationComputer();
    // One frame; true once the player has left (that frame is not presented).
    bool step();
    // Closes the computer: the panel picture dropped, pages and texts closed, the galaxy map's selection handed
    // back, the mode emptied.
    void finish();

    const std::string& welcomeLine() const { return welcome_; }
    const ChatSession& chat() const { return chat_; }
    const std::string& chatHandle() const { return chatHandle_; }

private:
    void drawTabs();
    void dispatchPage();
    void drawNewsPage() const;
    void offerRepair();
    // One frame of the chat mode: the handle asked first, then the chat's traffic, the typed line and the posts.
    void runChatMode();

    std::shared_ptr<station> station_;
    ChatSession chat_;        // begins empty on every visit
    std::string chatHandle_;  // asked for again on every visit
    std::string welcome_;
};

// Runs the station computer until the player logs out or presses Escape.
void runStationComputer();

// 1 when the button the mouse is over (`over` from qButton) is clicked this frame with no in-game page open over
// the terminal; the click is consumed.
bool terminalButtonClicked(int32_t over);

// The welcome line of a terminal at the station, one roll of its table (pirate stations have their own).
std::string pickWelcomeLine(const station& at);
// What the mechanic says after a repair, one of seven remarks.
std::string pickMechanicRemark();
// A console page's title: the HUD piece at the top left, unrotated, with the text over it at (6, 6), in white.
void drawConsoleTitle(const std::string& text);

// Runs the job console until the player leaves it (job_console.cpp).
void drawJobConsole();

// The frame pieces the station's terminals share. The start of a frame: input sampled, the screen cleared, the
// mouse hits of the frame taken, scale and alpha 1, grey.
void beginTerminalFrame();
// The welcome line across the top and the faint panel behind the page.
void drawTerminalPanel(const std::string& welcome);
// The bottom bar: the money (green or red while the shown money differs from its target by more than
// `moneyTolerance`), date and time, the place, and LOGOUT, which ends the loop; a LOGOUT click counts while an
// in-game page is open too when `logoutOverPages`.
void drawTerminalStatusBar(const station* at, float moneyTolerance, bool logoutOverPages);
// The monitor frame, tinted by the system's colour.
void drawMonitor();
// The game's running parts over the terminal (story director, ticker, notifications, open page, conversations,
// HUD buttons, timers, tutorial), the screen frame, F12 for a screenshot named from the prefix, the cursor and
// the frame presented.
void runTerminalServices(const std::string& screenshotPrefix);

// The scroll bars of the goods market, the equipment shop and the job console (shared with the missions page),
// shaped at start-up.
inline TScrollBar goodsScrollBar;
inline TScrollBar shopScrollBar;
inline TScrollBar jobScrollBar;

}  // namespace game
