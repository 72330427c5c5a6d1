// Background traffic on a fake clock with a fixed seed: the pictures loaded from the data set, a roving ship
// flying from station to station and parking in between, parked ships staying still, the setting that stops
// them, and what is drawn: the ship, its train of containers and the blink of its running light.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/base/geometry.h"
#include "game/base/resources.h"
#include "game/ships/player_ship.h"
#include "game/base/settings.h"
#include "game/ships/background_ships.h"
#include "game/ships/station.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/files.h"
#include "platform/maths.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/game_data.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

using Mode = backgroundShip::Mode;

// Each kind of thing drawn has its own picture here, so a test can tell from a recorded draw
// whether it was a ship, a container or a light. Tests step one ship with update, draw it with
// Draw, or run both for the whole list with updateAllBackgroundShips. Waiting depends on clock_,
// which moves only when a test moves it.
class BackgroundTraffic : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        // The settings are global and tests switch them, so the whole array is kept here and put
        // back in TearDown.
        saved_ = settingsInts;
        settingsInts[kSettingBackgroundShips] = 1;
        settingsInts[kSettingRunningLights] = 1;
        shipPicture_ = platform::createImage(10, 10, 1, 0);
        // With a single picture to choose from, the look a new ship gets is known in advance.
        backgroundShipImages = {{shipPicture_}};
        backgroundCargoImage = platform::createImage(32, 32, 4, 0);
        blobImages[1] = platform::createImage(16, 16, 1, 0);
        home_ = system::New();
        player_ = makePlayer();
        player_->sys = home_;
        backgroundShip::clearAllBackgroundShips();
    }
    void TearDown() override {
        backgroundShip::clearAllBackgroundShips();
        backgroundShipImages.clear();
        backgroundCargoImage = nullptr;
        blobImages[1] = nullptr;
        settingsInts = saved_;
        ShipTest::TearDown();
    }

    std::shared_ptr<station> stationAt(const std::string& name, int32_t atX, int32_t atY) {
        return station::Create<station>("data/images/stations/station_a.png", name, atX, atY, home_);
    }
    // Steps the ship until its mode is `mode`, at most `limit` steps, 16 ms of clock each; true when reached.
    bool stepUntil(backgroundShip& ship, Mode mode, int limit) {
        // The mode is tested before each step, so a ship already in it is not stepped at all. The
        // clock moves after the update, so the first step runs at the current time.
        for (int i = 0; i < limit && ship.mode != mode; ++i) {
            ship.update();
            clock_.advance(16);
        }
        // The loop also ends at the limit, and its last step may just have reached the mode, so
        // the mode decides the result.
        return ship.mode == mode;
    }

    std::array<int32_t, kSettingCount> saved_{};
    platform::ImagePtr shipPicture_;
    std::shared_ptr<system> home_;
    std::shared_ptr<playerControlled> player_;
};

TEST_F(BackgroundTraffic, PicturesComeFromTheDataSetsFolderInListingOrder) {
    testing::copyGameData("data/backgroundships");
    testing::copyGameData("data/images/particles/background_cargo.png");
    tinyBackgroundShipImage::setupBackgroundShipImages();
    EXPECT_EQ(backgroundShipImages.size(), platform::listFolder("data/backgroundships").size());
    ASSERT_FALSE(backgroundShipImages.empty());
    for (const auto& picture : backgroundShipImages) {
        ASSERT_NE(picture.i, nullptr);
        // The handle lies at the middle of the width, so a turned ship pivots about its centre
        // line instead of swinging around an edge.
        EXPECT_FLOAT_EQ(picture.i->handleX(), picture.i->width() / 2.0f);
    }
    ASSERT_NE(backgroundCargoImage, nullptr);
    EXPECT_EQ(backgroundCargoImage->frameCount(), 4);
    EXPECT_EQ(backgroundCargoImage->width(), 32);
}

