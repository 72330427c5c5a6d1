// Image collisions: rotated and scaled frames meeting at a pixel, transparent parts, handles, layers by bit mask,
// every identity of a query, and the per-frame clear.
#include "platform/collision.h"

#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using platform::CollisionIdentity;
using platform::ImagePtr;
using platform::CollisionLayers;
using platform::CollisionTransform;

constexpr platform::Pixel kOpaque = platform::makePixel(192, 64, 128);
constexpr platform::Pixel kClear = platform::makePixel(255, 255, 255, 0);  // colour without alpha: not counted

// A one-frame image whose pixels are given by opaque(x, y), its handle at the centre.
ImagePtr makeFrame(int w, int h, const std::function<bool(int, int)>& opaque) {
    ImagePtr image = platform::createImage(w, h, 1, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image->framePixels(0).writePixel(x, y, opaque(x, y) ? kOpaque : kClear);
    image->setHandle(w / 2.0f, h / 2.0f);
    return image;
}

ImagePtr square(int size) {
    return makeFrame(size, size, [](int, int) { return true; });
}

CollisionTransform at(float x, float y, float rotation = 0, float scaleX = 1, float scaleY = 1) {
    return {x, y, rotation, scaleX, scaleY};
}

CollisionIdentity id(int n) { return std::make_shared<int>(n); }

bool hits(const CollisionLayers& layers, const ImagePtr& f, const CollisionTransform& t, uint32_t mask = 1) {
    return !layers.query(f, 0, t, mask).empty();
}

TEST(Collision, SquaresRotated45DegreesMeetAtTheirCorners) {
    // A 10x10 square turned 45 degrees reaches 7.07 pixels from its centre along the x axis; centres 13 apart
    // overlap by about one pixel at the corners, 15 apart leave a gap.
    const struct {
        float distance;
        bool collide;
    } cases[] = {{13.0f, true}, {15.0f, false}, {10.0f, true}};
    for (const auto& c : cases) {
        CollisionLayers layers;
        layers.write(square(10), 0, at(100, 100, 45), 1, id(1));
        EXPECT_EQ(hits(layers, square(10), at(100 + c.distance, 100, 45)), c.collide) << c.distance;
        EXPECT_EQ(hits(layers, square(10), at(100, 100 - c.distance, -45)), c.collide) << c.distance;
    }
    // Unrotated, the same squares 13 apart are 3 pixels apart.
    CollisionLayers layers;
    layers.write(square(10), 0, at(100, 100), 1, id(1));
    EXPECT_FALSE(hits(layers, square(10), at(113, 100)));
    EXPECT_TRUE(hits(layers, square(10), at(109, 100)));
}

TEST(Collision, TransparentPixelsDoNotCollide) {
    // Opaque only in the left half (x < 5).
    ImagePtr leftHalf = makeFrame(10, 10, [](int x, int) { return x < 5; });
    CollisionLayers layers;
    layers.write(leftHalf, 0, at(0, 0), 1, id(1));  // covers world x -5..4, opaque -5..-1
    ImagePtr small = square(2);            // covers x-1 .. x
    EXPECT_FALSE(hits(layers, small, at(3, 0)));  // overlaps only the transparent half
    EXPECT_TRUE(hits(layers, small, at(0, 0)));   // touches the last opaque column
    // A frame that is transparent everywhere never collides.
    EXPECT_FALSE(hits(layers, makeFrame(10, 10, [](int, int) { return false; }), at(0, 0)));
}

TEST(Collision, ScaleHandleAndRotationPlaceTheFrame) {
    CollisionLayers layers;
    ImagePtr corner = square(10);
    corner->setHandle(0, 0);
    layers.write(corner, 0, at(0, 0, 0, 2, 3), 1, id(1));  // covers x 0..19, y 0..29
    EXPECT_TRUE(hits(layers, square(1), at(19.5f, 29.5f)));
    EXPECT_FALSE(hits(layers, square(1), at(20.5f, 10)));
    EXPECT_FALSE(hits(layers, square(1), at(10, 30.5f)));
    EXPECT_FALSE(hits(layers, square(1), at(-0.5f, 5)));
    // Turned 90 degrees clockwise about its top-left handle, it reaches down-left: x -29..0, y 0..19.
    CollisionLayers turned;
    turned.write(corner, 0, at(0, 0, 90, 2, 3), 1, id(2));
    EXPECT_TRUE(hits(turned, square(1), at(-28.5f, 18.5f)));
    EXPECT_FALSE(hits(turned, square(1), at(10.5f, 10.5f)));
    // A mirrored frame (negative scale) covers the other side of its handle.
    CollisionLayers mirrored;
    mirrored.write(corner, 0, at(0, 0, 0, -1, 1), 1, id(3));
    EXPECT_TRUE(hits(mirrored, square(1), at(-5.5f, 5.5f)));
    EXPECT_FALSE(hits(mirrored, square(1), at(5.5f, 5.5f)));
}

TEST(Collision, LayersAreChosenByBitMask) {
    CollisionLayers layers;
    auto second = id(2);
    layers.write(square(10), 0, at(0, 0), 1u << 1, second);
    EXPECT_FALSE(hits(layers, square(10), at(0, 0), 1u << 0));
    EXPECT_TRUE(hits(layers, square(10), at(0, 0), 1u << 1));
    EXPECT_TRUE(hits(layers, square(10), at(0, 0), 0xFFFFFFFFu));
    EXPECT_FALSE(hits(layers, square(10), at(0, 0), 0));
    layers.write(square(10), 0, at(0, 0), (1u << 31) | (1u << 5), id(31));
    EXPECT_EQ(layers.query(square(10), 0, at(0, 0), 1u << 31).size(), 1u);
    EXPECT_EQ(layers.query(square(10), 0, at(0, 0), (1u << 5) | (1u << 1)).size(), 2u);
}

TEST(Collision, QueryReturnsEveryIdentityOnceInWriteOrder) {
    CollisionLayers layers;
    auto a = id(1), b = id(2), c = id(3), far = id(4);
    layers.write(square(10), 0, at(0, 0), 1, a);
    layers.write(square(10), 0, at(8, 0), 1, b);
    layers.write(square(10), 0, at(0, 8), 1, c);
    layers.write(square(10), 0, at(8, 0), 1, b);  // the same object twice
    layers.write(square(10), 0, at(200, 200), 1, far);
    std::vector<CollisionIdentity> found = layers.query(square(12), 0, at(4, 4), 1);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], a);
    EXPECT_EQ(found[1], b);
    EXPECT_EQ(found[2], c);
}

