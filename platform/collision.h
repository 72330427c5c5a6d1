// Pixel-accurate image collisions: image frames are written into any of 32 layers (a bit mask) with an identity,
// and a frame queried against some layers yields every identity whose opaque pixels meet its own. The game
// writes while drawing and clears all layers once per frame. A pixel counts when its alpha is not zero. Queries
// look only at the frames written near them: the first query after a write sorts the written frames into a grid.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/image.h"

namespace platform {

// Where and how a frame is placed: position, rotation in degrees (clockwise on screen) and scale, about the
// image's handle, as drawing places it.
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
    // Writes the frame into every layer whose bit is set in `layers`; the layers keep the image alive until
    // cleared. A null image, a frame it lacks, zero scale or a position that is not finite writes nothing.
    void write(const ImagePtr& image, int frame, const CollisionTransform& at, uint32_t layers,
               CollisionIdentity identity);
    // Every identity (once each, in the order written) with a frame in one of `layers` whose counted pixels
    // overlap the counted pixels of the frame placed `at`.
    std::vector<CollisionIdentity> query(const ImagePtr& image, int frame, const CollisionTransform& at,
                                         uint32_t layers) const;
    // The same into `hits` (emptied first), so that a caller asking every frame reuses its storage.
    void query(const ImagePtr& image, int frame, const CollisionTransform& at, uint32_t layers,
               std::vector<CollisionIdentity>& hits) const;
    // Empties every layer.
    void clear();
    size_t writtenCount() const { return entries_.size(); }

private:
    // A frame placed in the world: the mapping from world to frame pixels and the bounding box of world pixels
    // (inclusive) it may cover.
    struct Placed {
        ImagePtr image;
        FrameView frame;
        double originU = 0, originV = 0;            // frame coordinates of world point (0, 0)
        double dxu = 0, dxv = 0, dyu = 0, dyv = 0;  // change of frame (u, v) per world step in x and in y
        int minX = 0, minY = 0, maxX = -1, maxY = -1;
    };
    // False when the frame cannot be placed.
    static bool place(const ImagePtr& image, int frame, const CollisionTransform& at, Placed& out);
    // True when some world pixel is covered by counted pixels of both frames.
    static bool pixelsMeet(const Placed& a, const Placed& b);

    struct Entry {
        Placed placed;
        uint32_t layers = 0;
        CollisionIdentity identity;
    };
    // The entries' boxes by square cells of 2^shift world pixels over the box of them all (a compressed table:
    // cell c holds cellEntries[cellStart[c] .. cellStart[c + 1]), in the order written); an entry over more
    // than a few cells stands in `wide` instead, which every query looks at.
    struct Grid {
        bool stale = true;
        int64_t originX = 0, originY = 0;
        int shift = 0, columns = 0, rows = 0;
        std::vector<uint32_t> cellStart, cellEntries, wide;
    };
    void buildGrid() const;
    // Into `found`: the entries whose cells meet the box, in the order written, once each.
    void entriesNear(const Placed& box, std::vector<uint32_t>& found) const;

    std::vector<Entry> entries_;
    mutable Grid grid_;
    mutable std::vector<uint32_t> near_;  // a query's entries, kept so that a query allocates nothing
};

// The game's layers, used with the drawing state: the frame is placed where drawImage(image, x, y, frame) would
// draw it now (origin, rotation and scale of the current drawing state, the image's handle).
CollisionLayers& collisionLayers();
void collideWrite(const ImagePtr& image, float x, float y, int frame, uint32_t layers, CollisionIdentity identity);
std::vector<CollisionIdentity> collideQuery(const ImagePtr& image, float x, float y, int frame, uint32_t layers);
void collideQuery(const ImagePtr& image, float x, float y, int frame, uint32_t layers,
                  std::vector<CollisionIdentity>& hits);
void clearCollisions();

}  // namespace platform
