// Drifting debris: 22 small pieces of junk floating past the screen with a slight parallax, turning slowly; they
// can be pushed (the split drive) and shot. How many may show at once depends on the star system, and is 0
// inside a nebula. A piece that leaves the screen is placed again on a circle around the screen centre, or hidden.
#pragma once

#include <cstdint>
#include <memory>

#include "game/universe/player_view.h"
#include "platform/object_list.h"

namespace game {

class spaceShit : public std::enable_shared_from_this<spaceShit> {
public:
    // Velocity along `angle` (degrees) by `force`, added to what it has.
    void push(float angle, float force);
    // A new spin, and a place on the circle of radius 975 about the screen centre; the push velocity is kept.
    void setup();
    // Near a station (or without a player's ship) the piece comes back, now and then, while fewer than the
    // limit are on screen; otherwise it is hidden. With the player's ship far from any station nothing changes.
    void replaceShit(const PlayerView& player);
    // Drifts, turns, and draws itself into the screen and collision layer 1 when shown and the player's ship is
    // not in split drive.
    void update(const PlayerView& player);

    int32_t index = 0;  // frame of junkAnimImage
    float x = 0, y = 0;  // screen position
    float ang = 0;
    int32_t onScreen = 0;
    int32_t visible = 0;
    int32_t delta = 650;  // margin beyond the screen before it is replaced
    float turn = 0;       // degrees per frame
    float depth = 0;      // parallax factor
    float vx = 0, vy = 0;  // push velocity
};

// The pieces, and the most of them that may be on screen at once.
inline platform::ObjectList<spaceShit> spaceShitList;
inline int32_t spaceShitLimit = 0;

// Pieces destroyed by the player's bullets, reset and read by the junk-clearing missions.
inline int32_t junkDestroyedCount = 0;

// Makes the 22 pieces (start-up).
void createSpaceShit();
// Every piece's update, once per frame.
void updateAllSpaceShit(const PlayerView& player);
// Sets the most pieces that may be on screen (0: none is shown again).
void setSpaceShitVisible(int32_t count);
int32_t countSpaceShitOnScreen();

// The pull of the player's split drive building up: every piece is pushed toward the screen centre, along
// getAngle(screen centre, piece) - 270 (truncated), by (0.45 - 0.002 x its screen distance from the centre) x 0.2.
void pullSpaceShitTowardScreenCentre();

}  // namespace game