TEST_F(BackgroundTraffic, ANewShipGetsItsLookAndOneInFourTowsContainers) {
    int towing = 0;
    for (int i = 0; i < 200; ++i) {
        // The mode name is in capitals here and in lower case in other tests; both must give the
        // same mode.
        const auto ship = backgroundShip::createbackgroundShip("BG-" + std::to_string(i), 10, 20, "ROVE");
        EXPECT_EQ(ship->mode, Mode::rove);
        EXPECT_EQ(ship->image, shipPicture_);
        EXPECT_GE(ship->lightColour, 0);
        EXPECT_LE(ship->lightColour, 4);
        if (ship->cargo == 0) {
            EXPECT_GE(ship->speed, 0.08f);
            continue;
        }
        ++towing;
        EXPECT_GE(ship->cargo, 3);
        EXPECT_LE(ship->cargo, 8);
        EXPECT_LE(ship->speed, 0.03f) << "a ship with containers is slower";
        // Containers start at the ship's own heading, so a new train hangs straight behind it
        // instead of swinging into place.
        for (int32_t c = 0; c < ship->cargo; ++c) EXPECT_EQ(ship->cargoLastA[c], ship->angle);
    }
    EXPECT_EQ(backgroundShipList.size(), 200u);
    // One in four of 200 is 50, with a standard deviation of about 6. The bounds lie some four
    // deviations away, so they don't depend on the exact sequence of draws.
    EXPECT_GT(towing, 25);
    EXPECT_LT(towing, 80);
}

TEST_F(BackgroundTraffic, ARovingShipFliesToAParkingPointNearAStationWaitsAndFliesToAnother) {
    const auto north = stationAt("North", 0, -600), south = stationAt("South", 0, 600);
    const auto ship = backgroundShip::createbackgroundShip("BG-1", 0, 0, "rove");
    // Cargo and speed are drawn at random on creation; fixing both keeps the length of the flight
    // within the step limit below.
    ship->cargo = 0;
    ship->speed = 0.09f;
    ASSERT_TRUE(stepUntil(*ship, Mode::goTo, 3)) << static_cast<int>(ship->mode);
    const auto first = ship->lastStation.lock();
    // The ship starts 600 units from both stations, so either may be picked, and the test goes on
    // with the one it finds.
    ASSERT_TRUE(first == north || first == south);
    const double parked = getDistance(ship->data[0], ship->data[1], first->x, first->y);
    EXPECT_GE(parked, 39.5);
    EXPECT_LE(parked, 270.5);
    // The flight starts turning toward the rove rule's heading.
    EXPECT_FLOAT_EQ(ship->lastAngle, getAngle(ship->data[0], ship->data[1], ship->x, ship->y) - 180);

    // The limit is 20000 steps of 16 ms, or 320 seconds of fake clock; it only stops a ship that
    // never arrives.
    ASSERT_TRUE(stepUntil(*ship, Mode::wait, 20000)) << static_cast<int>(ship->mode);
    EXPECT_LT(ship->lastDistance, 51);
    EXPECT_LT(getDistance(ship->x, ship->y, ship->data[0], ship->data[1]), 200) << "it parks near the point";
    const auto parkedAt = ship->lastStation.lock();

    // The wait lasts 1 to 12 seconds; then it picks the other station.
    for (int i = 0; i < 60; ++i) ship->update();
    EXPECT_EQ(ship->mode, Mode::wait) << "the fake clock has not moved";
    // One millisecond more than the longest wait ends it whatever length was drawn. The three
    // steps that follow leave room for the modes in between, as a finished wait first gives
    // Mode::none.
    clock_.advance(12001);
    ASSERT_TRUE(stepUntil(*ship, Mode::goTo, 3)) << static_cast<int>(ship->mode);
    EXPECT_NE(ship->lastStation.lock(), parkedAt);
}

TEST_F(BackgroundTraffic, AWaitEndsAfterItsPeriodAcrossAClockWrap) {
    const auto ship = backgroundShip::createbackgroundShip("BG-1", 0, 0, "rove");
    // The wait begins 500 ms before the largest clock value and lasts at least 1000, so it ends
    // after the wrap. With a period of 1000 it starts at 2147483147 and ends at -2147483149, so
    // only the elapsed time can be compared, not the two clock values.
    clock_.set(std::numeric_limits<int32_t>::max() - 500);  // every wait lasts 1000 ms or more
    ship->mode = Mode::beginWaiting;
    ship->update();
    ASSERT_EQ(ship->mode, Mode::wait);
    clock_.advance(200);
    ship->update();
    EXPECT_EQ(ship->mode, Mode::wait) << "before the wrap";
    // Together with the 200 ms above this is exactly the period, at which the ship still waits;
    // the next millisecond ends it.
    clock_.advance(ship->waitPeriod - 200);
    ship->update();
    EXPECT_EQ(ship->mode, Mode::wait);
    clock_.advance(1);
    ship->update();
    EXPECT_EQ(ship->mode, Mode::none);
}

