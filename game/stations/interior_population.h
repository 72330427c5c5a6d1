// The scene of a station's interior, built on every visit before its loop starts: the picture layers of
// corridor and bar, the monitor frame of the station computer, the bar's news screen, the two consoles, the
// player's figure and the crowd (sitters, the station's people standing at the bar, figures in the foreground,
// the bar droid, the teller of a nearby space battle, drink droids, a sloucher, a police officer, the special
// figures of pirate stations, the plot character of the walker base and three fixed figures at one station).
//
// The shared random generator has been seeded from the station's name before the building starts and is
// reseeded from it between the groups, so that the layers, consoles, sitters and standers are the same on
// every visit with the same people; the rest of the crowd is drawn from the clock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/stations/interior_figures.h"
#include "platform/image.h"

namespace game {

class spaceBattle;
class station;

// 1 while a police officer stands in the corridor.
inline int32_t policeOfficerPresent = 0;

// The figures and pictures a visit keeps beside the scene's lists.
struct InteriorCast {
    std::shared_ptr<station_person> tradeConsole, jobConsole, barDroid;
    // The officer, or the plot character at the walker base; null when none.
    std::shared_ptr<station_person> officer;
    std::vector<std::shared_ptr<station_person>> drinkDroids;
    // The figure telling of a space battle near the station's system, and that battle; null when none.
    std::shared_ptr<station_person> battleTeller;
    std::shared_ptr<spaceBattle> battle;
    platform::ImagePtr newsScreen, newsOverlay;  // the bar's news screen strips
    platform::ImagePtr blastDoor;
    float doorFrame = 5.0f;
    float consoleFrameStep = 0;  // the step of both consoles' screens: the one chosen last
    bool walkerBase = false;
};

// Builds the scene of the station into the scene's lists and the cast, the generator seeded from its name.
InteriorCast buildStationScene(const station& at);

// One step of the building: every figure standing within 38 pixels of a special figure ("well special"), the
// player's figure too, moves 30 pixels to the right, so that no one stands in front of it. The player's x is a
// screen position compared with the others' scene places, so at a pirate station the player may start 30 pixels
// right of the door.
void makeRoomAroundSpecialFigures();

}  // namespace game
