// Junk: piles of slowly turning scrap that entering a star system scatters (from the system's own seed, so a
// system's piles are the same on every visit) and that are drawn only near the player.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/universe/player_view.h"
#include "platform/image.h"
#include "platform/object_list.h"

namespace game {

class system;

class junk {
public:
    // A piece at (x, y) of `in` with that picture (a frame of `frames` drawn at random), a random scale,
    // rotation and turning speed; appended to junkList.
    static std::shared_ptr<junk> Create(int32_t atX, int32_t atY, const std::shared_ptr<system>& in,
                                        platform::ImagePtr picture, int32_t frames);
    // Draws the piece when it lies in the player's system near the camera, turning it a little.
    void update(const PlayerView& player);

    float x = 0, y = 0;
    int32_t gridx = 0, gridy = 0;
    std::weak_ptr<system> sys;  // the universe owns it
    int32_t frame = 0;  // -1 draws the first frame
    platform::ImagePtr image;
    float rotation = 0;
    float rot_speed = 0;  // degrees per drawn frame
    float sx = 1;         // scale
};

// Every piece, in creation order.
extern platform::ObjectList<junk> junkList;
// The single junk pictures of "data/images/junk/" (each turning about a random point) and the strip of
// "data/images/anim.png".
extern std::vector<platform::ImagePtr> junkImages;
extern platform::ImagePtr junkAnimImage;

// Loads the junk pictures at start-up.
void loadJunkImages();
// Scatters `count` pieces within `spread` of (x, y), in the system nearest to that point.
void createJunkPile(int32_t atX, int32_t atY, int32_t spread, int32_t count);
// Every piece's update, once per frame; only pieces near the player's ship are drawn.
void updateAllJunk(const PlayerView& player);

}  // namespace game