TEST_F(BackgroundTraffic, WithOneStationARovingShipReturnsToItAndWithNoneItStaysIdle) {
    const auto ship = backgroundShip::createbackgroundShip("BG-1", 0, 0, "rove");
    ship->update();
    EXPECT_EQ(ship->mode, Mode::none);
    EXPECT_EQ(ship->lastStation.get(), nullptr);

    const auto only = stationAt("Only", 0, 400);
    for (int trip = 0; trip < 3; ++trip) {
        // Setting the mode by hand skips flight and wait, so each trip tests the choice alone: the
        // last station is picked again when there is no other.
        ship->mode = Mode::rove;
        ship->update();
        EXPECT_TRUE(ship->mode == Mode::goTo || ship->mode == Mode::beginWaiting)
            << static_cast<int>(ship->mode);
        EXPECT_EQ(ship->lastStation.lock(), only);
    }
}

TEST_F(BackgroundTraffic, AnInactiveShipNeverMovesTurnsOrBlinks) {
    const auto ship = backgroundShip::createbackgroundShip("BG-1", 100, 50, "inactive");
    // A ship of colour 0 never blinks, so a real colour is needed to show that being inactive is
    // what stops the light.
    ship->lightColour = 2;
    const float angle = ship->angle;
    for (int i = 0; i < 500; ++i) {
        backgroundShip::updateAllBackgroundShips();
        clock_.advance(16);
    }
    EXPECT_EQ(ship->mode, Mode::none);
    EXPECT_EQ(ship->active, 0);
    EXPECT_EQ(ship->x, 100);
    EXPECT_EQ(ship->y, 50);
    EXPECT_EQ(ship->angle, angle);
    EXPECT_TRUE(testing::recordedDrawsOf(blobImages[1]).empty());
    EXPECT_EQ(testing::recordedDrawsOf(shipPicture_).size(), 500u) << "it is still drawn";
}

TEST_F(BackgroundTraffic, WithTheSettingOffShipsKeepTheirPlacesAndModesAndAreNotDrawn) {
    stationAt("North", 0, -600);
    stationAt("South", 0, 600);
    const auto ship = backgroundShip::createbackgroundShip("BG-1", 0, 0, "rove");
    // These passes get the ship under way, so that there is movement for the setting to stop.
    for (int i = 0; i < 50; ++i) backgroundShip::updateAllBackgroundShips();
    settingsInts[kSettingBackgroundShips] = 0;
    platform::recordingBackend()->clearCalls();
    const double x = ship->x, y = ship->y;
    const auto mode = ship->mode;
    for (int i = 0; i < 50; ++i) backgroundShip::updateAllBackgroundShips();
    EXPECT_EQ(ship->x, x);
    EXPECT_EQ(ship->y, y);
    EXPECT_EQ(ship->mode, mode);
    EXPECT_TRUE(platform::recordingBackend()->calls().empty());
    settingsInts[kSettingBackgroundShips] = 1;
    for (int i = 0; i < 50; ++i) backgroundShip::updateAllBackgroundShips();
    // Moving on from the saved place shows that the ship was held by the setting and had not
    // simply come to rest.
    EXPECT_NE(std::make_pair(ship->x, ship->y), std::make_pair(x, y));
}

