// Nebulae: the cloud overlay shown while the player's ship is inside the nearest nebula (which also slows the
// ship, shakes the screen on entry and lights the cockpit lamp), and the galaxy map's 20 x 20 grid of nebula
// cells, one revealed at random on each docking.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "game/universe/player_view.h"
#include "platform/image.h"
#include "platform/object_list.h"

namespace game {

class nebulaPosition;

// One cloud of the overlay, in screen space: it drifts against the camera's scroll by its depth, turns slowly and
// wraps at the screen edges.
class nebulaCloudEffect {
public:
    // A cloud at a random screen point in the nebula's brown, most often a dust picture, one in five a large
    // rock-debris picture.
    static std::shared_ptr<nebulaCloudEffect> Create();
    // Makes the 30 clouds of nebulaCloudList (start-up).
    static void setupNebulaClouds();
    // Draws every cloud at `alpha`, moving it once more; nothing below 0.001.
    static void handleHowNebulaIsSeen(float alpha);

    void update();
    // Brings a cloud that left the screen by more than its margin back in at the opposite edge.
    void captureToScreen();
    void Draw();

    float x = 0, y = 0;  // screen position of the centre
    int32_t z = 0;
    float vx = 0, vy = 0;  // this frame's camera scroll
    double a = 0;          // alpha
    int32_t r = 109, g = 54, b = 37;
    float depth = 0;  // parallax factor
    float sx = 1;     // scale
    int32_t ji = 0;   // dust picture index
    platform::ImagePtr image;
    float angle = 0;
    float drawx = 0, drawy = 0;  // position before the last move
    int32_t mode_d = 550;        // wrap margin in pixels
    int32_t rd = 0;              // 1 turns clockwise
};

// The clouds of the nebula overlay.
inline platform::ObjectList<nebulaCloudEffect> nebulaCloudList;
// The nebula nearest to the player's ship after the last update; null before.
inline std::shared_ptr<nebulaPosition> nearestNebula;
// The overlay's strength: the target inside a nebula (up to 0.7 at the centre) and the eased value shown.
inline float nebulaTargetIntensity = 0, nebulaIntensity = 0;

// 1 while the player's ship is inside the nearest nebula, which slows it; set by updateNebulas.
inline int32_t playerInNebula = 0;

// Once per frame: the nebulae's distances to the player's ship, entering and leaving the nearest one, and the
// overlay.
void updateNebulas(int32_t force, const PlayerView& player);

// The galaxy map's grid of nebula cells; a cell is 0 while hidden.
class nebulaGrid1 {
public:
    static constexpr int32_t kCells = 20;

    // The grid picture; a cell is a twentieth of its width and height.
    void setImage(platform::ImagePtr picture);
    void showAll();
    void clear();
    // Reveals one hidden cell found within 362 random tries; nothing when every try meets a revealed cell.
    void showNewRandomPiece();
    // Revealed cells in percent (each cell counts a quarter), 0 to 100.
    int32_t countPartsFoundPercentage() const;
    // The revealed cells over the map with their part of the grid picture, lit additively; the cell (hix, hiy)
    // in green. After the first lit piece the blend stays additive, for the cells after it and for what the
    // caller draws next.
    void drawGrid() const;
    // A test pattern: every cell, column by column, revealed with a chance of 1 in 6 and hidden otherwise.
    void testRandom();
    // Debugging aid: the cell under the map position (x, y), for a grid whose top-left cell is drawn at (a, b),
    // becomes the highlighted cell (hix, hiy), which is traced. Nothing without a grid picture (no cell size).
    void highlightPlayersCurrentGrid(int32_t a, int32_t b, int32_t x, int32_t y);

    std::array<std::array<int32_t, kCells>, kCells> grid{};  // [column][row]
    int32_t vx = 0, vy = 0;  // cell size in pixels
    platform::ImagePtr image;
    int32_t hix = 0, hiy = 0;
};

inline std::shared_ptr<nebulaGrid1> nebulaGrid;

}  // namespace game
