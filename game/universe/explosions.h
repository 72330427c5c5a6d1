// Frame animations of image strips, the animated explosions of hits and deaths, and the split gates that open
// where a ship enters its split drive. Explosions and gates live in their lists and are advanced and drawn once
// per frame by updateAllExplosions and (for the gates, by the ships floor) hyperSpaceGate::update.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/universe/player_view.h"
#include "platform/image.h"
#include "platform/object_list.h"

namespace game {

// An animation of the frames of an image strip, drawn centred and rotated.
class animation {
public:
    void setExtra(float scale, float rotation);
    // Starts the animation at startFrame with `speed` frames per update for `loops` cycles (a negative count runs
    // for ever); it belongs to `parent` when that is not null. The scale becomes 1 and the rotation 0.
    void setAnimation(platform::ObjectList<animation>* parent, platform::ImagePtr image, int32_t maxFrame,
                      float speed, int32_t startFrame, int32_t loops);
    // Draws the current frame at (x, y) rotated by `angle` at sx x scale x zoom; the drawing state is kept.
    void Draw(int32_t x, int32_t y, float scale);
    // Advances the frame; at the end of a cycle it starts again, and after the last cycle the animation leaves
    // its parent list.
    void update();
    void getRidOfYourself();

    platform::ImagePtr image;
    int32_t maxFrame = 0;
    float frame = 0;
    float speed = 0;
    int32_t loops = 1;  // cycles left
    float angle = 0;
    platform::ObjectList<animation>* parent = nullptr;
    float sx = 0;
};

// An animated explosion at a galaxy point: it plays its nine frames once, growing slowly, then leaves the list.
class explosion {
public:
    static std::shared_ptr<explosion> create(float x, float y);
    // Draws the explosion and advances it. False once its animation has ended: the explosion then leaves
    // explosionList.
    bool update();

    float x = 0, y = 0;
    std::shared_ptr<animation> anim;
    float sx = 1;
};

// A split gate: a swirl that opens where a ship entered its split drive, grows, then closes. It is seen only from
// the player's galaxy-map cell; its life runs down wherever the player is.
class hyperSpaceGate {
public:
    // Draws the gate when the player's ship is in its galaxy-map cell and advances it. False once its life is
    // over: the gate is then done with and leaves hyperSpaceGateList.
    bool update(const PlayerView& player);

    float x = 0, y = 0;
    float life = 0;  // frames left
    int32_t maxLife = 0;
    std::shared_ptr<animation> anim;
    std::string s;    // the name of the ship that opened it
    int32_t goingup = 1;  // 1 while opening
    double grow = 1;      // in double precision, so that opening takes 130 frames and closing 72 (not 131 and 73)
};

extern platform::ObjectList<explosion> explosionList;
extern platform::ObjectList<hyperSpaceGate> hyperSpaceGateList;

// Opens a split gate at (x, y) with its 484 swirling particles, appended to hyperSpaceGateList.
std::shared_ptr<hyperSpaceGate> openHyperSpaceGate(int32_t x, int32_t y, const std::string& shipName);

void updateAllExplosions();

}  // namespace game
