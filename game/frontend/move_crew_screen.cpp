// The crew-transfer screen: a panel listing the crew still to move, with MOVE buttons while places are free, and
// the crew on board the new ship, with MOVE BACK; FINISH appears once every place is taken.
#include "game/frontend/move_crew_screen.h"

#include <array>
#include <optional>
#include <utility>

#include "game/base/draw_helpers.h"
#include "game/base/graphics_mode.h"
#include "game/base/input_sampling.h"
#include "game/base/resources.h"
#include "game/frontend/shipyard.h"
#include "game/frontend/station_computer.h"
#include "game/ships/person.h"
#include "game/ships/player_ship.h"
#include "game/ui_kit/widgets.h"
#include "platform/graphics.h"
#include "platform/text.h"

namespace game {

namespace {

// Text and buttons of the panel, one line at a time from the top.
struct PanelLines {
    float x;
    // Where the next line goes. The screen also reads and advances it directly for rows that carry
    // a button.
    float y;
    // `below` is the distance to the next line, not the height of this one: from panelY + 20 the
    // heading's 23 puts the following line at panelY + 43.
    void line(const std::string& text, float below) {
        platform::drawText(text, x, y);
        y += below;
    }
};

}  // namespace

MoveCrewScreen::MoveCrewScreen(std::vector<std::string> crewNames) : crewNames_(std::move(crewNames)) {
    const int32_t w = platform::graphicsWidth(), h = platform::graphicsHeight();
    background_ = platform::createImage(w, h, 1, 0);
    // The screen has to be copied before the first step draws over it.
    if (background_) platform::grabImage(background_, 0, 0);
    // The player's entry is there for the list and for counting places; finish takes the name from
    // `you` instead. Crew names are kept as given and upper-cased only when drawn.
    moved_.push_back(platform::upper(you ? you->name : std::string()));
    platform::setViewport(0, 0, w, h);
}

int32_t MoveCrewScreen::placesLeft() const {
    // The player counts as one of the moved: with 4 places, the player and two crew leave 4 - 3 =
    // 1.
    return (yourShip ? yourShip->maxCrew : 0) - static_cast<int32_t>(moved_.size());
}

bool MoveCrewScreen::step() {
    beginTerminalFrame();
    platform::setColor(255, 255, 255);
    platform::setAlpha(0.5f);
    platform::drawImage(background_, 0, 0, 0);
    platform::setAlpha(1);
    const float panelY = static_cast<float>(platform::graphicsHeight()) / 2 -
                         (mediumPanelImage ? static_cast<float>(mediumPanelImage->height()) : 0.0f) / 2;
    constexpr float kX = 10;
    platform::drawImage(bigPanelImage, kX, panelY, 0);

    PanelLines text{kX, panelY + 20};
    platform::setFont(bigFont);
    text.line("MOVE YOUR CREW", 23);
    platform::setFont(smallFont);
    text.line("CONGRATULATIONS ON PURCHASING YOUR NEW SHIP. BEFORE YOU UNDOCK, PLEASE MAKE", 8);
    text.line("SURE YOU HAVE MOVED THE CORRECT CREW ACROSS FROM YOUR OLD TO YOUR NEW SHIP.", 16);

    // Read once, so that buttons, texts and FINISH agree within the frame; a move made now shows
    // in the next one.
    const int32_t places = placesLeft();
    const int32_t maxCrew = yourShip ? yourShip->maxCrew : 0;
    // Clicks are only noted while the lists are being drawn and are carried out after the flip,
    // because changing a vector inside its own loop would shift the indices.
    std::optional<std::size_t> moveAcross, moveBack;
    if (!crewNames_.empty()) {
        text.line("CREW LEFT TO MOVE:", 19);
        for (std::size_t i = 0; i < crewNames_.size(); ++i) {
            platform::drawText(platform::upper(crewNames_[i]), kX + 10, text.y);
            // With no place free the condition stops early, so the MOVE button is not even drawn.
            if (places > 0 && takeClickOn(qButton(217, static_cast<int32_t>(text.y), 64, 17, "MOVE", 1, 0, 0, 1)))
                moveAcross = i;
            text.y += 19;
        }
    } else {
        text.line("NO MORE CREW LEFT TO MOVE.", 19);
    }
    text.line("THERE ARE " + platform::intToText(maxCrew) + " POSITIONS ON YOUR NEW SHIP.", 8);
    text.line("NOT ALL OF YOUR CREW WILL BE ACCOMMODATED ON THE NEW VESSEL.", 8);
    text.line("PLEASE CHOOSE THE MEMBERS OF YOUR CREW YOU WISH TO MOVE", 8);
    text.line("TO YOUR NEW VESSEL.", 16);

    if (!moved_.empty()) {
        text.line(places == 0 ? std::string("THERE ARE NO MORE PLACES LEFT ON YOUR NEW SHIP.")
                              : "THERE ARE " + platform::intToText(places) + " PLACES OF " +
                                    platform::intToText(maxCrew) + " LEFT.",
                  8);
        text.line("CREW ON BOARD NEW SHIP:", 19);
        for (std::size_t i = 0; i < moved_.size(); ++i) {
            platform::drawText(platform::upper(moved_[i]), kX + 10, text.y);
            const int32_t over = qButton(217, static_cast<int32_t>(text.y), 64, 17, i == 0 ? "YOU" : "MOVE BACK",
                                         1, 0, 0, 1);
            // Entry 0 is the player, who cannot be sent back; the YOU button is just a label.
            if (i > 0 && takeClickOn(over)) moveBack = i;
            text.y += 19;
        }
    } else {
        text.line("YOU'VE NOT MOVED ANY CREW TO THE NEW SHIP YET.", 19);
    }

    bool finished = false;
    if (places == 0) {
        // The warning appears only while somebody would be left behind. Moving a crew member back
        // frees a place, which hides FINISH again.
        if (!crewNames_.empty()) {
            platform::setColor(255, 0, 0);
            platform::drawText("ALL UNMOVED CREW LEFT WILL BE LOST FOR GOOD.", 15, 452);
        }
        platform::setColor(120, 120, 120);
        finished = takeClickOn(qButton(217, 445, 64, 17, "FINISH", 1, 0, 0, 1));
        platform::setColor(255, 255, 255);
    }
    drawCursor();
    platform::flip(-1);

    // One move a frame at most. The name is copied to the other list before the erase destroys it,
    // and appending keeps the order of moving, on which the posts in finish depend.
    if (moveAcross) {
        moved_.push_back(crewNames_[*moveAcross]);
        crewNames_.erase(crewNames_.begin() + static_cast<std::ptrdiff_t>(*moveAcross));
    } else if (moveBack) {
        crewNames_.push_back(moved_[*moveBack]);
        moved_.erase(moved_.begin() + static_cast<std::ptrdiff_t>(*moveBack));
    }
    return finished;
}

void MoveCrewScreen::finish() {
    if (!yourShip) return;
    for (const auto& name : crewNames_) yourShip->removeCrewMember(name);
    // The moved crew leave the posts they held on the old ship first, so that nobody holds two.
    for (std::size_t i = 1; i < moved_.size(); ++i) yourShip->removeCrewMember(moved_[i]);
    yourShip->addCrewmember(you ? you->name : std::string(), "captain", -1);
    static constexpr std::array<const char*, 4> kPosts{"engineer", "navigator", "tactical", "pilot"};
    // Entry 0 is skipped, so posts are counted from i - 1: the third crew member moved (i = 3)
    // becomes tactical, the fifth (i = 5) gets the empty post.
    for (std::size_t i = 1; i < moved_.size(); ++i)
        yourShip->addCrewmember(moved_[i], i - 1 < kPosts.size() ? kPosts[i - 1] : "", -1);
    shipyardSelection = nullptr;
}

int32_t moveCrewScreen(std::vector<std::string> crewNames) {
    // An equal number does not open the screen: 4 places and 4 names return at once, 5 names open
    // it. On this early return finish does not run, so no post changes here.
    if (!yourShip || yourShip->maxCrew >= static_cast<int32_t>(crewNames.size())) return 0;
    MoveCrewScreen screen(std::move(crewNames));
    while (!screen.step()) {
    }
    screen.finish();
    return 0;
}

}  // namespace game
