// The tutorial's steps: each one's condition, its hint box and the step that follows.
#include "game/frontend/tutorial.h"

#include <string>
#include <vector>

#include "game/ui_kit/timed_texts.h"
#include "game/base/geometry.h"
#include "game/ships/player_ship.h"
#include "game/frontend/job_console.h"
#include "game/frontend/station_computer.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/text.h"

namespace game {

namespace {

// Walks a new player through the first flight as a state machine: updateTutorial calls update once
// per frame, and the switch on id handles one step per call. A step breaks out until its condition
// holds, then usually shows a hint box, prepares temp and sets the next id. The ids run -1, 0, 1,
// 2, 1001 to 1009, then 99, and only 1005 can go back, to 1004. What temp means depends on the
// step: a time stamp, a distance, or 0 for a wait that has not begun.
constexpr int32_t kBoxStay = 180000;

// A hint box at the left: its title in the big font, the lines below it. A line starting with "\n" stands 28
// pixels below the one before instead of 12.
void hintBox(const std::vector<std::string>& lines, int32_t stay = kBoxStay, bool clearFirst = true) {
    if (clearFirst) fadeOutHintTexties(1);
    int32_t y = platform::graphicsHeight() / 2 + 100;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string text = lines[i];
        // For the welcome box on a screen 768 high, the title is at 484, the next lines at 512 and
        // 524, and the last, which starts with "\n", at 552.
        if (i == 1) y += 28;
        else if (i > 1) y += text.starts_with("\n") ? 28 : 12;
        // The mark only controls the spacing, so it is removed before the text is shown.
        if (text.starts_with("\n")) text.erase(0, 1);
        texty::Create(text, 20, y, stay, 0, 0, 0, i == 0 ? 1 : 0, 0, 1);
    }
}

bool splitEngaged() { return yourShip && yourShip->warp != 0; }

// The player targets a station; its distance then goes into `distance`.
bool targetsStation(int32_t& distance) {
    if (!yourShip || !yourShip->target || yourShip->targetClass != "Station") return false;
    // Written only when the result is true; callers therefore test the result before they read the
    // distance.
    distance = static_cast<int32_t>(getDistance(yourShip->x, yourShip->y, yourShip->targetX, yourShip->targetY));
    return true;
}

bool terminalsClosed() { return computerMode.empty() && jobConsoleOpen == 0; }

}  // namespace

