// Image collisions: rotated and scaled frames meeting at a pixel, transparent parts, handles, layers by bit mask,
// every identity of a query, and the per-frame clear.
#include "platform/collision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using platform::CollisionFrame;
using platform::CollisionIdentity;
using platform::CollisionLayers;
using platform::CollisionTransform;

constexpr uint32_t kOpaque = 0xFF8040C0u;
constexpr uint32_t kClear = 0x00FFFFFFu;  // colour without alpha: not counted

// A frame whose pixels are given by opaque(x, y), held alive by the frame itself; handle at the centre.
CollisionFrame makeFrame(int w, int h, const std::function<bool(int, int)>& opaque) {
    auto pixels = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) (*pixels)[static_cast<size_t>(y * w + x)] = opaque(x, y) ? kOpaque : kClear;
    CollisionFrame f;
    f.width = w;
    f.height = h;
    f.pixels = pixels->data();
    f.handleX = w / 2.0f;
    f.handleY = h / 2.0f;
    f.owner = pixels;
    return f;
}

CollisionFrame square(int size) {
    return makeFrame(size, size, [](int, int) { return true; });
}

CollisionTransform at(float x, float y, float rotation = 0, float scaleX = 1, float scaleY = 1) {
    return {x, y, rotation, scaleX, scaleY};
}

CollisionIdentity id(int n) { return std::make_shared<int>(n); }

bool hits(const CollisionLayers& layers, const CollisionFrame& f, const CollisionTransform& t, uint32_t mask = 1) {
    return !layers.query(f, t, mask).empty();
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
        layers.write(square(10), at(100, 100, 45), 1, id(1));
        EXPECT_EQ(hits(layers, square(10), at(100 + c.distance, 100, 45)), c.collide) << c.distance;
        EXPECT_EQ(hits(layers, square(10), at(100, 100 - c.distance, -45)), c.collide) << c.distance;
    }
    // Unrotated, the same squares 13 apart are 3 pixels apart.
    CollisionLayers layers;
    layers.write(square(10), at(100, 100), 1, id(1));
    EXPECT_FALSE(hits(layers, square(10), at(113, 100)));
    EXPECT_TRUE(hits(layers, square(10), at(109, 100)));
}

TEST(Collision, TransparentPixelsDoNotCollide) {
    // Opaque only in the left half (x < 5).
    CollisionFrame leftHalf = makeFrame(10, 10, [](int x, int) { return x < 5; });
    CollisionLayers layers;
    layers.write(leftHalf, at(0, 0), 1, id(1));  // covers world x -5..4, opaque -5..-1
    CollisionFrame small = square(2);            // covers x-1 .. x
    EXPECT_FALSE(hits(layers, small, at(3, 0)));  // overlaps only the transparent half
    EXPECT_TRUE(hits(layers, small, at(0, 0)));   // touches the last opaque column
    // A frame that is transparent everywhere never collides.
    EXPECT_FALSE(hits(layers, makeFrame(10, 10, [](int, int) { return false; }), at(0, 0)));
}

TEST(Collision, ScaleHandleAndRotationPlaceTheFrame) {
    CollisionLayers layers;
    CollisionFrame corner = square(10);
    corner.handleX = 0;
    corner.handleY = 0;
    layers.write(corner, at(0, 0, 0, 2, 3), 1, id(1));  // covers x 0..19, y 0..29
    EXPECT_TRUE(hits(layers, square(1), at(19.5f, 29.5f)));
    EXPECT_FALSE(hits(layers, square(1), at(20.5f, 10)));
    EXPECT_FALSE(hits(layers, square(1), at(10, 30.5f)));
    EXPECT_FALSE(hits(layers, square(1), at(-0.5f, 5)));
    // Turned 90 degrees clockwise about its top-left handle, it reaches down-left: x -29..0, y 0..19.
    CollisionLayers turned;
    turned.write(corner, at(0, 0, 90, 2, 3), 1, id(2));
    EXPECT_TRUE(hits(turned, square(1), at(-28.5f, 18.5f)));
    EXPECT_FALSE(hits(turned, square(1), at(10.5f, 10.5f)));
    // A mirrored frame (negative scale) covers the other side of its handle.
    CollisionLayers mirrored;
    mirrored.write(corner, at(0, 0, 0, -1, 1), 1, id(3));
    EXPECT_TRUE(hits(mirrored, square(1), at(-5.5f, 5.5f)));
    EXPECT_FALSE(hits(mirrored, square(1), at(5.5f, 5.5f)));
}

