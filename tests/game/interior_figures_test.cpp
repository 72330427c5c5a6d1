// The interior's building blocks on the recording screen: large pictures cut into tiles that compose the whole
// picture, layers placed for the screen size, the tint, depth order and which figures are drawn, a figure's walk
// and fade-out, and the by-name lookup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/stations/interior_figures.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"
#include "platform/recording_backend.h"
#include "tests/game/drawing_fixture.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

// The recording driver keeps a list of draw calls, so these tests compare positions, sizes and
// draw states instead of pixels. Figures and layers live in global scene lists, which TearDown
// empties. The screen is 800 x 600 unless a test opens another, and the expected coordinates
// follow from that size.
class InteriorFiguresTest : public ::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // The driver is chosen before the screen opens, since openGraphics opens the screen with
        // the driver set at that time.
        platform::setGraphicsDriver(platform::GraphicsDriver::Recording);
        // A fatal failure here makes gtest skip the test body, so no test goes on without a
        // recording backend.
        ASSERT_TRUE(platform::openGraphics(800, 600));
        platform::recordingBackend()->clearCalls();
    }
    void TearDown() override {
        // The scene goes first, while the graphics that its images were made with are still open.
        clearStationScene();
        platform::closeGraphics();
        TempFolderTest::TearDown();
    }

    // A picture file of that size.
    static void writePicture(const std::string& path, int w, int h) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        platform::Pixmap pixels(w, h);
        pixels.fill(platform::makePixel(10, 20, 30));
        // A failed ASSERT leaves just this helper: the test is marked as failed but carries on
        // with the picture missing.
        ASSERT_TRUE(platform::savePixmapPNG(pixels, path));
    }
    // The images drawn, in order.
    static std::vector<platform::DrawCall> imageDraws() {
        // The calls are copied, so a list taken here stays valid after clearCalls.
        std::vector<platform::DrawCall> found;
        for (const auto& call : platform::recordingBackend()->calls())
            if (call.kind == platform::DrawKind::Image) found.push_back(call);
        return found;
    }
    // A figure of the scene at (x, depth) with a one-frame strip in slot [0].
    static std::shared_ptr<station_person> figureAt(int32_t x, int32_t depth) {
        // New enters the figure in stationPeople by itself; the tests find it there without adding
        // it.
        auto person = station_person::New();
        person->x = x;
        person->z = depth;
        person->y = 300;
        person->images[0] = platform::createImage(10, 10);
        return person;
    }
};

TEST_F(InteriorFiguresTest, ABigPictureIsCutIntoTilesThatComposeItAroundTheScreenCentre) {
    const auto picture = platform::createImage(600, 300);
    const auto big = BigImage::Create(picture);
    ASSERT_TRUE(big);
    std::vector<std::pair<int, int>> sizes;
    for (const auto& tile : big->fragments) sizes.emplace_back(tile->img->width(), tile->img->height());
    // Tiles are at most 256 on a side and run row by row: 600 = 256 + 256 + 88 across and 300 =
    // 256 + 44 down, so 3 x 2 = 6 tiles.
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{256, 256}, {256, 256}, {88, 256}, {256, 44}, {256, 44},
                                                       {88, 44}}));

    // Centred 10 pixels right of and 5 above the screen centre, the picture's top-left lies at (110, 145).
    big->setPosition(10, -5);
    big->render();
    const auto draws = imageDraws();
    ASSERT_EQ(draws.size(), 6u);
    // The first corner is 400 + 10 - 300 = 110 and 300 - 5 - 150 = 145; the next tiles follow in
    // steps of 256, to 366 and 622 across and to 401 down.
    const float expected[6][2] = {{110, 145}, {366, 145}, {622, 145}, {110, 401}, {366, 401}, {622, 401}};
    for (std::size_t i = 0; i < draws.size(); ++i) {
        SCOPED_TRACE(i);
        // A tile's place on the screen is its own position plus the origin in force when it was
        // drawn, so the sum is compared, however render splits the two.
        EXPECT_NEAR(draws[i].x + draws[i].state.originX, expected[i][0], 0.01);
        EXPECT_NEAR(draws[i].y + draws[i].state.originY, expected[i][1], 0.01);
    }
    EXPECT_EQ(platform::currentDrawState().originX, 0) << "origin back";

    const auto empty = BigImage::Create(platform::createImage(1, 1));
    EXPECT_EQ(empty->fragments.size(), 1u);
}