// Queries look only near themselves: frames spread far apart, one frame larger than many cells and one written
// after the first query, far out, are each found where they lie, in write order, and nowhere else.
TEST(Collision, FramesFarApartAreFoundOnlyWhereTheyLie) {
    CollisionLayers layers;
    std::vector<CollisionIdentity> small;
    for (int i = 0; i < 40; ++i) {
        small.push_back(id(i));
        layers.write(square(10), 0, at(i * 150.0f - 3025, (i % 7) * 90.0f + 5), 1, small.back());
    }
    auto big = id(100);
    layers.write(square(900), 0, at(0, 0), 1, big);  // x and y -450..449; written after the small ones
    // Whether a 4 x 4 square placed at (x, y), covering x-2..x+1 and y-2..y+1, meets the big one.
    auto underBig = [](float x, float y) { return x + 1 >= -450 && x - 2 <= 449 && y + 1 >= -450 && y - 2 <= 449; };
    for (int i = 0; i < 40; ++i) {
        const float x = i * 150.0f - 3025, y = (i % 7) * 90.0f + 5;
        const auto found = layers.query(square(4), 0, at(x + 2, y - 2), 1);
        ASSERT_EQ(found.size(), underBig(x + 2, y - 2) ? 2u : 1u) << i;
        EXPECT_EQ(found[0], small[static_cast<size_t>(i)]) << i;
        if (found.size() == 2) {
            EXPECT_EQ(found[1], big) << i;
        }
        const auto between = layers.query(square(4), 0, at(x + 75, y + 45), 1);
        EXPECT_EQ(between.size(), underBig(x + 75, y + 45) ? 1u : 0u) << i;
    }
    auto late = id(200);
    layers.write(square(10), 0, at(90000, -90000), 1, late);
    const auto found = layers.query(square(4), 0, at(90000, -90000), 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], late);
    layers.clear();
    layers.write(square(10), 0, at(5, 5), 1, late);  // as many entries as before a clear are no stale grid
    EXPECT_TRUE(layers.query(square(4), 0, at(-3000, 0), 1).empty());
    EXPECT_EQ(layers.query(square(4), 0, at(5, 5), 1).size(), 1u);
}

