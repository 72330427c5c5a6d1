// Passenger portraits: every active mission's passengers collected anew at each load, the portraits a script
// names loaded, and released again.
#include <gtest/gtest.h>

#include "game/stations/passengers.h"
#include "game/base/encoded_data.h"
#include "game/stations/missions.h"
#include "platform/pixmap.h"
#include "tests/game/ship_fixture.h"
#include "tests/game/trace_capture.h"

namespace game {
namespace {

class PassengersTest : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        releasePassengerImages();  // a player's ship that took on crew in an earlier test loaded them
    }
    void TearDown() override {
        playerMissions.clear();
        releasePassengerImages();
        ShipTest::TearDown();
    }
    // An active mission of a coded script whose getPeople gives `people`.
    static void addMission(const std::string& kind, const std::string& people) {
        put("data/missions/" + kind + ".lua", "function getPeople() return '" + people + "' end");
        std::string error;
        ASSERT_TRUE(encodeDataFile("data/missions/" + kind + ".lua", "data/missions/" + kind + ".ovl", error));
        const auto mission = LUAMission::fromScript("data/missions/" + kind + ".ovl");
        ASSERT_TRUE(mission);
        playerMissions.add(mission);
    }
};

TEST_F(PassengersTest, EveryActiveMissionsPassengersAreCollectedAnewAtEachLoad) {
    for (const char* picture : {"data/people/a.png", "data/people/b.png", "data/people/c.png"}) {
        put(picture, "");  // makes the folder
        ASSERT_TRUE(platform::savePixmapPNG(platform::Pixmap(4, 4), picture));
    }
    addMission("passenger1", "2-Ada=data/people/a.png, Bram=data/people/b.png,Ciro=data/people/c.png");
    addMission("passenger2", "1-Della=data/people/c.png");
    EXPECT_FALSE(passengerImages);
    TraceCapture trace;
    loadPassengerImages();
    ASSERT_TRUE(passengerImages);
    ASSERT_EQ(passengerImages->size(), 3u) << "the count limits the first mission to two";
    for (const auto& image : *passengerImages) EXPECT_TRUE(image);
    EXPECT_TRUE(trace.has("3 images loaded for passengers."));

    loadPassengerImages();
    EXPECT_EQ(passengerImages->size(), 3u) << "collected anew, not added again";
    releasePassengerImages();
    EXPECT_FALSE(passengerImages);
}

}  // namespace
}  // namespace game
