// The column of HUD image buttons at the right screen edge, bottom up: tractor beam, buoys with their menu,
// autopilot, personal, ship (and missions), map, missiles with their menu and the recon camera with its menu;
// and the keys that work them.
#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "game/frontend/cockpit.h"
#include "game/base/hud_sounds.h"
#include "game/frontend/info_pages.h"
#include "game/ui_kit/notifications.h"
#include "game/frontend/page_toggles.h"
#include "game/frontend/pages.h"
#include "game/frontend/photographs.h"
#include "game/ui_kit/timed_texts.h"
#include "game/ui_kit/widgets.h"
#include "game/base/draw_helpers.h"
#include "game/base/geometry.h"
#include "game/base/input_sampling.h"
#include "game/base/player_readout.h"
#include "game/base/resources.h"
#include "game/base/sound_helpers.h"
#include "game/ships/player_buoys.h"
#include "game/ships/player_ship.h"
#include "game/ships/ship_orders.h"
#include "game/ships/upgrades.h"
#include "game/ships/weapons.h"
#include "game/stations/conversations.h"
#include "game/stations/missions.h"
#include "game/universe/buoys.h"
#include "game/universe/star_system.h"
#include "game/ships/tractor_beam.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/text.h"

namespace game {

namespace {


// Draws the button column from the bottom of the screen upward and carries out what its buttons
// and keys ask for. drawHudButtons passes a running y through the button functions; one that shows
// its button moves y up, one that does not apply returns early, so the buttons above close the
// gap. Pages open and close through togglePage, which switches the shared activeScreen, and the
// buoy, missile and photo menus keep their state in globals between frames. handleExpertKeys works
// the autopilot and some of the pages by key without drawing. The code reads yourShip unchecked,
// so the player's ship must exist.
void setGrey() { platform::setColor(120, 120, 120); }

// The galaxy map page with its three hints; `hintTime` is how long they stay.
void toggleMapPage(int32_t hintTime, const char* const (&hints)[3]) {
    // The hints are created after togglePage has faded the older texts, so they are not caught by
    // that fade; closing the page creates none. On a 600 pixel high screen they stand at y 464,
    // 474 and 484.
    if (!togglePage({kMapPage}, kMapPage, true)) return;
    const int32_t y = platform::graphicsHeight() / 2 + 164;
    for (int32_t i = 0; i < 3; ++i) texty::Create(hints[i], 12, y + 10 * i, hintTime, 255, 255, 255, 0, 1, 0);
}

// Text drawn turned by -90 degrees (reading upward) at (x, y).
void drawTurnedText(const std::string& text, float x, float y) {
    platform::setRotation(-90);
    platform::drawText(text, x, y);
    platform::setRotation(0);
}

void tractorButton(int32_t x, int32_t& y) {
    // All three conditions return before y changes: no beam fitted, a beam of value 0, or a docked
    // ship.
    const auto beam = getFittedUpgradeOfDepartment("tractor beam");
    if (!beam || beam->value == 0 || yourShip->docked != 0) return;
    if (yourShip->tractor) {
        platform::setColor(0, 255, 0);
        // The button is drawn inside the condition, so it must stay the first operand. With the
        // warp test in front, the button would vanish during warp instead of just ignoring the
        // click.
        if (takeClickOn(drawImageButton(tractorButtonImage, x, y, 0, "TRACTOR BEAM")) && yourShip->warp == 0) {
            playNegativeBeep();
            releaseTractorBeam(yourShip);
        }
    } else {
        // The colour tells green from red by distance and by there being something to pull.
        // Starting the beam also asks that tractorEnabled is the current target, so a click does
        // nothing while another object is targeted.
        const bool inReach = yourShip->targettedObjectDistance < tractorRange() && yourShip->tractorEnabled;
        platform::setColor(inReach ? 45 : 200, inReach ? 200 : 45, 45);
        if (takeClickOn(drawImageButton(tractorButtonImage, x, y, 0, "")) && yourShip->tractorEnabled &&
            yourShip->tractorEnabled == yourShip->target) {
            playHudSound(-1);
            yourShip->tractor = tractorBeam::Create(yourShip, yourShip->target);
        }
    }
    setGrey();
    y -= 25;
}

// The buoys the player dropped, among the bodies of the universe.
std::vector<std::shared_ptr<buoy>> placedBuoys() {
    // Gathered anew on each call, so no list of dropped buoys has to be kept in step with the
    // universe. The shared pointers hold the buoys alive while the menu is drawn, and a buoy whose
    // dropper is gone locks to null and does not match.
    std::vector<std::shared_ptr<buoy>> placed;
    if (!universe) return placed;
    for (const auto& b : universe->bodies)
        if (auto dropped = std::dynamic_pointer_cast<buoy>(b); dropped && dropped->droppedBy.lock() == yourShip)
            placed.push_back(std::move(dropped));
    return placed;
}

void buoyButton(int32_t x, int32_t& y) {
    const auto placed = placedBuoys();
    const int32_t carried = yourShip->countUpgradesOwnedOfDept("buoy");
    const int32_t total = static_cast<int32_t>(placed.size()) + carried;
    if (total == 0 || yourShip->docked != 0) return;

    platform::setAlpha(0.8f);
    setGrey();
    if (takeClickOn(drawImageButton(buoyImage, x, y, 0, "buoys (B)")) || hudShortcut('B')) {
        playHudSound(-1);
        // buoyMenuWidth is both the open flag and the animation: 0 is closed, 1 starts the growth,
        // and the easing below carries it toward 50 per buoy.
        buoyMenuWidth = buoyMenuWidth == 0 ? 1 : 0;
        if (buoyMenuWidth != 0) buoyMenuTime = platform::millisecs();
    }
    if (buoyMenuWidth != 0) {
        buoyMenuWidth =
            platform::toInt(easeValue(static_cast<float>(buoyMenuWidth), static_cast<float>(total * 50), 5, -1));
        // Entries accept a click once the width has passed all but the last buoy's share: with
        // three buoys it grows toward 150 and they work above 100. Before that, takeClickOn still
        // runs but the choice is dropped.
        const bool ready = buoyMenuWidth > (total - 1) * 50;
        int32_t entryX = platform::graphicsWidth() - 50;
        // Carried buoys come first, from the right. On an 800 pixel wide screen two of them stand
        // at 750 and 727. The step sits in the loop header so that the continues below still
        // advance it.
        for (int32_t i = 0; i < carried; ++i, entryX -= 23) {
            platform::setColor(15, 140, 15);
            if (!takeClickOn(drawImageButton(buoyImage, entryX, y, 0, "")) || !ready) continue;
            // Refused before anything changes, so the buoy stays aboard and the menu stays open
            // for another try.
            if (yourShip->warp != 0) {
                postInformation("You cannot drop a buoy while splitting. Disengage your split-engine first.", 0, 0);
                continue;
            }
            dropBuoy(yourShip, platform::toInt(yourShip->x), platform::toInt(yourShip->y), 300000);
            platform::removeFirst(yourShip->upgrades, "STANDARD BUOY");
            buoyMenuTime = platform::millisecs();
            buoyMenuWidth = 0;
        }
        // An extra step leaves one empty place between carried and dropped buoys: after 750 and
        // 727 the first dropped one stands at 681 instead of 704.
        entryX -= 23;
        for (const auto& dropped : placed) {
            setGrey();
            const bool chosen = takeClickOn(drawImageButton(buoyImage, entryX, y, 0, "")) && ready;
            platform::setColor(255, 255, 255);
            // The buoy's system is held weakly, so the label ends after the arrows when that
            // system no longer exists.
            const auto home = dropped->s.lock();
            drawTurnedText(platform::upper(dropped->name) + " >> " + (home ? home->name : ""),
                           static_cast<float>(entryX + 5), static_cast<float>(y - 7));
            if (chosen) {
                playHudSound(-1);
                yourShip->targetObject(dropped, 0);
                buoyMenuTime = platform::millisecs();
                buoyMenuWidth = 0;
            }
            entryX -= 23;
        }
    }
    platform::setAlpha(1);
    setGrey();
    y -= 25;
}

// Switches the autopilot; switching it off also leaves the split drive and drops every order.
void toggleAutopilot() {
    yourShip->autopilot = yourShip->autopilot != 0 ? 0 : 1;
    if (yourShip->autopilot != 0) return;
    if (yourShip->warp != 0) yourShip->warpOFF();
    yourShip->clearAllTasks();
}

// Opens the ship information page (its report revealed stage by stage again) or closes a page of the ship.
void toggleShipPage() {
    // togglePage returns true only when it opened the page, so closing does not restart the
    // reveal.
    if (togglePage(kShipPages, kShipInfoPage, false)) restartReportReveal();
}

void autopilotButton(int32_t x, int32_t& y) {
    if (yourShip->hasUpgrade("autopilot") == 0 || yourShip->docked != 0) return;
    const bool hasTarget = static_cast<bool>(yourShip->target);
    // Without a target the button stays in place but nearly transparent, and a press on it or on Z
    // is ignored further down.
    platform::setAlpha(hasTarget ? 0.8f : 0.2f);
    if (yourShip->autopilot != 0) {
        platform::setColor(0, 255, 0);
    } else if (!hasTarget) {
        setGrey();
    } else if (playerReadout.newlyTargettedItemAlpha > 0) {
        platform::setColor(0, 0, 255);
        // A freshly set target turns the button blue until this value runs out. At 0.01 a frame,
        // these steps alone take about 50 frames from 0.5.
        playerReadout.newlyTargettedItemAlpha -= 0.01f;
    } else {
        setGrey();
    }
    const std::string task =
        yourShip->tasks.empty() ? "AUTOPILOT" : platform::upper(yourShip->tasks.first()->description);
    const bool pressed = takeClickOn(drawImageButton(hudAutopilotImage, x, y, 1, task + " (Z)")) || hudShortcut('Z');
    if (pressed && hasTarget) toggleAutopilot();
    platform::setAlpha(1);
    setGrey();
    y -= 35;
}

// The missile button with its row of pips (one per missile, red from the armed one's first), or, while its menu
// is open, one button per kind of missile carried to choose which to arm.
void missileButton(int32_t x, int32_t& y) {
    const auto& missiles = yourShip->missilesOnBoard;
    if (missiles.empty()) return;
    // Comes after the empty test, so there is a first missile to arm. The key always goes back to
    // the front of the list, whatever was armed.
    if (hudShortcut('R')) yourShip->armedMissile = missiles.first();

    setGrey();
    if (takeClickOn(drawImageButton(missilesImage, x, y, 0, ""))) {
        playNegativeBeep();
        missileMenuOpen = missileMenuOpen == 0 ? 1 : 0;
        // The missile and photo menus spread over the same strip left of the column, so opening
        // one closes the other; photoButton does the same in return.
        if (missileMenuOpen != 0) photoMenuOpen = 0;
    }
    const int32_t width = platform::graphicsWidth();
    if (missileMenuOpen == 0) {
        bool armedSeen = false;
        auto pipX = static_cast<float>(width - 7);
        for (const auto& missile : missiles) {
            // Missiles are compared by pointer, and several pips may match the armed one;
            // armedSeen lets just the first of them turn red. On an 800 pixel wide screen the pips
            // run left from 793 in steps of 2.
            const bool armed = !armedSeen && missile == yourShip->armedMissile;
            armedSeen = armedSeen || armed;
            platform::setColor(armed ? 255 : 240, armed ? 0 : 240, armed ? 0 : 240);
            platform::drawRect(pipX, static_cast<float>(y + 22), 1, 4);
            pipX -= 2;
        }
    } else {
        std::map<std::string, int32_t> counts;  // ascending by name
        // Counting by lower-case name folds spellings that differ in case into one entry. The
        // map's order keeps the entries in place from frame to frame: at a width of 800 the first
        // is at 751, the next at 726.
        for (const auto& missile : missiles) ++counts[platform::lower(missile->name)];
        const std::string armedName = yourShip->armedMissile ? platform::lower(yourShip->armedMissile->name) : "";
        int32_t offset = 24;
        for (const auto& [name, count] : counts) {
            const int32_t entryX = width - 25 - offset;
            offset += 25;
            const auto kind = getWeaponByName(name);
            if (name == armedName) platform::setColor(255, 0, 0);
            else setGrey();
            const bool chosen = takeClickOn(drawImageButton(kind ? kind->image : nullptr, entryX, y, 0, ""));
            platform::setColor(255, 255, 255);
            drawTurnedText(">> " + platform::upper(name), static_cast<float>(entryX + 8), static_cast<float>(y - 3));
            drawTurnedText(platform::intToText(count), static_cast<float>(entryX + 18), static_cast<float>(y + 20));
            // A name getWeaponByName does not know still shows its count, without an image, but
            // cannot be armed.
            if (!chosen || !kind) continue;
            // Arms the object found by name, not one taken from missilesOnBoard; the menu compares
            // names for its red entry, so the highlight does not depend on which of the two is
            // armed.
            yourShip->armedMissile = kind;
            playSoundAtDistance(selectMissileSound, 1);
            notifyImage(kind->image, 2500);
            missileMenuOpen = 0;
        }
    }
    setGrey();
    y -= 35;
}

// Takes y by value, unlike the other buttons, because it is the topmost and nothing is placed
// above it.
void photoButton(int32_t x, int32_t y) {
    if (yourShip->hasUpgrade("recon camera") == 0) return;
    platform::setAlpha(0.8f);
    setGrey();
    if (takeClickOn(drawImageButton(cameraImage, x, y, 0, photoMenuOpen == 0 ? "PHOTOGRAPHS" : ""))) {
        if (photoMenuOpen == 0) {
            missileMenuOpen = 0;
            photoMenuOpen = 1;
            playHudSound(-1);
            fadeOutTexties(1);
        } else {
            photoMenuOpen = 0;
            playNegativeBeep();
        }
        // Cleared on opening and on closing alike, so no photo stays selected from an earlier
        // visit.
        selectedPhoto = nullptr;
    }
    platform::setAlpha(1);
    if (photoMenuOpen == 0) return;

    const int32_t width = platform::graphicsWidth();
    const auto count = static_cast<int32_t>(photos.size());
    platform::setColor(255, 255, 255);
    drawTurnedText("TAKE PHOTOGRAPH - " + platform::intToText(count) + "/3", static_cast<float>(width - 44),
                   static_cast<float>(y - 10));
    drawTurnedText("SHOW PHOTOGRAPHS", static_cast<float>(width - 68), static_cast<float>(y - 10));
    setGrey();
    if (takeClickOn(drawImageButton(cameraImage, width - 49, y, 0, ""))) takePhotograph();
    // This toggle does not go through togglePage: opening the photographs leaves the current texts
    // alone, while closing fades them.
    if (takeClickOn(drawImageButton(cameraImage, width - 73, y, 0, ""))) {
        if (activeScreen == kPhotographsPage) {
            activeScreen = kNoPage;
            fadeOutTexties(1);
            playNegativeBeep();
        } else {
            activeScreen = kPhotographsPage;
            playHudSound(-1);
        }
    }
}

}  // namespace

// Any page in the list being open counts as open, so the call closes it rather than switching to
// `page`. fadeOnClose matters for closing only; opening always fades the texts of the page before.
bool togglePage(std::initializer_list<int32_t> pages, int32_t page, bool fadeOnClose) {
    if (std::find(pages.begin(), pages.end(), activeScreen) != pages.end()) {
        activeScreen = kNoPage;
        if (fadeOnClose) fadeOutTexties(1);
        playNegativeBeep();
        return false;
    }
    playHudSound(-1);
    activeScreen = page;
    fadeOutTexties(1);
    return true;
}

void drawHudButtons() {
    if (conversationActive != 0) return;
    resetDrawing();
    setGrey();
    const int32_t x = platform::graphicsWidth() - 25;
    // On a 600 pixel high screen the lowest button is at 550. With a tractor beam, no buoys and an
    // autopilot, the autopilot comes at 525 and PERSONAL at 490; docked, the first three are
    // skipped and PERSONAL drops to 550.
    int32_t y = platform::graphicsHeight() - 50;

    tractorButton(x, y);
    buoyButton(x, y);
    autopilotButton(x, y);

    // Set again because the buoy and autopilot buttons leave alpha at 1 when they were drawn.
    platform::setAlpha(0.8f);
    setGrey();
    if (takeClickOn(drawImageButton(youInfoImage, x, y, 0, "PERSONAL (P)")) || hudShortcut('P'))
        togglePage(kPersonalPages, kPersonalPage, true);
    y -= 25;

    const bool missions = playerHasActiveMissions();
    if (takeClickOn(drawImageButton(shipInfoImage, x, y, 0, missions ? "" : "SHIP (S)")) || hudShortcut('S'))
        toggleShipPage();
    if (missions) {
        platform::setColor(255, 0, 0);
        if (takeClickOn(drawImageButton(missionInfoImage, x - 21, y, 0, "MISSIONS (I)")) || hudShortcut('I'))
            togglePage(kShipPages, kMissionsPage, false);
        setGrey();
    } else if (hudShortcut('I')) {
        postInformation("You do not have any active missions!", 1, 0);
    }
    y -= 25;

    // togglePage's result goes straight into the flag: help labels are on after F1 opened the help
    // page and off after it closed it.
    if (hudShortcut(platform::key::kF1)) helpLabelsOn = togglePage({kHelpPage}, kHelpPage, false) ? 1 : 0;

    if (takeClickOn(drawImageButton(mapButtonImage, x, y, 0, "MAP (M)")) || hudShortcut('M')) {
        static constexpr const char* kHints[3] = {"Hold down -N- to see visible systems",
                                                  "Press -C- to open current system",
                                                  "Mouse-over Systems to see information"};
        toggleMapPage(20000, kHints);
    }
    y -= 35;

    missileButton(x, y);
    photoButton(x, y);
    // Leaves full alpha and white for whatever is drawn after the column.
    platform::setAlpha(1);
    platform::setColor(255, 255, 255);
}

bool handleExpertKeys() {
    // On the chat page no key is read here, so typing a Z or an M does not switch the autopilot or
    // the map.
    if (activeScreen == kChatPage) return true;
    if (keyHitThisFrame('Z') > 0) {
        if (!yourShip->target) {
            // Z without a target forces the autopilot off, leaving orders and split drive as they
            // are. It is the one path returning false, and the other keys are not looked at in
            // that call.
            yourShip->autopilot = 0;
            return false;
        }
        // Switched on, too, the autopilot takes the ship out of the split drive first.
        if (yourShip->autopilot == 0 && yourShip->warp != 0) yourShip->warpOFF();
        toggleAutopilot();
    }
    if (keyHitThisFrame('M') > 0) {
        static constexpr const char* kHints[3] = {"Hold down 'N' to see visible systems",
                                                  "Press 'C' to open current system",
                                                  "Mouse-over Systems to see information"};
        toggleMapPage(4000, kHints);
    }
    if (keyHitThisFrame(platform::key::kF1) > 0) togglePage({kHelpPage}, kHelpPage, false);
    if (keyHitThisFrame('S') > 0) toggleShipPage();
    if (keyHitThisFrame('P') > 0) togglePage(kPersonalPages, kPersonalPage, false);
    return true;
}

}  // namespace game
