// Nebulae: the cloud effect shown inside a nebula and the galaxy map's grid of them. Not built yet: start-up
// creates no clouds and the grid only keeps its picture.
#pragma once

#include <memory>

#include "platform/image.h"
#include "platform/object_list.h"

namespace game {

class nebulaCloudEffect {
public:
    static void setupNebulaClouds() {}
    void update() {}
};

// The clouds of the nebula overlay; start-up creates none yet.
inline platform::ObjectList<nebulaCloudEffect> nebulaCloudList;

// The nebulae's per-frame distance updates and overlay; nothing is shown yet.
inline void updateNebulas(int /*force*/) {}

class nebulaGrid1 {
public:
    void setImage(platform::ImagePtr picture) { image = std::move(picture); }
    // Hides every cell of the grid again (a new game); no cell is shown yet.
    void clear() {}
    // Uncovers one more random piece of the galaxy map (a docking's reward). Not built yet: nothing is shown.
    void showNewRandomPiece() {}

    platform::ImagePtr image;
};

inline std::shared_ptr<nebulaGrid1> nebulaGrid;

}  // namespace game
