// Running lights found in the marker pixels of ship pictures, plain and coded.
#include <gtest/gtest.h>

#include <string>

#include "game/base/encoded_data.h"
#include "game/base/geometry.h"
#include "game/universe/running_lights.h"
#include "platform/pixmap.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

class RunningLights : public TempFolderTest {
protected:
    // A 50 x 20 picture (centre (25, 10), central strip columns 20 to 29) with marker and other pixels.
    static void paint(const std::string& path) {
        platform::Pixmap p(50, 20);
        p.writePixel(22, 3, platform::makePixel(255, 0, 0));        // red, in the strip
        p.writePixel(22, 1, platform::makePixel(255, 255, 255));    // white, same column, higher up
        p.writePixel(20, 10, platform::makePixel(0, 255, 0, 1));    // green, barely visible
        p.writePixel(24, 10, platform::makePixel(255, 255, 255, 0));  // fully transparent: no light
        p.writePixel(21, 5, platform::makePixel(254, 0, 0));        // not pure red: no light
        p.writePixel(2, 2, platform::makePixel(0, 255, 0));         // outside the strip
        p.writePixel(30, 15, platform::makePixel(255, 255, 255));   // column 30: just past the strip
        ASSERT_TRUE(platform::savePixmapPNG(p, path));
    }
};

TEST_F(RunningLights, CentralStripColumnByColumn) {
    paint("ship.png");
    const auto lights = loadProximityLights("ship.png", 1.5f, 0);
    ASSERT_EQ(lights.size(), 3u);
    EXPECT_EQ(lights[0]->cg, 255);  // column 20 first: the green light
    EXPECT_EQ(lights[0]->cr, 0);
    EXPECT_FLOAT_EQ(lights[0]->d, 5 * 1.5f);
    EXPECT_FLOAT_EQ(lights[0]->a, getAngle(25, 10, 20, 10));  // 90: to the left
    EXPECT_EQ(lights[1]->cb, 255);  // column 22, row 1: white
    EXPECT_EQ(lights[1]->anim.size(), 27u);
    EXPECT_EQ(lights[2]->cr, 255);  // then row 3: red
    EXPECT_EQ(lights[2]->cg, 0);
    EXPECT_EQ(lights[2]->anim.size(), 29u);
    EXPECT_FLOAT_EQ(lights[2]->speed, 0.12f);
    EXPECT_FLOAT_EQ(lights[2]->d, getDistance(25, 10, 22, 3) * 1.5f);

    EXPECT_EQ(loadProximityLights("ship.png", 1, 1).size(), 5u);  // the whole picture
}

TEST_F(RunningLights, CodedPicturesAreDecodedAndMissingOnesGiveNone) {
    paint("plain.png");
    std::string error;
    ASSERT_TRUE(encodeDataFile("plain.png", "ship.ovl", error)) << error;
    EXPECT_EQ(loadProximityLights("ship.ovl", 1, 1).size(), 5u);
    EXPECT_TRUE(loadProximityLights("missing.png", 1, 1).empty());
}

TEST(ProximityLight, ColourNamesChooseColourAndPattern) {
    const auto other = proximity_light::create(3, 45, "blue");
    EXPECT_EQ(other->cr + other->cg + other->cb, 765);
    EXPECT_EQ(other->anim, colourBlinkPattern);
    EXPECT_EQ(other->on, 1);
    EXPECT_EQ(proximity_light::create(3, 45, "White")->anim, colourBlinkPattern);  // compared exactly
    ASSERT_EQ(colourBlinkPattern.size(), 29u);
    EXPECT_FLOAT_EQ(colourBlinkPattern[24], 0.1f);
    EXPECT_FLOAT_EQ(colourBlinkPattern[28], 1.0f);
    ASSERT_EQ(whiteBlinkPattern.size(), 27u);
    EXPECT_FLOAT_EQ(whiteBlinkPattern[21], 1.0f);
    EXPECT_FLOAT_EQ(whiteBlinkPattern[26], 0.0f);
}

}  // namespace
}  // namespace game
