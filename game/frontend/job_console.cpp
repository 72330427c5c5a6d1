// The job console's modal loop (entry, one frame, exit) and the mission card it and the missions page draw.
#include "game/frontend/job_console.h"

#include <array>
#include <string_view>

#include "game/base/hud_sounds.h"
#include "game/frontend/info_pages.h"
#include "game/frontend/page_toggles.h"
#include "game/frontend/pages.h"
#include "game/ui_kit/timed_texts.h"
#include "game/ui_kit/widgets.h"
#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/geometry.h"
#include "game/base/input_sampling.h"
#include "game/base/session.h"
#include "game/base/resources.h"
#include "game/base/text_helpers.h"
#include "game/ships/player_ship.h"
#include "game/stations/missions.h"
#include "game/ships/person.h"
#include "game/ships/speech_queue.h"
#include "game/ships/station.h"
#include "game/frontend/station_computer.h"
#include "game/frontend/galaxy_map.h"
#include "game/universe/drifting_debris.h"
#include "game/universe/star_system.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

// Runs the job console as a modal loop and draws the mission card it shares with the missions
// page. The constructor prepares the board and the scroll range, step draws one frame of summary
// and offers, and finish closes the console. drawOffers passes each visible offer to
// drawMissionOffer, which handles haggling and the map itself but only reports a click on ACCEPT
// or CANCEL, leaving the caller to act on it. The exit request travels through the global
// computerExit, which step reads at the end of each frame.
constexpr int32_t kSummaryY = 90;
// The step is the card height plus a gap of 4. Cards start 2 pixels inside the list on the left
// and are drawn 2 narrower than kCardWidth, so they end at 118 + 546 = 664, again 2 short of the
// list's right edge at 666.
constexpr int32_t kCardX = 118, kCardWidth = 548, kCardHeight = 110, kCardStep = 114;
constexpr int32_t kListX = 116, kListY = 108, kListWidth = 550, kListHeight = 379;

// The width the alien script takes: a glyph for every other character, 9 pixels apart.
float alienTextWidth(std::string_view text) { return static_cast<float>((text.size() + 1) / 2 * 9); }

// The text in the alien script when unreadable, else in plain text with a shadow.
void drawCardText(std::string_view text, float x, float y, bool unreadable) {
    if (unreadable) drawAlienText(x, y, text, 1);
    else drawShadowText(text, x, y);
}

// The grid cell "[x, y]" in a destination: two whole numbers separated by a comma, blanks ignored.
std::shared_ptr<system> systemOfDestination(const std::string& destination) {
    // "Name [12, -4]" gives the cell "12,-4" and so the grid position 12, -4. A missing bracket, a
    // comma count other than one, or a part that is empty or holds anything but digits and minus
    // signs gives null.
    const std::size_t open = destination.find('['), close = destination.find(']', open);
    if (open == std::string::npos || close == std::string::npos) return nullptr;
    const std::string cell = platform::replace(destination.substr(open + 1, close - open - 1), " ", "");
    if (countChar(cell, ",") != 1) return nullptr;
    const std::string gx = getStringField(cell, ",", 0), gy = getStringField(cell, ",", 1);
    const auto whole = [](const std::string& t) {
        return !t.empty() && t.find_first_not_of("-0123456789") == std::string::npos;
    };
    if (!whole(gx) || !whole(gy)) return nullptr;
    return getSystemByGridPosition(platform::textToInt(gx), platform::textToInt(gy));
}

// The MAP button of an active mission: opens the galaxy map at its destination.
void drawMapButton(const LUAMission& m, int32_t x, int32_t y) {
    const bool usable = m.destination.find('[') != std::string::npos &&
                        platform::lower(m.destination).find("unknown") == std::string::npos;
    if (!usable) {
        platform::setAlpha(0.3f);
        qButton(x, y, 64, 16, "NO MAP", 1, 0, 0, 1);
        platform::setAlpha(1);
        return;
    }
    if (qButton(x, y, 64, 16, "MAP", 1, 0, 0, 1) == 0 || mouseHit1 == 0) return;
    const auto target = systemOfDestination(m.destination);
    // The button only asks for a "[" in the destination, so the cell can still turn out unusable
    // here. The selection is then cleared and the map stays closed.
    if (!target) {
        mapSelectedSystem = nullptr;
        return;
    }
    // With a window 768 high and a panel 600 high, y is 384 - 300 + 220 = 304. Without the panel
    // image its height counts as 0.
    const int32_t panelHeight = bigPanelImage ? bigPanelImage->height() : 0;
    selectMapSystem(target, 320, platform::graphicsHeight() / 2 - panelHeight / 2 + 220);
    mapDimTargetAlpha = 0.96f;
    mapSelectionTime = platform::millisecs();
    activeScreen = kMapPage;
    takeClick();
    fadeOutTexties(0);
}