TEST_F(InteriorFiguresTest, ALayerKeepsItsPlaceOnTheDesignScreenAtAnyScreenSize) {
    writePicture("data/layer.png", 40, 30);
    platform::closeGraphics();
    ASSERT_TRUE(platform::openGraphics(1024, 768));
    const auto layer = addStationLayer("data/layer.png", 237, -54, 4);
    // A layer's place is given for an 800 x 600 screen. Here the screen is 224 wider and 168
    // higher, and half of each is taken off: 237 - 112 = 125 and -54 - 84 = -138.
    EXPECT_EQ(layer->x, 237 - 112);
    EXPECT_EQ(layer->y, -54 - 84);
    EXPECT_EQ(layer->z, 4);
    ASSERT_TRUE(layer->biggen);
    EXPECT_TRUE(stationLayers.contains(layer));

    // This layer never gets a picture, so its Draw has to report that as text and still return
    // normally.
    const auto bare = stationImage::New();
    bare->x = 12.7;
    bare->y = 40.2;
    platform::recordingBackend()->clearCalls();
    bare->Draw();
    std::vector<std::string> texts;
    for (const auto& call : platform::recordingBackend()->calls())
        if (call.kind == platform::DrawKind::Text) texts.push_back(call.text);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "COULD NOT FIND BACKGROUND.");
}

// The rooms' pictures come with the game: wherever the player can stand (the station's corridor and bar from x 37
// to the walk limit 785, the wreck from 126 to 485), they fill the largest window the game opens, 1440 x 960.
TEST_F(InteriorFiguresTest, TheRoomPicturesFillTheLargestWindowWhereverThePlayerStands) {
    namespace fs = std::filesystem;
    // GAME_DIR must be set in the environment; its data folder holds the built pictures, which are
    // copied to the relative paths that the rooms below use.
    const fs::path built = fs::path(std::getenv("GAME_DIR")) / "data";
    for (const char* folder : {"stations/backgrounds/corridor", "stations/backgrounds/bar", "stations/derelicts/backgrounds"}) {
        fs::create_directories(fs::path("data") / folder);
        fs::copy(built / folder, fs::path("data") / folder, fs::copy_options::recursive);
    }
    constexpr int kWidth = 1440, kHeight = 960;
    platform::closeGraphics();
    ASSERT_TRUE(platform::openGraphics(kWidth, kHeight));
    struct Room {
        // The order matters: the coverage check below goes from left to right and lets no layer
        // begin beyond the part already covered.
        std::vector<std::pair<const char*, int32_t>> layers;  // picture and design x, left to right
        int32_t nearest, farthest;                           // the player's x
    };
    // Corridor and bar form one room, with pictures at design x 0 and 800, and have to cover the
    // window together; each wreck has to do it with a single picture.
    const Room rooms[] = {
        {{{"data/stations/backgrounds/corridor/corridor1.png", 0}, {"data/stations/backgrounds/bar/bar1.png", 800}}, 37, 785},
        {{{"data/stations/derelicts/backgrounds/hull1.png", 200}}, 126, 485},
        {{{"data/stations/derelicts/backgrounds/hull2.png", 200}}, 126, 485},
    };
    for (const Room& room : rooms) {
        clearStationScene();
        playerPerson = station_person::New();
        std::vector<std::shared_ptr<stationImage>> layers;
        for (const auto& [file, x] : room.layers) layers.push_back(addStationLayer(file, x, 0, 5));
        for (const int32_t at : {room.nearest, room.farthest}) {
            SCOPED_TRACE(std::string(room.layers.back().first) + " at " + std::to_string(at));
            playerPerson->x = at;
            // This moves the layers' pictures for the player's x. Nothing is drawn, since the
            // check works on their positions and sizes alone.
            updateStationLayers();
            float reached = 0;  // the screen is covered from its left edge to here
            for (const auto& layer : layers) {
                ASSERT_TRUE(layer->biggen);
                const BigImage& picture = *layer->biggen;
                // A picture's x and y are the offset of its centre from the screen centre. With x
                // 50 and a width of 1600, the left edge would lie at 720 + 50 - 800 = -30, just
                // off the screen.
                const float left = kWidth / 2.0f + picture.x - picture.width / 2.0f;
                const float top = kHeight / 2.0f + picture.y - picture.height / 2.0f;
                EXPECT_LE(left, reached);
                EXPECT_LE(top, 0);
                EXPECT_GE(top + picture.height, kHeight);
                // The larger value is kept, so a picture lying inside the part already covered
                // cannot shrink it.
                reached = std::max(reached, left + picture.width);
            }
            EXPECT_GE(reached, kWidth);
        }
    }
}

