// The personal page: the player character's name, age, money and five ratings drawn from the play statistics,
// then the criminal record and the possessions; its buttons lead to the news, data discs, contacts, credit
// history and online chat pages. In debug mode left Shift + A switches to the raw statistics instead.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "game/frontend/chat_screen.h"
#include "game/frontend/info_pages.h"
#include "game/frontend/pages.h"
#include "game/ui_kit/widgets.h"
#include "game/base/input_sampling.h"
#include "game/base/session.h"
#include "game/ships/ship_lists.h"
#include "game/base/player_readout.h"
#include "game/base/text_helpers.h"
#include "game/ships/player_ship.h"
#include "game/ships/person.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/maths.h"
#include "platform/text.h"

namespace game {

namespace {

// A rating band: values below `below` earn the title (the last band catches the rest).
struct Band {
    double below;
    // Must point to a string literal: rate returns this pointer after the temporary band list is
    // gone.
    const char* title;
};

// Takes the first band whose bound lies above the value, so the bands must be listed in rising
// order. Bounds are exclusive: 6 kills fail 6 < 6 and fall to the next band, DANGEROUS. A value at
// or above the last bound gets `otherwise`.
const char* rate(double value, std::initializer_list<Band> bands, const char* otherwise) {
    for (const Band& band : bands)
        if (value < band.below) return band.title;
    return otherwise;
}

const char* killRating(int32_t kills) {
    return rate(kills, {{1, "HARMLESS"}, {3, "MOSTLY HARMLESS"}, {6, "COMPETENT"}, {10, "DANGEROUS"},
                        {15, "PLAIN NASTY"}, {25, "BADASS"}, {50, "KILLER"}},
                "INSANE");
}

// Tests from the top down with strict bounds, so exactly 30 is still ABOVE AVERAGE. This is the
// reverse of rate, where a value equal to a bound moves up.
const char* accuracyRating(double accuracy) {
    if (accuracy > 30) return "FANTASTIC";
    if (accuracy > 20) return "ABOVE AVERAGE";
    if (accuracy > 10) return "AVERAGE";
    if (accuracy > 5) return "POOR";
    return "VERY POOR";
}

// Zero accepted missions are answered first, which keeps the division below from dividing by zero.
// The 100.0 makes the percentage floating point: 3 completed of 4 accepted give 75, which is
// RELIABLE.
const char* reliabilityRating(int32_t accepted, int32_t completed) {
    if (accepted == 0) return "UNKNOWN";
    return rate(100.0 / accepted * completed,
                {{10, "AWFUL"}, {30, "UNRELIABLE"}, {50, "AVERAGE"}, {70, "COMPETENT"}, {90, "RELIABLE"}},
                "VERY RELIABLE");
}

// The caller passes warps and dockings added together: 12 and 13 make 25, which is no longer below
// 25 and so gives WELL WORN.
const char* experienceRating(int32_t experience) {
    return rate(experience, {{3, "NONE"}, {10, "LIMITED"}, {25, "SPACE FARER"}, {50, "WELL WORN"},
                             {100, "COMPETENT"}, {150, "EXCEPTIONAL"}, {200, "MIGHTY"}},
                "SPACE ADVENTURER");
}

// Zero has its own title, so HARDLY EVER covers 1 to 4.
const char* miningRating(int32_t mined) {
    if (mined == 0) return "NEVER";
    return rate(mined, {{5, "HARDLY EVER"}, {10, "LIMITED"}, {20, "JUNIOR MINER"}, {40, "MINER"},
                        {100, "EXPERIENCED MINER"}},
                "'ROID LOVER");
}

std::string text(int64_t value) { return platform::intToText(value); }

void label(const std::string& caption, int32_t y) { platform::drawText(caption, 10, static_cast<float>(y)); }

// Captions start at x = 10 and values at x = 150, so a longer caption must end before 150 to stay
// clear of its value.
void row(int32_t y, const std::string& caption, const std::string& value) {
    label(caption, y);
    platform::drawText(value, 150, static_cast<float>(y));
}

// The buttons along the top; true when one opened another page (the frame's drawing then ends).
bool drawPageButtons(const playerControlled& ship, int32_t top) {
    const int32_t y = top + 7;
    platform::setColor(120, 120, 120);
    // Opens by click or by hotkey. The action below is the same for both.
    if (hotkeyButton(5, y, 64, 16, "NEWS", "n", 'N') != 0) {
        activeScreen = kNewsPage;
        // Uses up the click, because the news page stands later in the dispatch table and draws in
        // this same frame; it could otherwise react to the same click.
        takeClick();
        // The setup call has to come before the position is written, since the bar is dereferenced
        // on the next line. Position 0 opens the page at its top.
        setupNewsScrollBar();
        newsScrollBar->Pos = 0;
        return true;
    }

    const bool hasDiscs = !ship.record.ownedDataDiscs.empty();
    // An empty collection dims the button instead of removing it. That is why `hasDiscs` is tested
    // after hotkeyButton in the condition below: the button is drawn either way, but opens nothing
    // without discs.
    platform::setAlpha(hasDiscs ? 1.0f : 0.3f);
    // The subtraction flips the view between 0 and 1. It happens before the body is drawn, so the
    // other view appears in this frame.
    if (debugMode != 0 && platform::keyDown(platform::key::kLeftShift) && keyHitThisFrame('A') > 0)
        personalStatsView = 1 - personalStatsView;
    if (hotkeyButton(71, y, 97, 16, "DATA DISCS", "t", 'T') != 0 && hasDiscs) {
        activeScreen = kDiscListPage;
        takeClick();
        setupDiscScrollBars();
        discListScrollBar->Pos = 0;
        // The reader is rewound along with the list, so a disc opened next does not start at an
        // old scroll position.
        discReaderScrollBar->Pos = 0;
        return true;
    }

    const bool hasContacts = !you->contacts.empty();
    platform::setAlpha(hasContacts ? 1.0f : 0.3f);
    if (hotkeyButton(170, y, 64, 16, "CONTACTS", "o", 'O') != 0 && hasContacts) {
        activeScreen = kContactsPage;
        takeClick();
        return true;
    }

    // Without the upgrade the button is not drawn at all, since the test before it fails first.
    // pageButton consumes the click itself, so no takeClick is needed here.
    if (ship.hasUpgrade("credit history") != 0 && pageButton(236, y, 32, 16, "$$")) {
        activeScreen = kMoneyHistoryPage;
        setupMoneyScrollBar();
        moneyScrollBar->Pos = 0;
        return true;
    }
    return false;
}

void drawProfile(const PlayerRecord& r, const PlayerReadout& shown, const man& player, int32_t top) {
    row(top + 30, "NAME:", "JOHN TAMBER");
    row(top + 38, "GENDER:", "MALE");
    row(top + 46, "AGE:", text(player.age));

    label("MONEY:", top + 54);
    // While the two readout values lie more than 1 apart the amount is coloured: green when
    // addOrSub is 1, red when it is -1. A gap of 1 or less leaves it in the caller's white.
    if (std::abs(shown.newMoneyValue - shown.newMoneyValue2) > 1) {
        if (shown.addOrSub == 1) platform::setColor(0, 255, 0);
        if (shown.addOrSub == -1) platform::setColor(255, 0, 0);
    }
    platform::drawText(formatMoney(platform::toInt(shown.newMoneyValue)), 150, static_cast<float>(top + 54));
    // Back to white, or the rows below would take the money's colour.
    platform::setColor(255, 255, 255);

    row(top + 70, "KILLS:", text(player.kills) + " [ " + killRating(player.kills) + " ]");
    // Nothing fired counts as one shot for the ratio; the ship's own counts stay as they are.
    const double bullets = std::max(r.bulletsFired, 1), missiles = std::max(r.missilesFired, 1);
    // The mean of two hit percentages, both weapons counting equally whatever was fired. With 30
    // hits from 200 bullets and no missiles fired it is (15 + 0) / 2 = 7.5, which rates POOR.
    const double accuracy = (100.0 / bullets * r.bulletsHit + 100.0 / missiles * r.missilesHit) / 2;
    row(top + 86, "ACCURACY:", accuracyRating(accuracy));
    row(top + 94, "RELIABILITY:", reliabilityRating(r.missionsAccepted, r.missionsCompleted));
    row(top + 102, "EXPERIENCE:", experienceRating(r.WarpedTimes + r.dockedTimes));
    row(top + 110, "MINING EXPERIENCE:", miningRating(r.minedFor));

    label("CRIMINAL RECORD:", top + 130);
    const auto& record = player.crim_record;
    if (record.empty()) platform::drawText("CLEAN", 20, static_cast<float>(top + 140));
    for (size_t i = 0; i < record.size(); ++i)
        platform::drawText(platform::upper(record[i]), 20, static_cast<float>(top + 140 + 8 * static_cast<int32_t>(i)));
    // The y of the last line written above, from which the possessions are placed. CLEAN fills one
    // line, so an empty record and a single entry both give top + 140; three entries give top +
    // 156 and push the possessions down by 16.
    const int32_t lastRecordRow = top + 140 + 8 * (record.empty() ? 0 : static_cast<int32_t>(record.size()) - 1);

    label("POSSESSIONS:", lastRecordRow + 25);
    drawPossessionList(20, lastRecordRow + 33);
}

// Shows the raw counters behind the ratings of drawProfile. `ship` is needed only to find out who
// is targeting it.
void drawStatistics(const PlayerRecord& r, const smallShip& ship, int32_t top) {
    row(top + 30, "BULLETS FIRED:", text(r.bulletsFired));
    row(top + 38, "MISSILES FIRED:", text(r.missilesFired));
    row(top + 46, "BULLETS HIT:", text(r.bulletsHit));
    row(top + 54, "MISSILES HIT:", text(r.missilesHit));
    row(top + 70, "MISSIONS ACCEPTED:", text(r.missionsAccepted));
    row(top + 78, "MISSIONS COMPLETED:", text(r.missionsCompleted));
    // Derived, not stored: 5 accepted and 3 completed show 2.
    row(top + 86, "MISSIONS FAILED:", text(r.missionsAccepted - r.missionsCompleted));
    // Without an accepted mission there is no ratio to show.
    const std::string reliability =
        r.missionsAccepted == 0
            ? "UNKNOWN"
            : platform::left(platform::floatToText(100.0f / static_cast<float>(r.missionsAccepted) *
                                                   static_cast<float>(r.missionsCompleted)),
                             3) + "%";
    row(top + 102, "RELIABILITY:", reliability);
    row(top + 118, "SPLIT:", text(r.WarpedTimes));
    row(top + 126, "DOCKED:", text(r.dockedTimes));
    row(top + 134, "MINED:", text(r.minedFor));
    label("SHIPS KILLED:", top + 150);

    // From here on `y` is a running position, because both lists vary in length; each section
    // starts where the one before it ended.
    int32_t y = top + 158;
    for (const std::string& killed : r.shipsYouveKilled) {
        label("   + " + platform::upper(killed), y);
        y += 8;
    }
    label("SHIPS TARGETTING:", y);
    y += 8;
    for (const auto& other : currentShips) {
        // Compares object identity, so a ship of the same name does not match, and neither does
        // one without a target.
        if (other->combatTarget.get() != &ship) continue;
        label("   + " + platform::upper(other->name), y);
        y += 8;
    }
    label("BOUGHT OFF RECORD: " + text(r.bought_off_crim_Record), y);
}

}  // namespace

void drawPersonalScreen() {
    // The dispatch has already matched the page number, but a ship and a player are needed too;
    // both are dereferenced below.
    if (activeScreen != kPersonalPage || !yourShip || !you) return;
    playerControlled& ship = *yourShip;
    const int32_t top = drawMediumPanel();
    platform::setColor(120, 120, 120);
    // Does not return: the page finishes drawing this frame and is skipped in the next.
    if (pageButton(269, top + 7, 17, 17, "X")) activeScreen = kNoPage;
    // Once another page has been opened the body is left out, since that page may draw over this
    // panel in the same frame.
    if (drawPageButtons(ship, top)) return;

    // The buttons left the colour grey; both bodies expect to start in white.
    platform::setColor(255, 255, 255);
    if (personalStatsView == 0)
        drawProfile(ship.record, playerReadout, *you, top);
    else
        drawStatistics(ship.record, ship, top);

    // Offered only away from a station and with online chat enabled. The button sits at a fixed y
    // of 448, so it does not move with the panel as the rest of the page does.
    if (ship.docked == 0 && onlineChatEnabled != 0) {
        platform::setColor(120, 120, 120);
        if (pageButton(5, 448, 150, 16, "DEVAD IRARU CHAT")) {
            activeScreen = kChatPage;
            chatPage.line.clear();  // a line left half-typed when the page was last closed is dropped
            chatPage.cursor = 0;
        }
    }
}

}  // namespace game
