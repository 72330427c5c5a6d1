// Textured polygons: thick lines become one strip each, coloured from end to end; vertex arrays are checked
// before they are read, and an open primitive goes on across draws of the same frame.
#include "game/base/textured_poly.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "drawing_fixture.h"
#include "platform/pixmap.h"

namespace game {
namespace {

constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0x800000FF;

class TexturedPolyTest : public testing::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        TPoly::Initialise();
        texture = platform::imageFromPixmap(platform::Pixmap(8, 8));
    }
    std::vector<platform::DrawCall> polygons() const { return callsOf(platform::DrawKind::Polygon); }
    // n vertices of 9 floats at (i, 0), white.
    static std::vector<float> vertexArray(int n) {
        std::vector<float> a;
        for (int i = 0; i < n; ++i)
            a.insert(a.end(), {static_cast<float>(i), 0, 0, 0, 0, 1, TPoly::colourSlot(0xFFFFFFFF), 0, 0});
        return a;
    }
    platform::ImagePtr texture;
};

TEST_F(TexturedPolyTest, LineWithoutCapsIsAStripAsWideAsTwiceTheWidthBlendingItsEndColours) {
    TPoly::Line(texture, 0, 0, 0, kRed, 10, 0, kBlue, 2, 0, 0);
    const auto drawn = polygons();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].shape, platform::PolygonShape::Strip);
    const auto& v = drawn[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    const auto [low, high] = std::minmax_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.y < b.y; });
    EXPECT_FLOAT_EQ(low->y, -2);
    EXPECT_FLOAT_EQ(high->y, 2);
    // Corners at the first point take its colour, those at the second point the other, bit for bit.
    EXPECT_FLOAT_EQ(v[0].x, 0);
    EXPECT_FLOAT_EQ(v[3].x, 10);
    EXPECT_EQ(v[0].argb, kRed);
    EXPECT_EQ(v[1].argb, kRed);
    EXPECT_EQ(v[2].argb, kBlue);
    EXPECT_EQ(v[3].argb, kBlue);
    // Texture corners: (0,0) (0,1) (1,0) (1,1); flipping swaps the middle two.
    EXPECT_EQ(std::vector<float>({v[1].u, v[1].v, v[2].u, v[2].v}), std::vector<float>({0, 1, 1, 0}));
    TPoly::Line(texture, 0, 0, 0, kRed, 10, 0, kBlue, 2, 0, 1);
    const auto flipped = polygons().back().vertices;
    EXPECT_EQ(std::vector<float>({flipped[1].u, flipped[1].v, flipped[2].u, flipped[2].v}),
              std::vector<float>({1, 0, 0, 1}));
}

TEST_F(TexturedPolyTest, CapsReachOneWidthBeyondEachEndAndSampleTheTextureEdge) {
    TPoly::Line(texture, 0, 0, 0, kRed, 10, 0, kBlue, 2, 1, 0);
    const auto drawn = polygons();
    ASSERT_EQ(drawn.size(), 1u);
    const auto& v = drawn[0].vertices;
    ASSERT_EQ(v.size(), 8u);
    EXPECT_FLOAT_EQ(v[0].x, -2);
    EXPECT_FLOAT_EQ(v[7].x, 12);
    for (int i : {0, 1, 6, 7}) EXPECT_FLOAT_EQ(v[i].u, 1.0f) << i;
    for (int i : {2, 3}) EXPECT_FLOAT_EQ(v[i].u, 0.4985f) << i;
    for (int i : {4, 5}) EXPECT_FLOAT_EQ(v[i].u, 0.5015f) << i;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(v[i].argb, i < 4 ? kRed : kBlue) << i;
}

TEST_F(TexturedPolyTest, ALineWhoseEndsCoincideDrawsNothing) {
    TPoly::Line(texture, 0, 5, 5, kRed, 5, 5, kBlue, 2, 1, 0);
    EXPECT_TRUE(polygons().empty());
}

TEST_F(TexturedPolyTest, ArraysShorterThanAVertexOrOfOddLengthAreIgnoredAndPartialVerticesAreNotRead) {
    TPoly::Draw(texture, 0, std::vector<float>(8, 0.0f), TPoly::kStrip, 1);
    TPoly::Draw(texture, 0, vertexArray(3), TPoly::kFan, 1);  // a triangle: 27 floats, an odd length
    EXPECT_TRUE(polygons().empty());
    TPoly::Draw(texture, 0, vertexArray(4), TPoly::kFan, 1);  // 36 floats
    ASSERT_EQ(polygons().size(), 1u);
    EXPECT_EQ(polygons()[0].vertices.size(), 4u);
    EXPECT_EQ(polygons()[0].shape, platform::PolygonShape::Fan);
    // 4 whole vertices and 2 floats more: the trailing part is left unread.
    auto longer = vertexArray(4);
    longer.insert(longer.end(), {1, 2});
    TPoly::Draw(texture, 0, longer, TPoly::kStrip, 1);
    EXPECT_EQ(polygons().back().vertices.size(), 4u);
}

TEST_F(TexturedPolyTest, AnOpenPrimitiveContinuesWithTheSameFrameAndEndsWhenTheFrameChanges) {
    TPoly::Draw(texture, 0, vertexArray(2), TPoly::kStrip, 0);
    TPoly::Draw(texture, 0, vertexArray(2), TPoly::kStrip, 0);
    EXPECT_TRUE(polygons().empty());
    TPoly::_End();
    ASSERT_EQ(polygons().size(), 1u);
    EXPECT_EQ(polygons()[0].vertices.size(), 4u);
    // Flushing ends the open primitive before the new one begins.
    TPoly::Draw(texture, 0, vertexArray(4), TPoly::kStrip, 0);
    TPoly::Draw(texture, 0, vertexArray(6), TPoly::kStrip, 1);
    ASSERT_EQ(polygons().size(), 3u);
    EXPECT_EQ(polygons()[1].vertices.size(), 4u);
    EXPECT_EQ(polygons()[2].vertices.size(), 6u);

    const auto other = platform::imageFromPixmap(platform::Pixmap(8, 8));
    TPoly::Draw(texture, 0, vertexArray(4), TPoly::kStrip, 0);
    TPoly::Draw(other, 0, vertexArray(4), TPoly::kStrip, 0);
    ASSERT_EQ(polygons().size(), 4u);
    EXPECT_EQ(polygons()[3].image, texture);
    TPoly::_End();
    ASSERT_EQ(polygons().size(), 5u);
    EXPECT_EQ(polygons()[4].image, other);
}

}  // namespace
}  // namespace game