TEST_F(InteriorFiguresTest, TheTintMixesTheSystemColourByItsStrength) {
    struct Case {
        int32_t colour;
        float strength;
        int32_t expected;
    };
    // The cases fit 255 - strength + colour * strength / 255, cut to a whole number: colour 128 at
    // 95 gives 160 + 47.7, so 207. White stays 255 at any strength.
    for (const Case& c : {Case{0, 95, 160}, Case{255, 95, 255}, Case{0, 75, 180}, Case{128, 95, 207}}) {
        station_person person;
        person.tint(c.colour, c.colour, c.colour, c.strength);
        EXPECT_EQ(person.r, c.expected) << c.colour << " at " << c.strength;
        EXPECT_EQ(person.b, c.expected);
    }
}

TEST_F(InteriorFiguresTest, FiguresAreKeptDeepestFirstAndDrawnBehindOrInFrontButNeverAtDepthZero) {
    playerPerson = figureAt(100, 0);
    const auto front = figureAt(300, -1);
    const auto back = figureAt(320, 3);
    const auto hidden = figureAt(340, 0);
    // Sorting puts the largest z first: 3, then the two figures at 0, then -1. Deep figures are
    // thus drawn before nearer ones, which may cover them.
    stationPeople.sort(station_person::deeper);
    EXPECT_EQ(stationPeople.first(), back);
    EXPECT_EQ(stationPeople.last(), front);

    auto drawnAt = [] {
        std::vector<float> xs;
        // The width of 10 singles out figures made by figureAt from other images that might be
        // drawn.
        for (const auto& call : imageDraws())
            if (call.width == 10) xs.push_back(call.x);
        return xs;
    };
    drawPeopleBehind();
    EXPECT_EQ(drawnAt(), (std::vector<float>{220})) << "scene x 320 seen from player x 100";
    platform::recordingBackend()->clearCalls();
    drawPeopleInFront();
    EXPECT_EQ(drawnAt(), (std::vector<float>{200}));
    // Depth 0 keeps a figure from being drawn by these two calls, but it stays in the scene.
    EXPECT_TRUE(stationPeople.contains(hidden));
}

TEST_F(InteriorFiguresTest, AWalkingFigureMovesOnePointThreePixelsAFrameAndAFadedOneLeavesTheScene) {
    playerPerson = figureAt(160, 0);
    playerPerson->images[2] = platform::createImage(10, 10, 6);
    playerPerson->walking = 1;
    // Draw also moves the figure, so one call stands for one frame: 9 x 1.3 = 11.7, and 160 + 11.7
    // shows as the whole number 171.
    for (int i = 0; i < 9; ++i) playerPerson->Draw(0);
    EXPECT_EQ(playerPerson->x, 171) << "11.7 pixels";
    playerPerson->direction = -1;
    for (int i = 0; i < 9; ++i) playerPerson->Draw(0);
    EXPECT_NEAR(playerPerson->x, 160, 1);

    const auto teller = figureAt(500, 1);
    teller->spaceBattleTeller = 1;
    // The flagged figure is not taken out at once: this call starts its fade, and its own Draw
    // calls then remove it from the list after about a hundred frames.
    station_person::findAndRemoveSpaceBattleTeller();
    int frames = 0;
    while (stationPeople.contains(teller) && frames < 200) {
        teller->Draw(0);
        ++frames;
    }
    EXPECT_FALSE(stationPeople.contains(teller));
    EXPECT_GE(frames, 100);
    EXPECT_LE(frames, 102);
}