constexpr std::array<const char*, 5> kAlienFiller{
    "Hello. this is some text in alien. you might recognise it.",
    "but i doubt it seeing as it only has 10 characters.",
    "something, hello, blah blah. waste of space.",
    "i think therefore I am.",
    "if I cannot think then I am not? what about sleep?",
};

}  // namespace

// With a rating of 4 one roll in four wins; of the rest, a second roll cuts the prize one time in
// four, which is 3 in 16 overall. A rating below 1 counts as 1, and then the first roll always
// wins. A null yourShip counts as a player without experience.
void haggleOverPrize(LUAMission& m) {
    const int32_t rating = m.haggleRating < 1 ? 1 : m.haggleRating;
    const bool experienced =
        yourShip && yourShip->record.missionsAccepted != 0 && yourShip->record.missionsCompleted != 0;
    if (platform::Rand(1, rating) == 1) {
        // A won roll pays only a player who has accepted and completed missions before.
        if (experienced) {
            m.prize = platform::toInt(static_cast<float>(m.prize) * m.haggleExtra);
            postInformation(m.successHaggle, 1, 0);
        } else {
            postInformation(m.failedHaggle, 1, 0);
        }
    } else {
        // A lost roll may cost part of the prize.
        if (platform::Rand(1, rating) == 1) m.prize = static_cast<int32_t>(m.prize * platform::Rnd(0.7, 0.9));
        postInformation(m.failedHaggle, 1, 0);
    }
    m.haggled = 1;
}