TEST(Collision, LayersAreChosenByBitMask) {
    CollisionLayers layers;
    auto second = id(2);
    layers.write(square(10), at(0, 0), 1u << 1, second);
    EXPECT_FALSE(hits(layers, square(10), at(0, 0), 1u << 0));
    EXPECT_TRUE(hits(layers, square(10), at(0, 0), 1u << 1));
    EXPECT_TRUE(hits(layers, square(10), at(0, 0), 0xFFFFFFFFu));
    EXPECT_FALSE(hits(layers, square(10), at(0, 0), 0));
    layers.write(square(10), at(0, 0), (1u << 31) | (1u << 5), id(31));
    EXPECT_EQ(layers.query(square(10), at(0, 0), 1u << 31).size(), 1u);
    EXPECT_EQ(layers.query(square(10), at(0, 0), (1u << 5) | (1u << 1)).size(), 2u);
}

TEST(Collision, QueryReturnsEveryIdentityOnceInWriteOrder) {
    CollisionLayers layers;
    auto a = id(1), b = id(2), c = id(3), far = id(4);
    layers.write(square(10), at(0, 0), 1, a);
    layers.write(square(10), at(8, 0), 1, b);
    layers.write(square(10), at(0, 8), 1, c);
    layers.write(square(10), at(8, 0), 1, b);  // the same object twice
    layers.write(square(10), at(200, 200), 1, far);
    std::vector<CollisionIdentity> found = layers.query(square(12), at(4, 4), 1);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], a);
    EXPECT_EQ(found[1], b);
    EXPECT_EQ(found[2], c);
}

TEST(Collision, ClearEmptiesEveryLayer) {
    CollisionLayers layers;
    for (int layer = 0; layer < 32; ++layer) layers.write(square(10), at(0, 0), 1u << layer, id(layer));
    EXPECT_EQ(layers.query(square(10), at(0, 0), 0xFFFFFFFFu).size(), 32u);
    layers.clear();
    EXPECT_EQ(layers.writtenCount(), 0u);
    EXPECT_TRUE(layers.query(square(10), at(0, 0), 0xFFFFFFFFu).empty());
}

TEST(Collision, FramesThatCannotBePlacedAreIgnored) {
    CollisionLayers layers;
    CollisionFrame empty;
    layers.write(empty, at(0, 0), 1, id(1));
    layers.write(square(10), at(0, 0, 0, 0, 1), 1, id(2));
    layers.write(square(10), at(NAN, 0), 1, id(3));
    layers.write(square(10), at(1e12f, 0), 1, id(4));
    layers.write(square(10), at(0, 0), 0, id(5));
    EXPECT_EQ(layers.writtenCount(), 0u);
    layers.write(square(10), at(0, 0), 1, id(6));
    EXPECT_TRUE(layers.query(empty, at(0, 0), 1).empty());
    EXPECT_TRUE(layers.query(square(10), at(INFINITY, 0), 1).empty());
}

TEST(Collision, WrittenFramesKeepTheirPixelsAlive) {
    CollisionLayers layers;
    layers.write(square(10), at(0, 0), 1, id(1));  // the frame's pixels are owned only by the layer now
    EXPECT_TRUE(hits(layers, square(4), at(0, 0)));
}

}  // namespace
