// Nebulae: the cloud effect shown inside a nebula and the galaxy map's grid of them. Not built yet: start-up
// creates no clouds and the grid only keeps its picture.
#pragma once

#include <memory>

#include "platform/image.h"

namespace game {

class nebulaCloudEffect {
public:
    static void setupNebulaClouds() {}
};

class nebulaGrid1 {
public:
    void setImage(platform::ImagePtr picture) { image = std::move(picture); }

    platform::ImagePtr image;
};

inline std::shared_ptr<nebulaGrid1> nebulaGrid;

}  // namespace game