TEST_F(InteriorFiguresTest, AFigureIsFoundByItsNameIgnoringCase) {
    EXPECT_FALSE(findStationPerson("nobody"));
    const auto ada = figureAt(10, 1);
    ada->name = "Ada Keel";
    EXPECT_EQ(findStationPerson("ADA KEEL"), ada);
    // The whole name has to match; its first word is not enough.
    EXPECT_FALSE(findStationPerson("ada"));
    ada->clear();
    EXPECT_FALSE(findStationPerson("ada keel"));
}

TEST_F(InteriorFiguresTest, APositionMarkerDrawsItsLabelledLineWhereverTheSceneHasIt) {
    testing::useMonospacedFonts();
    playerPerson = figureAt(100, 0);
    const auto marker = positionMarker::New();
    marker->x = 350;
    marker->z = 2;
    // A rotation left by the caller must not reach the marker: the text is expected at 90 degrees
    // and the line at 0, neither of them at 30.
    platform::setRotation(30);
    drawPeopleBehind();

    const auto texts = testing::recordedCallsOf(platform::DrawKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "350, 250") << "scene x, then screen x seen from player x 100";
    EXPECT_EQ(std::make_pair(texts[0].x, texts[0].y), std::make_pair(256.0f, 15.0f));
    EXPECT_EQ(texts[0].state.rotation, 90);
    const auto rects = testing::recordedCallsOf(platform::DrawKind::Rect);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(std::vector<float>({rects[0].x, rects[0].y, rects[0].width, rects[0].height}),
              std::vector<float>({250, 0, 1, 600}));
    EXPECT_FLOAT_EQ(rects[0].state.alpha, 0.5f);
    EXPECT_EQ(rects[0].state.rotation, 0);
    testing::dropFonts();
}

TEST_F(InteriorFiguresTest, TheDebugListShowsEachFigureThenEachLayer) {
    testing::useMonospacedFonts();
    const auto ada = figureAt(40, 2);
    ada->name = "Ada";
    const auto bo = figureAt(75, -1);
    bo->name = "Bo";
    const auto layer = stationImage::New();
    layer->x = 12;
    layer->z = 3;
    drawStationDebugList();

    struct Drawn {
        std::string text;
        float x, y;
        bool operator==(const Drawn&) const = default;
    };
    std::vector<Drawn> drawn;
    for (const auto& call : testing::recordedCallsOf(platform::DrawKind::Text))
        drawn.push_back({call.text, call.x, call.y});
    ASSERT_EQ(drawn.size(), 5u);
    // A figure takes two texts on one line, its name at x 10 and its place at x 130. The lines are
    // 8 pixels apart: 120, then 128. The next would be 136, and a gap of 12 puts the layer at 148.
    EXPECT_EQ(drawn[0], (Drawn{"Ada", 10, 120}));
    EXPECT_EQ(drawn[1], (Drawn{"40, z:2", 130, 120}));
    EXPECT_EQ(drawn[2], (Drawn{"Bo", 10, 128}));
    EXPECT_EQ(drawn[3], (Drawn{"75, z:-1", 130, 128}));
    EXPECT_EQ(drawn[4].y, 148) << "12 pixels below the last figure's line";
    // Searching backwards from position 0 can match just at the start, so this asks that the text
    // begins with 12 and leaves open how the number goes on.
    EXPECT_EQ(drawn[4].text.rfind("12", 0), 0u);
    EXPECT_NE(drawn[4].text.find(", z: 3"), std::string::npos);
    testing::dropFonts();
}

}  // namespace
}  // namespace game