void tutorialPoint::update() {
    // Elapsed times go through wrapSub because a plain signed subtraction that overflowed would be
    // undefined.
    const int32_t now = platform::millisecs();
    int32_t distance = 0;
    switch (id) {
        case -1:
            // The first call only stamps the time; the welcome follows once more than 3500
            // milliseconds have passed.
            temp = now;
            id = 0;
            break;
        case 0:
            if (platform::wrapSub(now, temp) <= 3500) break;
            // Passing false leaves hint texts already on screen in place; the later boxes clear
            // them first.
            hintBox({"Welcome to 2961 Voidrend", "- Use the arrow keys to move", "- Press -W- to split",
                     "\n- Press -F1- at any time to see a help screen"},
                    kBoxStay, false);
            temp = now;
            id = 1;
            break;
        case 1:
            if (!splitEngaged()) break;
            temp = now;
            id = 2;
            break;
        case 2:
            // The wait counts from the moment step 1 saw split engaged: stamped at 10000, the box
            // can come from 10501 on. Dropping split holds the step but does not restart the wait.
            if (!splitEngaged() || platform::wrapSub(now, temp) <= 500) break;
            hintBox({"Damaged split drive detected", "- You need to dock to repair...",
                     "- Select the nearest station by pressing -D-"});
            yourShip->warpOFF();
            temp = 0;
            id = 1001;
            break;
        case 1001:
            if (!targetsStation(distance)) break;
            hintBox({"You targeted a station", "- Target information is shown at the top right",
                     "- Turn your ship towards its yellow icon above", "- Press -W- to engage your split drive"});
            temp = 0;
            id = 1002;
            break;
        case 1002:
            if (!targetsStation(distance)) break;
            // Here temp holds the distance, not a time. At 25000 the step waits; at 19999 it goes
            // on, provided split is still engaged.
            temp = distance;
            if (temp >= 20000 || !splitEngaged()) break;
            hintBox({"Press -W- to disengage split when close to the station"});
            id = 1003;
            break;
        case 1003:
            if (splitEngaged()) break;
            hintBox({"Now get closer to the station", "- You can press -D- to target the closest station",
                     "- Fly towards the yellow icon"});
            id = 1004;
            break;
        case 1004:
            // There are two ways on: close to the targeted station with split off, which shows the
            // box, or already docked, which skips it.
            if (targetsStation(distance) && distance < 900 && !splitEngaged()) {
                hintBox({"Ask the station for docking clearance", "- Press -TAB- to communicate with the station",
                         "- Ask for docking clearance"});
                temp = 0;
                id = 1005;
            } else if (yourShip && yourShip->docked != 0) {
                temp = 0;  // no longer a distance: the next step times its wait from the first docked frame
                id = 1005;
            }
            break;
        case 1005:
            if (yourShip && yourShip->docked != 0) {
                fadeOutHintTexties(1);
                // A temp of 0 means the wait has not begun, so the first docked frame stamps it
                // and later frames measure from there.
                if (temp == 0) temp = now;
                if (platform::wrapSub(now, temp) <= 500) break;
                hintBox({"Welcome on board", "- Looks like the officer on the right wants to talk to you"}, 6000);
                temp = 0;
                id = 1006;
            } else if (targetsStation(distance) && distance > 900) {
                hintBox({"Get closer to the station", "- Press -D- to target the closest station",
                         "- You can use split by pressing -W-"});
                temp = 0;
                // Step 1004 needs less than 900 and this return needs more than 900, so at exactly
                // 900 neither step moves and the boxes do not alternate.
                id = 1004;
            }
            break;
        case 1006:
            if (temp == 0) {
                // The step holds until the ship's loader name is "shuttle" in any letter case, and
                // only then starts the short wait below.
                if (yourShip && platform::lower(yourShip->shipLoaderName) == "shuttle") temp = now;
                break;
            }
            if (platform::wrapSub(now, temp) <= 10) break;
            hintBox({"Have a look around", "- Check the consoles on the right to trade or to find jobs",
                     "- Interact with people and objects by pressing -ENTER-"});
            temp = now;
            id = 1007;
            break;
        case 1007:
        case 1008:
        case 1009:
            // These three steps share one wait. The time keeps running while a terminal is open,
            // so a box that is already due appears once the terminals are closed.
            if (platform::wrapSub(now, temp) <= 15000 || !terminalsClosed()) break;
            if (id == 1007) {
                hintBox({"Review your goals", "- Press -P- to open the personal menu",
                         "- Then press -O- to bring up the contacts screen", "- To view your logs, press -P- and then -T-"});
                temp = now;
            } else if (id == 1008) {
                hintBox({"View the map", "- Press -M- to open the map",
                         "- Then press -C- on the map to switch to the current system"});
                temp = now;
            } else {
                hintBox({"That's it for this tutorial", "- Earn money for a better ship by trading or by taking on jobs",
                         "- Check your contacts for current goals (Press -P-, then -O-)",
                         "- You can press -F1- at any time for help", "- Have fun!"},
                        15000);
                temp = 0;
            }
            // Goes 1007, 1008, 1009 and then 99, where the next call ends the tutorial.
            id = id == 1009 ? 99 : id + 1;
            break;
        case 99:
            tutorial = nullptr;  // the tutorial ends; this object lives on until the caller lets go
            break;
        default:
            break;
    }
}

void createTutorial() { tutorial = std::make_shared<tutorialPoint>(); }
void freeTutorial() { tutorial = nullptr; }

void updateTutorial() {
    // The local copy keeps the object alive while step 99 clears the global pointer; without it,
    // update could be running on a destroyed object.
    if (const auto running = tutorial) running->update();
}

}  // namespace game
