// Recon photographs: what a photograph records of the screen and the station computer, what it answers when
// asked, the limit of three, the photographs page's thumbnails, zoom and delete, and the save-game record.
#include "game/frontend/photographs.h"
#include "game/base/input_sampling.h"

#include <gtest/gtest.h>

#include "game/base/save_game_file.h"
#include "game/frontend/station_computer.h"
#include "tests/game/hud_fixture.h"

namespace game {
namespace {

class Photographs : public testing::HudTest {
protected:
    void TearDown() override {
        photos.clear();
        computerMode.clear();
        previousComputerPage.clear();
        HudTest::TearDown();
    }
    // A photograph taken now.
    std::shared_ptr<photograph> take() {
        auto photo = std::make_shared<photograph>();
        EXPECT_EQ(takePhoto(*photo), 1);
        return photo;
    }
    // The photographs page: the thumbnails start at (x + 15, y + 38) with (x, y) = (2, 77).
    static void drawPage() {
        clearDrawing();
        activeScreen = kPhotographsPage;
        drawActiveScreen();
    }
};

TEST_F(Photographs, APhotographNamesWhatWasInViewAndShrinksTheScreen) {
    // Ships join currentShips when they are made.
    shipAt<smallShip>("Viper One", 100, 50);
    shipAt<smallShip>("Far Away", 90000, 0);
    const auto photo = take();
    EXPECT_EQ(photo->objectsIn, (platform::TextList{"HL-E3QW", "Viper One"}));
    ASSERT_NE(photo->pix, nullptr);
    EXPECT_EQ(photo->pix->width(), kPhotoWidth);
    EXPECT_EQ(photo->pix->height(), kPhotoHeight);
    EXPECT_EQ(anyPhotoContains("viper one"), 1) << "names are compared ignoring case";
    EXPECT_EQ(anyPhotoContains("far away"), 0);
    EXPECT_EQ(anyPhotoContains("goods"), 0);
}

TEST_F(Photographs, AtTheStationComputersGoodsPageAPhotographShowsGoods) {
    ship->docked = 1;
    computerMode = "station";
    previousComputerPage = "goods";
    take();
    EXPECT_EQ(anyPhotoContains("goods"), 1);
    EXPECT_EQ(anyPhotoContains("ships"), 0);
}

TEST_F(Photographs, AFourthPhotographIsRefused) {
    for (int i = 0; i < 3; ++i) take();
    clearInformation();
    EXPECT_EQ(takePhoto(*std::make_shared<photograph>()), 0);
    EXPECT_EQ(photos.size(), 3u);
    ASSERT_FALSE(informationList.empty());
    EXPECT_EQ(informationList.first()->txt,
              "THE HIGH QUALITY CAMERA CANNOT STORE MORE THAN 3 PHOTOGRAPHS. PLEASE DELETE SOME FIRST.");
}

TEST_F(Photographs, ThePageZoomsInAndOutAndDeletes) {
    drawPage();
    EXPECT_TRUE(drewText("YOU HAVE NO PHOTOGRAPHS"));

    const auto first = take();
    const auto second = take();
    first->dateTaken = "7 MAY 2960";
    drawPage();
    EXPECT_TRUE(drewText("DATE: 7 MAY 2960"));
    EXPECT_TRUE(drewText("+ HL-E3QW")) << "the player's own ship is in view";

    // ZOOM sits at (x + 5, y + h - 20) of the second thumbnail: x = 17 + 180, h = 240 x 0.53125 = 127.
    mouseAt(197 + 20, 115 + 127 - 12);
    mouseHit1 = 1;
    drawPage();
    EXPECT_EQ(selectedPhoto, second);
    drawPage();
    EXPECT_EQ(drawsOf(second->pix).at(0).state.scaleX, 1.7f);

    mouseAt(7 + 20, 105 + 408 - 12);  // ZOOM OUT of the enlarged one: (7, 105), 408 high
    mouseHit1 = 1;
    drawPage();
    EXPECT_EQ(selectedPhoto, nullptr);

    mouseAt(20, 496);  // DELETE under the first thumbnail
    mouseHit1 = 1;
    drawPage();
    EXPECT_EQ(photos.size(), 1u);
    EXPECT_FALSE(photos.contains(first));
}

// In a taller window the page is centred lower and DELETE goes with it, below the contents list.
TEST_F(Photographs, InATallerWindowDeleteStaysBelowTheContentsList) {
    platform::closeGraphics();
    ASSERT_TRUE(platform::openGraphics(1024, 768));
    take();
    // The page's top is 384 - 230 + 7 = 161, the thumbnail's 199: the contents list from 389, DELETE at 572.
    mouseAt(20, 496);
    mouseHit1 = 1;
    drawPage();
    EXPECT_EQ(photos.size(), 1u) << "a click on the contents list deletes nothing";
    mouseAt(20, 580);
    mouseHit1 = 1;
    drawPage();
    EXPECT_TRUE(photos.empty());
}

TEST_F(Photographs, DeletingTheEnlargedPhotographReturnsToTheThumbnails) {
    const auto photo = take();
    selectedPhoto = photo;
    photo->clear();
    EXPECT_EQ(selectedPhoto, nullptr);
    EXPECT_TRUE(photos.empty());

    take();
    activeScreen = kPhotographsPage;
    clearAllPhotos();
    EXPECT_TRUE(photos.empty());
    EXPECT_EQ(activeScreen, kNoPage);
}

TEST_F(Photographs, TheSaveRecordKeepsEverything) {
    const auto photo = take();
    photo->dateTaken = "7 MAY 2960", photo->timeTaken = "12:45";
    photo->ofUpgrades = 1;
    auto pixels = photo->pix->framePixels(0);
    pixels.writePixel(3, 1, 0xFF102030u);
    photo->pix = platform::imageFromPixmap(pixels);

    const SavedPhotograph saved = photo->toSaved();
    EXPECT_EQ(saved.pixels.size(), 76800u);
    EXPECT_EQ(saved.pixels[3 * kPhotoHeight + 1], static_cast<int32_t>(0xFF102030u)) << "column by column";
    const auto loaded = photograph::fromSaved(saved);
    EXPECT_EQ(loaded->pix->framePixels(0), pixels);
    EXPECT_EQ(loaded->objectsIn, photo->objectsIn);
    EXPECT_EQ(loaded->dateTaken, "7 MAY 2960");
    EXPECT_EQ(loaded->timeTaken, "12:45");
    EXPECT_EQ(loaded->ofUpgrades, 1);
    EXPECT_EQ(loaded->toSaved(), saved);
}

}  // namespace
}  // namespace game