TEST(Collision, ClearEmptiesEveryLayer) {
    CollisionLayers layers;
    for (int layer = 0; layer < 32; ++layer) layers.write(square(10), 0, at(0, 0), 1u << layer, id(layer));
    EXPECT_EQ(layers.query(square(10), 0, at(0, 0), 0xFFFFFFFFu).size(), 32u);
    layers.clear();
    EXPECT_EQ(layers.writtenCount(), 0u);
    EXPECT_TRUE(layers.query(square(10), 0, at(0, 0), 0xFFFFFFFFu).empty());
}

TEST(Collision, FramesThatCannotBePlacedAreIgnored) {
    CollisionLayers layers;
    ImagePtr empty;
    layers.write(empty, 0, at(0, 0), 1, id(1));
    layers.write(square(10), 0, at(0, 0, 0, 0, 1), 1, id(2));
    layers.write(square(10), 0, at(NAN, 0), 1, id(3));
    layers.write(square(10), 0, at(1e12f, 0), 1, id(4));
    layers.write(square(10), 0, at(0, 0), 0, id(5));
    EXPECT_EQ(layers.writtenCount(), 0u);
    layers.write(square(10), 0, at(0, 0), 1, id(6));
    EXPECT_TRUE(layers.query(empty, 0, at(0, 0), 1).empty());
    EXPECT_TRUE(layers.query(square(10), 0, at(INFINITY, 0), 1).empty());
}

TEST(Collision, WrittenFramesKeepTheirImagesAlive) {
    CollisionLayers layers;
    layers.write(square(10), 0, at(0, 0), 1, id(1));  // the image is owned only by the layer now
    layers.write(square(10), 1, at(0, 0), 1, id(2));  // a frame the image does not have
    EXPECT_EQ(layers.writtenCount(), 1u);
    EXPECT_TRUE(hits(layers, square(4), at(0, 0)));
}

TEST(Collision, GameLayersPlaceFramesWithTheDrawingState) {
    platform::resetDrawState();
    platform::setOrigin(100, 0);
    platform::setScale(2, 2);
    platform::collideWrite(square(10), 0, 0, 0, 1, id(1));  // drawn at 100, 0: x 90..109, y -10..9
    platform::resetDrawState();
    EXPECT_TRUE(platform::collideQuery(square(2), 88, 0, 0, 1).empty());
    EXPECT_EQ(platform::collideQuery(square(2), 108, 0, 0, 1).size(), 1u);
    // A bar 44 x 2 below the square misses it lying down and reaches into it turned upright.
    ImagePtr bar = makeFrame(44, 2, [](int, int) { return true; });
    EXPECT_TRUE(platform::collideQuery(bar, 100, 30, 0, 1).empty());
    platform::setRotation(90);
    EXPECT_EQ(platform::collideQuery(bar, 100, 30, 0, 1).size(), 1u);
    platform::resetDrawState();
    platform::clearCollisions();
    EXPECT_TRUE(platform::collideQuery(square(2), 100, 0, 0, 1).empty());
    EXPECT_EQ(platform::collisionLayers().writtenCount(), 0u);
}

}  // namespace
