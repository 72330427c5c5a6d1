// Boarding a derelict: the world fades out around the docked ship, then the interior runs, a side-on scene in
// which the player, in a space suit, floats left and right through a dark wreck lit by a helmet flare, among
// slowly turning floating objects, with wind and drone sounds. A crate may hold goods; the door zone undocks,
// and the ship leaves with the launch animation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/sound.h"

namespace game {

class derelict;

// A floating object of the interior, turning and bobbing.
class floatingDerelictThing {
public:
    // Draws y, the turn, the direction and the turning speed, in that order.
    static floatingDerelictThing Create(float atX, int32_t imageFrame);
    // Turns one step and draws frame `frame` of the strip at (x - scrollX, y) plus the bobbing.
    void update(const platform::ImagePtr& strip, int32_t scrollX);

    float x = 0;
    int32_t y = 0;
    int32_t frame = 0;
    float rot = 0;  // degrees
    int32_t direction = 0;  // -1, 0 or 1
    float rot_speed = 0;
};

// The crate of the interior: an amount of one good, given once.
class derelictCrate {
public:
    static derelictCrate Create(int32_t atX, int32_t atY, int32_t good, int32_t tons);
    void Draw(const platform::ImagePtr& strip, int32_t scrollX) const;
    // The goods go into the player's hold (no more than its free room) and the crate is empty.
    void givePlayer();

    int32_t x = 0, y = 0;
    int32_t imageFrame = 0;
    int32_t goodsIndex = 0;  // 0 to 31
    int32_t amount = 0;      // tons
    int32_t empty = 0;
};

// The interior of one derelict: set up on construction, one frame per step, torn down by leave().
class DerelictInterior {
public:
    explicit DerelictInterior(std::shared_ptr<derelict> wreck);
    // One frame; false once the player has left (the frame is still drawn).
    bool step();
    // Fades to black, stops the wind and tears the scene down; the system's name is typed out.
    void leave();

    // The player's position along the wreck, and the label offered this frame ("UNDOCK", "OPEN CRATE" or "").
    float playerX() const { return x_; }
    const std::string& label() const { return label_; }
    const derelictCrate* crate() const { return hasCrate_ ? &crate_ : nullptr; }
    const std::vector<floatingDerelictThing>& floats() const { return floats_; }

private:
    void draw();
    void move();
    void drawDarkness() const;
    void updateDrone();

    std::shared_ptr<derelict> wreck_;
    platform::ImagePtr flare_, crates_, floatsStrip_, suit_;
    derelictCrate crate_;
    bool hasCrate_ = false;
    std::vector<floatingDerelictThing> floats_;
    float x_ = 130, vx_ = 0, frame_ = 0, flareAlpha_ = 0;
    int32_t y_ = 310, facing_ = 1;
    float fade_ = 1;
    float debrisAngle_ = 0;
    std::string label_;
    platform::ChannelId wind_ = 0, drone_ = 0;
};

// The player's boarding of `wreck`, where the ship has docked: the world goes on for 1100 ms, then fades to
// black (at most until 2000 ms); the interior runs until the player leaves; space fades in from black and the
// ship undocks with the launch animation. A load asked for aboard ends the interior and undocks without it.
// Without the wreck (it left the world since the docking) the ship is simply no longer docked.
void boardDerelict(const std::shared_ptr<derelict>& wreck);

}  // namespace game