// Needs a non-null offer and, for several of its checks, a non-null yourShip, which
// JobConsole::step tests before drawing. Pictures and the state of the hover animation are kept in
// the mission itself, so they carry over from frame to frame.
int32_t drawMissionOffer(const std::shared_ptr<LUAMission>& offer, int32_t x, int32_t y, int32_t w, int32_t h,
                         int32_t activeList) {
    LUAMission& m = *offer;
    const int32_t W = w - 2;
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    grey(100);
    platform::setAlpha(0.7f);
    platform::drawRect(fx, fy, static_cast<float>(W), static_cast<float>(h));
    white();
    platform::setAlpha(1);

    const bool unreadable = m.alien != 0 && yourShip->hasUpgrade("translator") == 0;
    const bool taken = activeList == 0 && playerMissions.contains(offer);

    // Loaded the first time the card is drawn, so offers that are never scrolled into view load no
    // picture.
    if (!m.image && !m.imageFile.empty()) {
        m.image = loadImageOrBroken(m.imageFile);
        if (m.image) m.image->setHandle(0, 0);
    }
    const int32_t imageWidth = m.image ? m.image->width() : 0;
    const int32_t imageHeight = m.image ? m.image->height() : 0;

    // Only the picture's column reacts, over the full height of the card. While it is hovered on
    // an open offer, the text slides left to 5 and the picture fades out to make room; otherwise
    // both ease back. textWidthA follows TextWidthB as the text's offset, and textWidthD follows
    // textWidthE as the picture's alpha.
    const bool hover = mouseInRect(fx, fy, static_cast<float>(imageWidth), static_cast<float>(h)) != 0;
    if (hover && activeList == 0 && !taken) {
        m.TextWidthB = 5;
        m.textWidthE = 0;
        m.textWidthC = 85;
        platform::setAlpha(0.22f);
        if (buttonBackOverlayImage)
            platform::drawImageRect(buttonBackOverlayImage, fx - 5, fy - 8, static_cast<float>(W + 10),
                                    static_cast<float>(h + 16));
    } else {
        m.TextWidthB = static_cast<float>(imageWidth + 10);
        m.textWidthC = 0;
        m.textWidthE = 1;
    }
    m.textWidthA = easeValue(m.textWidthA, m.TextWidthB, 4, -1);
    m.textWidthD = easeValue(m.textWidthD, m.textWidthE, 9, -1);

    // The handle is at the portrait's bottom left, so drawing it at the picture's lower edge makes
    // it stand on that edge.
    if (m.showContact != 0 && !m.tempImage) {
        m.tempImage = loadPersonPortrait(m.contact);
        if (m.tempImage) m.tempImage->setHandle(0, static_cast<float>(m.tempImage->height()));
    }

    white();
    platform::setScale(1, 1);
    platform::setAlpha(m.textWidthD);
    if (m.image) platform::drawImage(m.image, fx + 5, fy + 5);

    std::string bottomLine;
    // The junk test comes first, so such an active mission shows its running count in place of a
    // destination, even when the card is unreadable and the line is drawn in the alien script.
    if (activeList != 0 && platform::lower(m.filename).find("junk") != std::string::npos)
        bottomLine = "DESTROYED: " + platform::intToText(junkDestroyedCount);
    else if (unreadable)
        bottomLine = (activeList != 0 ? "hello there: " : "destination: ") + m.destination;
    else
        bottomLine = "DESTINATION: " + platform::upper(m.destination);
    drawCardText(bottomLine, fx + 5, fy + static_cast<float>(h - 11), unreadable);

    const std::string prize = formatMoney(m.prize);
    platform::setColor(0, 255, 0);
    // The prize is right-aligned to x + 88, so its width must be measured in the script it is
    // drawn in: six characters of alien script take (6 + 1) / 2 * 9 = 27 pixels and start at x +
    // 61.
    const float prizeWidth = unreadable ? alienTextWidth(prize) : static_cast<float>(platform::textWidth(prize));
    drawCardText(prize, fx + 88 - prizeWidth, fy + 84, unreadable);
    platform::setAlpha(1);
    grey(120);

    if (activeList != 0 && yourShip->hasUpgrade("show mission in map") != 0) drawMapButton(m, x + W - 69, y + h - 50);

    if (activeList == 0 && m.haggled == 0 && yourShip->hasUpgrade("haggling skills") != 0) {
        const int32_t overHaggle = qButton(x + W - 137, y + h - 20, 64, 16, "HAGGLE", 1, 0, 0, 1);
        // takeClick is tested last, so a click is claimed only when the pointer is on the button
        // and the offer is still open.
        if (overHaggle != 0 && !taken && takeClick()) {
            haggleOverPrize(m);
        }
    }

    platform::setAlpha(1);
    bool accept = false, cancel = false;
    if (activeList == 0 && !taken) {
        // ACCEPT does nothing while an information page is open, so a click there cannot also take
        // a mission.
        accept = qButton(x + W - 69, y + h - 20, 64, 16, "ACCEPT", 1, 0, 0, 1) != 0 && activeScreen == kNoPage;
    } else if (activeList != 0) {
        platform::setColor(255, 0, 0);
        // An empty reason means the mission may be cancelled; any other text dims the button and
        // blocks its click.
        const std::string reason = m.canCancel();
        platform::setAlpha(reason.empty() ? 1.0f : 0.3f);
        cancel = qButton(x + W - 69, y + h - 30, 64, 16, "CANCEL", 1, 0, 0, 1) != 0 && reason.empty();
        platform::setAlpha(1);
    }

    if (m.tempImage) {
        platform::setAlpha(m.textWidthD);
        white();
        platform::setScale(0.4f, 0.4f);
        platform::drawImage(m.tempImage, fx + 5, fy + 5 + static_cast<float>(imageHeight));
        platform::setScale(1, 1);
        platform::setAlpha(1);
    }

    white();
    const float textX = fx + m.textWidthA;
    std::string title = platform::upper(m.small);
    if (debugMode != 0 && platform::keyDown(platform::key::kLeftShift)) title = platform::upper(m.filename);
    // The title, underlined at y + 12 with a black shadow line under it.
    drawCardText(unreadable ? m.small : title, textX, fy + 5, unreadable);
    const auto underline = static_cast<float>(platform::textWidth(platform::upper(m.small)) + 1);
    platform::drawRect(textX, fy + 12, underline, 1);
    platform::setColor(0, 0, 0);
    platform::drawRect(textX + 1, fy + 13, underline, 1);
    white();

    if (unreadable) {
        for (std::size_t i = 0; i < kAlienFiller.size(); ++i)
            drawAlienText(textX, fy + 20 + 12 * static_cast<float>(i), kAlienFiller[i], 1);
    } else {
        // For a card 548 wide with a picture 80 wide, the text starts at 90 and wraps at 546 - 95
        // = 451. Hovering moves it to 5 and adds 85, giving 536. Active missions lose 80, so the
        // text ends at 461, clear of the buttons that start at 477.
        const int32_t width = W - (imageWidth + 15) - (activeList != 0 ? 80 : 0) + static_cast<int32_t>(m.textWidthC);
        drawWrappedText(m.big, static_cast<int32_t>(textX), y + 20, width, 1);
    }

    // Drawn last so that the shade covers the whole card, marking an offer on the board that the
    // player already has.
    if (taken) {
        platform::setColor(0, 0, 0);
        platform::setAlpha(0.8f);
        platform::drawRect(fx, fy, static_cast<float>(W), static_cast<float>(h));
    }
    white();
    platform::setAlpha(1);
    return (accept || cancel) && mouseHit1 != 0 ? 1 : 0;
}

// computerExit must be cleared here, or the first step would already report the end. The board is
// generated only when empty, so existing offers stay as they are between visits, and this has to
// happen before the scroll range is worked out from its size: four offers give 3 * 114 = 342. The
// station may be null.
JobConsole::JobConsole() : station_(yourShip ? yourShip->nearestStation.lock() : nullptr) {
    computerExit = 0;
    jobScrollBar.Pos = 0;
    if (missionBoard.empty()) generateMissionBoard(0, 0);
    if (station_) welcome_ = pickWelcomeLine(*station_);
    jobScrollBar.autoRange((static_cast<int32_t>(missionBoard.size()) - 1) * kCardStep, kCardStep, 17);
    jobConsoleOpen = 1;
}

