// The active-missions page, which shows each of the player's missions as the job console's mission card with
// its CANCEL button, and the passengers page, a compact list of the passenger missions (nothing opens it).
#include <memory>
#include <string>

#include "game/frontend/info_pages.h"
#include "game/frontend/pages.h"
#include "game/ui_kit/timed_texts.h"
#include "game/ui_kit/widgets.h"
#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/input_sampling.h"
#include "game/base/resources.h"
#include "game/ships/player_ship.h"
#include "game/frontend/job_console.h"
#include "game/stations/missions.h"
#include "game/frontend/station_computer.h"
#include "platform/graphics.h"
#include "platform/text.h"

namespace game {

namespace {

// Draws two pages about the player's missions, each as one call per frame that returns at once
// unless activeScreen names its page and there is a ship. Both place their panel from the bottom
// of the screen by its height and walk a snapshot of playerMissions. The X button on either page
// leads to backToShipPage, and so does an empty list on the first page.
constexpr int32_t kCardStep = 114;

int32_t bigPanelHeight() { return bigPanelImage ? bigPanelImage->height() : 0; }

void backToShipPage() {
    activeScreen = kShipInfoPage;
    restartReportReveal();
}

}  // namespace

void drawMissionsScreen() {
    if (activeScreen != kMissionsPage || !yourShip) return;
    const int32_t top = platform::graphicsHeight() - bigPanelHeight() - 50;
    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
    platform::setScale(1, 1.25f);
    platform::drawImage(bigPanelImage, 0, static_cast<float>(top));
    platform::setScale(1, 1);

    platform::setColor(120, 120, 120);
    // The button stands first in the condition so that it is drawn even with an empty list;
    // returning here keeps cards off a page that is being left.
    if (pageButton(626, top + 8, 17, 17, "X") || playerMissions.empty()) {
        backToShipPage();
        return;
    }

    int32_t y = top + 25;
    // Over a copy: cancelling removes the mission from the list.
    for (const auto& mission : playerMissions.snapshot()) {
        if (drawMissionOffer(mission, 4, y, 637, 110, 1) == 1) {
            // Uses up the click, so that the cards still to come in this loop do not answer it as
            // well.
            takeClick();
            mission->cancel(1);
            mission->update();
            jobScrollBar.Pos = 0;
            // The size is made signed before 1 is subtracted, so an empty board gives -114 and not
            // a huge unsigned number; five missions give 4 * 114 = 456.
            jobScrollBar.autoRange((static_cast<int32_t>(missionBoard.size()) - 1) * kCardStep, kCardStep, 17);
            if (playerMissions.empty()) {
                backToShipPage();
                return;
            }
        }
        platform::setScale(1, 1);
        // A card is 110 high, which leaves a gap of 4 before the next.
        y += kCardStep;
    }
}

void drawPassengersScreen() {
    if (activeScreen != kPassengersPage || !yourShip) return;
    const int32_t top = platform::graphicsHeight() - bigPanelHeight() - 21;
    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
    platform::drawImage(bigPanelImage, 0, static_cast<float>(top));

    platform::setColor(120, 120, 120);
    // Unlike the missions page, this one finishes drawing its frame after X and is gone from the
    // next call on.
    if (pageButton(5, top + 7, 637, 17, "X")) backToShipPage();

    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
    platform::drawText("THERE ARE " + platform::intToText(yourShip->passenger_quarters) + " CABINS FREE.", 10,
                       static_cast<float>(top + 35));
    int32_t y = top + 45;
    int32_t k = 0;
    for (const auto& mission : playerMissions.snapshot()) {
        if (mission->filename.find("passenger") == std::string::npos) continue;
        platform::setColor(255, 255, 255);
        drawRectOutline(9, static_cast<float>(y - 1), 612, 90, 1);
        ++k;
        // k counts the shown rows from 1, so the first is shaded 100 and the second 120; after the
        // loop it also tells whether anything was listed.
        const int32_t shade = k % 2 == 0 ? 120 : 100;
        platform::setColor(shade, shade, shade);
        // Labels drawn as buttons; their clicks mean nothing.
        qButton(10, y, 348, 16, platform::upper(mission->small), 1, 0, 0, 0);
        qButton(360, y, 64, 16, "$" + platform::intToText(mission->prize), 1, 0, 0, 0);
        qButton(426, y, 128, 16, platform::upper(mission->contact), 1, 0, 0, 0);
        qButton(10, y + 19, 545, 16, platform::upper(mission->destination), 1, 0, 0, 0);
        platform::setColor(255, 0, 0);
        // The copy still holds the mission, so the rest of its row is drawn after the cancel.
        if (pageButton(556, y, 64, 17, "CANCEL")) mission->cancel(0);
        y += 20;
        platform::setColor(255, 255, 255);
        drawWrappedText(mission->big, 15, y + 22, 535, 1);
        y += 60;
    }
    if (k == 0) {
        platform::setColor(255, 255, 255);
        platform::drawText("YOU HAVE NO PASSENGERS AT THE MOMENT.", 10, static_cast<float>(y));
    }
}

}  // namespace game
