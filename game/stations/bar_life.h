// What moves and sounds in the station interior without the player's doing: the bar droid that patrols behind
// the bar and calls out, the drink droids wandering in front, the consoles' screens, the blast door that opens
// when the player comes near, the bar's news screen with its broadcasts and adverts, the station ticker and the
// public announcements, and the teller's calls for pilots while a space battle is fought nearby. The interior
// loop calls these steps every frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/image.h"
#include "platform/sound.h"

namespace game {

class station;
class station_person;
struct InteriorCast;

// The bar's news screen: broadcasts (mode 1) and adverts (mode 0). Kept between visits; the mode and overlay
// frame are chosen again on each arrival.
struct NewsScreenState {
    int32_t mode = 0;
    int32_t frame = 0;         // the overlay's frame
    int32_t modeStart = 0;     // ms: start of the broadcast
    int32_t flickerTime = 0;   // ms: last change of the broadcast picture
    int32_t flickerFrame = 0;  // the screen's frame during a broadcast, 1..4
    int32_t frameTime = 0;     // ms: last change of the overlay
    int32_t frameDelay = 0;    // ms until the next overlay of a broadcast
};
inline NewsScreenState newsScreenState;

// The bar droid's patrol, idling and calls; `atWalkerBase` picks its lines (silent there once the plot moves on).
void updateBarDroid(const std::shared_ptr<station_person>& droid, bool atWalkerBase);
// Now and then the battle teller calls for pilots to join the battle, while it is not leaving and no
// conversation runs; once no battle is near the station `at` any more, it starts to leave.
void updateBattleTeller(const InteriorCast& cast, const station& at);
// The drink droids' frames and wandering.
void updateDrinkDroids(InteriorCast& cast);
// The blast door opens while the player stands in front of it and closes otherwise; drawn tinted by the system.
void drawBlastDoor(InteriorCast& cast, bool inExitZone);
// Each console's screen switches now and then between still and animating.
void updateConsoleScreens(InteriorCast& cast);
// Runs and draws the news screen at the scene position (x, y).
void drawAnimatedSign(int32_t x, int32_t y, const platform::ImagePtr& screen, const platform::ImagePtr& overlay);

// The station ticker: a strip of alien glyphs or a line of news scrolling once through a window in the wall.
struct StationTicker {
    platform::ImagePtr picture;
    platform::ImagePtr frame;  // the window's frame
    float offset = 0;
};
// A ticker picture drawn into the back buffer and grabbed from it; the back buffer is cleared afterwards.
platform::ImagePtr makeStationTicker(const station& at);
void drawStationTicker(StationTicker& ticker);

// Public announcements while station chatter is on: a random announcement after `delay` seconds, then every
// 23 to 50 seconds.
struct Announcements {
    platform::SoundPtr sound;
    platform::ChannelId channel = 0;
    int32_t delay = 0;     // seconds
    int32_t lastTime = 0;  // ms
};
void updateAnnouncements(Announcements& announcements);

}  // namespace game
