// Pixel-accurate image collisions: image frames are written into any of 32 layers (a bit mask) with an identity,
// and a frame queried against some layers yields every identity whose opaque pixels meet its own. The game
// writes while drawing and clears all layers once per frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// One image frame as collisions see it: 32-bit pixels row by row with alpha in the top byte (RGBA bytes in
// memory), and its handle, the point of the frame placed at the drawing position. A pixel counts when its
// alpha is not zero. `owner` keeps the pixels alive while the frame sits in a layer.
struct CollisionFrame {
    int width = 0;
    int height = 0;
    const uint32_t* pixels = nullptr;
    float handleX = 0.0f;
    float handleY = 0.0f;
    std::shared_ptr<const void> owner;
};

// Where and how a frame is drawn: position, rotation in degrees (clockwise on screen) and scale.
struct CollisionTransform {
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

// The game object a written frame stands for; queries hand it back as it was written.
using CollisionIdentity = std::shared_ptr<void>;

class CollisionLayers {
public:
    // Writes the frame into every layer whose bit is set in `layers`. Frames without pixels, with zero scale or
    // with positions that are not finite are not written.
    void write(const CollisionFrame& frame, const CollisionTransform& at, uint32_t layers, CollisionIdentity identity);
    // Every identity (once each, in the order written) with a frame in one of `layers` whose counted pixels
    // overlap the counted pixels of `frame` drawn `at`.
    std::vector<CollisionIdentity> query(const CollisionFrame& frame, const CollisionTransform& at,
                                         uint32_t layers) const;
    // Empties every layer.
    void clear();
    size_t writtenCount() const { return entries_.size(); }

private:
    // A frame placed in the world: the mapping from world to frame pixels and the bounding box of world pixels
    // (inclusive) it may cover.
    struct Placed {
        CollisionFrame frame;
        double originU = 0, originV = 0;            // frame coordinates of world point (0, 0)
        double dxu = 0, dxv = 0, dyu = 0, dyv = 0;  // change of frame (u, v) per world step in x and in y
        int minX = 0, minY = 0, maxX = -1, maxY = -1;
    };
    // False when the frame cannot be placed (no pixels, zero scale, not finite).
    static bool place(const CollisionFrame& frame, const CollisionTransform& at, Placed& out);
    // True when some world pixel is covered by counted pixels of both frames.
    static bool pixelsMeet(const Placed& a, const Placed& b);

    struct Entry {
        Placed placed;
        uint32_t layers = 0;
        CollisionIdentity identity;
    };
    std::vector<Entry> entries_;
};

// The game's layers.
CollisionLayers& collisionLayers();

}  // namespace platform