// Dereferences yourShip without a test; step returns before this call when there is no ship.
void JobConsole::drawSummary() const {
    const playerControlled& ship = *yourShip;
    grey(120);
    const auto passengers = static_cast<int32_t>(ship.crew_passengers.size());
    const int32_t overCabins = drawTextBox(120, kSummaryY, 110, 16,
                                           "CABINS: " + platform::intToText(passengers) + " / " +
                                               platform::intToText(ship.passenger_quarters),
                                           0, 0, -1, 1);
    if (clicked(overCabins) && togglePage(kShipPages, kShipInfoPage, false)) restartReportReveal();
    grey(100);
    drawValueBar(232, kSummaryY, 60, 16, 255, 0, 0, static_cast<float>(passengers),
                 static_cast<float>(ship.passenger_quarters));

    grey(120);
    const int32_t free = ship.getCargoFree();
    const int32_t overCargo = drawTextBox(294, kSummaryY, 110, 16,
                                          "CARGO: " + platform::intToText(ship.cargoSize - free) + " / " +
                                              platform::intToText(ship.cargoSize),
                                          0, 0, -1, 1);
    if (clicked(overCargo)) toggleCargoPage();
    grey(100);
    drawValueBar(406, kSummaryY, 90, 16, 255, 0, 0, ship.actualCargoSize - static_cast<float>(free),
                 ship.actualCargoSize);

    grey(120);
    const int32_t overKills =
        drawTextBox(498, kSummaryY, 84, 16, "KILLS: " + platform::intToText(you ? you->kills : 0), 0, 0, -1, 1);
    if (clicked(overKills)) togglePage(kPersonalPages, kPersonalPage, false);
    drawTextBox(584, kSummaryY, 83, 16,
                "MISSIONS: " + platform::intToText(static_cast<int32_t>(playerMissions.size())), 0, 0, -1, 1);
}

void JobConsole::drawOffers() const {
    jobScrollBar.setViewP(kListX, kListY, kListWidth, kListHeight);
    jobScrollBar.beginViewP();
    int32_t y = 110;
    for (std::size_t i = 0; i < missionBoard.size(); ++i) {
        // Holding its own reference and rereading the board's size on each pass keeps the loop
        // valid whatever takeMission does to the board.
        const auto offer = missionBoard[i];
        const int32_t top = y - jobScrollBar.Pos;
        y += kCardStep;
        // Cards wholly outside the list are skipped but still take up their 114 pixels. With Pos
        // at 228 the third card lands at 110 + 228 - 228 = 110, the top of the list.
        const bool visible = top + kCardHeight > jobScrollBar.vy && top < jobScrollBar.vy + jobScrollBar.vh;
        if (!visible || drawMissionOffer(offer, kCardX, top, kCardWidth, kCardHeight, 0) == 0) continue;
        if (static_cast<int32_t>(playerMissions.size()) < kMaxActiveMissions)
            takeMission(offer);
        else
            postInformation("YOU CANNOT TAKE THIS MISSION AS YOU ALREADY HAVE 4 ACTIVE.", 1, 0);
    }
    jobScrollBar.endViewP();
    jobScrollBar.Render();
}

bool JobConsole::step() {
    if (!yourShip) {
        computerExit = 1;
        return true;
    }
    beginTerminalFrame();
    if (keyHitThisFrame(platform::key::kEnter) > 0) computerExit = 1;
    // Laid out on the design screen at the window's top left, as the station computer is.
    drawTerminalPanel(welcome_);
    drawTerminalStatusBar(station_.get(), 1, true);
    platform::setScale(1, 1);
    drawSummary();
    drawOffers();
    // Gives the drawing that follows the whole window instead of the card list's area.
    platform::setViewport(0, 0, platform::graphicsWidth(), platform::graphicsHeight());
    drawMonitor();
    updateAllMissions();
    if (keyHitThisFrame(platform::key::kEscape) > 0) computerExit = 1;
    runTerminalServices("screenshots/mission");
    // An exit request raised earlier in the frame does not cut it short; drawing and mission
    // updates still run to the end.
    return computerExit == 1;
}

void JobConsole::finish() {
    jobConsoleOpen = 0;
    activeScreen = kNoPage;
    fadeOutTexties(1);
    computerExit = 1;
}

void drawJobConsole() {
    JobConsole console;
    while (!console.step()) {
    }
    // Has to be called explicitly, as JobConsole has no destructor that would clear
    // jobConsoleOpen.
    console.finish();
}

}  // namespace game
