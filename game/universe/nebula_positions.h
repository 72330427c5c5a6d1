// Nebula positions: circles of the galaxy map (centre and radius in map pixels) read from a plain text file of
// "x,y,radius" lines, each keeping its distance to the player's ship on the map (see nebulae.h for the effects).
// Also the aids for placing nebulae by hand on the map and writing the file back, which play does not use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/universe/player_view.h"
#include "platform/object_list.h"

namespace game {

class nebulaPosition {
public:
    // A nebula with its next distance update staggered by Rand(0, 40) ms; appended to nebulaPositionList.
    static std::shared_ptr<nebulaPosition> createNebulaPosition(int32_t mapx, int32_t mapy, int32_t radius);
    // Reads every line of the file as a nebula. A missing file is a GalaxyError.
    static void loadNebulaPositions(const std::string& path);
    // Writes every nebula as a line "x,y,radius" (the radius as a decimal number), replacing the file whole;
    // false when it could not be written.
    static bool saveNebulaPositions(const std::string& path);

    // Editing aids on the galaxy map, whose pixels are the nebulae's units. drawOnMap draws every nebula's
    // circle. editNebulaWithMouse, once a frame: a left click with left Shift held makes a nebula at the mouse,
    // and while the button stays down its radius follows the mouse (editedNebula holds it until the release).
    static void drawOnMap();
    static void editNebulaWithMouse();

    // Every nebula's update, in list order.
    static void updateAll(int32_t force, const PlayerView& player);
    // Every 40 ms (or when forced) the distance to the player's map position, and when this is the last nebula of
    // the list, the list sorted nearest first. Clears `closest`.
    void update(int32_t force, const PlayerView& player);
    int32_t getDistanceFrom(int32_t x, int32_t y) const;

    int32_t mapx = 0, mapy = 0;
    float radius = 0;
    int32_t visible = 0;
    int32_t closest = 0;
    float dis = 0;
    int32_t m = 0;
    int32_t m2 = 40;
    float alpha = 0, alpha2 = 0;
};

extern platform::ObjectList<nebulaPosition> nebulaPositionList;
// The nebula being sized by editNebulaWithMouse; null otherwise.
inline std::shared_ptr<nebulaPosition> editedNebula;

}  // namespace game