TEST_F(BackgroundTraffic, AShipIsDrawnWithItsContainersTrailingBehindWithinViewRangeOnly) {
    zoom = 0.5;
    const auto ship = backgroundShip::createbackgroundShip("BG-1", 300, 200, "inactive");
    ship->angle = 90;
    ship->cargo = 8;
    // All containers share the ship's heading, so the train is straight and its places can be
    // worked out; the frames cycle 0 to 3 to show that each container keeps its own.
    for (int32_t i = 0; i < 8; ++i) ship->cargoLast[i] = i % 4, ship->cargoLastA[i] = 90;
    ship->showFlasher = 0;
    ship->Draw();
    const auto hull = testing::recordedDrawsOf(shipPicture_);
    ASSERT_EQ(hull.size(), 1u);
    const ScreenPoint at = toScreen(300, 200);
    EXPECT_NEAR(hull[0].x, at.x, 1e-3);
    EXPECT_NEAR(hull[0].y, at.y, 1e-3);
    // The ship's own scale of 1.3 is multiplied by the zoom: 1.3 * 0.5 = 0.65.
    EXPECT_FLOAT_EQ(hull[0].state.scaleX, 1.3f * 0.5f);
    EXPECT_FLOAT_EQ(hull[0].state.rotation, 90 - 270);
    const auto containers = testing::recordedDrawsOf(backgroundCargoImage);
    ASSERT_EQ(containers.size(), 8u);
    // The first container is at y = 200 - 21 = 179 and the eighth at 200 - 168 = 32, before the
    // conversion to the screen.
    for (int i = 0; i < 8; ++i) {
        // Heading 90 moves down the screen's y axis, so the train hangs above the ship, 21 units apart.
        const ScreenPoint c = toScreen(300, 200 - 21.0 * (i + 1));
        EXPECT_NEAR(containers[i].x, c.x, 1e-3) << i;
        EXPECT_NEAR(containers[i].y, c.y, 1e-3) << i;
        EXPECT_EQ(containers[i].frame, i % 4);
        EXPECT_FLOAT_EQ(containers[i].state.rotation, 0);
    }
    // Rotation and scale are shared drawing state, so Draw has to put them back or whatever is
    // drawn next would be turned and shrunk.
    EXPECT_EQ(platform::currentDrawState().rotation, 0);
    EXPECT_EQ(platform::currentDrawState().scaleX, 1);

    // The train eases after a turn, the first container most slowly.
    ship->angle = 130;
    ship->Draw();
    // The ship turned by 40 degrees and the first container takes up 1/64 of that in one drawing,
    // reaching 90.625.
    EXPECT_FLOAT_EQ(ship->cargoLastA[0], 90 + 40.0f / 64);
    // Later containers follow the one ahead by an eighth of the gap. The angle of container 6 is
    // read after the drawing, so the train must be eased from front to back, each using its
    // neighbour's new angle.
    EXPECT_FLOAT_EQ(ship->cargoLastA[7], 90 + (ship->cargoLastA[6] - 90) / 8);

    platform::recordingBackend()->clearCalls();
    // The cheap measure falls 24 units short here, so the ship is placed well beyond 1400 to be
    // out of range by that measure too.
    ship->x = globalX + 1430;  // the cheap distance measures this as 1406
    ship->y = globalY;
    ship->Draw();
    EXPECT_TRUE(platform::recordingBackend()->calls().empty()) << "1400 units from the view centre";
}

TEST_F(BackgroundTraffic, ARunningLightBlinksForThreeDrawingsInItsColourAndAColourlessShipNeverBlinks) {
    const auto ship = backgroundShip::createbackgroundShip("BG-1", 0, 0, "active");
    ship->update();
    ship->lightColour = 3;
    // showFlasher counts the drawings left for the light, so of the five below only the first
    // three show it.
    ship->showFlasher = 3;
    for (int i = 0; i < 5; ++i) ship->Draw();
    const auto blinks = testing::recordedDrawsOf(blobImages[1]);
    ASSERT_EQ(blinks.size(), 3u);
    EXPECT_EQ(blinks[0].state.red, 255);
    EXPECT_EQ(blinks[0].state.green, 255);
    EXPECT_EQ(blinks[0].state.blue, 0);
    EXPECT_EQ(blinks[0].state.blend, platform::kLightBlend);
    // The light is drawn with its own blend mode, which must not stay set for the next picture.
    EXPECT_EQ(platform::currentDrawState().blend, platform::kAlphaBlend);

    platform::recordingBackend()->clearCalls();
    ship->lightColour = 0;
    ship->showFlasher = 3;
    for (int i = 0; i < 5; ++i) ship->Draw();
    EXPECT_TRUE(testing::recordedDrawsOf(blobImages[1]).empty());
    // Without a colour the counter is not run down either, so it still holds 3 after five
    // drawings.
    EXPECT_EQ(ship->showFlasher, 3);
}

}  // namespace
}  // namespace game
