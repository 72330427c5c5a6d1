// Buoys: a dropped buoy is named after the player's stock of buoys and marked on the HUD; its battery runs down
// over galactic days (across midnight too) only for the player's own buoys; its beacon is heard within 1200 units
// unless the ship is docked. Buoys and junk pieces draw at the zoom.
#include "game/universe/buoys.h"

#include <gtest/gtest.h>

#include "game/frontend/hud.h"
#include "game/ships/player_buoys.h"
#include "game/ui_kit/timed_texts.h"
#include "game/base/galactic_time.h"
#include "game/base/geometry.h"
#include "game/base/resources.h"
#include "game/base/settings.h"
#include "game/universe/junk.h"
#include "game/universe/star_system.h"
#include "platform/recording_backend.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/audible_mixer.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

// Drops buoys into a one-system universe, moves the galactic clock or the camera, then calls
// update or Draw and looks at the effects on the universe's bodies, the HUD markers, the
// information texts, the mixer and the recorded draw calls. The fixture fixes the drop moment at
// 10:00 on the first day, and the elapsed times are reckoned from it. Much of the state is global,
// so TearDown puts back the settings, images, junk and zoom that the tests change.
class Buoys : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        here_ = std::make_shared<system>();
        here_->name = "testa";
        universe->systems.add(here_);
        makePlayer()->sys = here_;
        yourShip->docked = 0;
        galacticTime->setDate(1, 5, 2960);
        galacticTime->setTime(10, 0, 0);
    }
    void TearDown() override {
        settingsInts[kSettingSoundEffects] = 0;
        flashyLightImage.reset();
        junkList.clear();
        zoom = 1;
        ShipTest::TearDown();
    }
    static bool inUniverse(const std::shared_ptr<buoy>& b) { return universe->bodies.contains(b); }
    // The galactic clock at hour:minute, `days` days after the drop day.
    static void clockAt(int32_t days, int32_t hour, int32_t minute) {
        galacticTime->setDate(1 + days, 5, 2960);
        galacticTime->setTime(hour, minute, 0);
    }

    std::shared_ptr<system> here_;
};

TEST_F(Buoys, ADroppedBuoyIsNamedMarkedAndAddedToTheBodies) {
    // The three entries in the stock give the numeral III in the name expected below.
    yourShip->upgrades = {"STANDARD BUOY", "STANDARD BUOY", "STANDARD BUOY"};
    const auto mine = dropBuoy(yourShip, 120, -40, 300000);
    EXPECT_EQ(mine->name, "buoy III");
    EXPECT_EQ(mine->start, "10:00");
    EXPECT_EQ(mine->z, 5);
    EXPECT_EQ(mine->s.lock(), here_);
    EXPECT_TRUE(inUniverse(mine));
    ASSERT_EQ(mainHud->items.size(), 1u);

    // Without an owner there is no stock to number from, so the name is a fixed one.
    const auto stray = dropBuoy(nullptr, 0, 0, -1);
    EXPECT_EQ(stray->name, "UNKNOWN buoy");
    EXPECT_EQ(mainHud->items.size(), 1u) << "only the player's buoys are marked";
    EXPECT_EQ(stray->communicate(), 0);

    // Removal does not depend on the owner: both the player's buoy and the stray go.
    removeAllBuoys();
    EXPECT_FALSE(inUniverse(mine));
    EXPECT_FALSE(inUniverse(stray));
}

TEST_F(Buoys, ThePlayersBuoyRunsDownAfterItsBatteryLifeAcrossDays) {
    const auto mine = dropBuoy(yourShip, 0, 0, 300000);
    // A battery life of -1 means no limit; the other two last 300000 seconds.
    const auto endless = dropBuoy(yourShip, 0, 0, -1);
    const auto theirs = dropBuoy(smallShip::New<playerControlled>(), 0, 0, 300000);
    ASSERT_EQ(mainHud->items.size(), 2u);

    // 3 * 86400 - 3600 = 255600, still under 300000. The time of day is earlier than at the drop,
    // so a count that ignored the date would go wrong here.
    clockAt(3, 9, 0);  // 3 days less an hour: 255600 seconds
    for (const auto& b : {mine, endless, theirs}) b->update(playerView());
    EXPECT_TRUE(inUniverse(mine));
    EXPECT_EQ(mine->runningFor(), 255600);

    // 3 * 86400 + 12 * 3600 = 302400, which is past 300000.
    clockAt(3, 22, 0);  // 302400 seconds
    // Emptied first so that the last text can only come from this pass.
    informationList.clear();
    for (const auto& b : {mine, endless, theirs}) b->update(playerView());
    EXPECT_FALSE(inUniverse(mine));
    EXPECT_TRUE(inUniverse(endless));
    EXPECT_TRUE(inUniverse(theirs)) << "buoys of others never run down";
    ASSERT_FALSE(informationList.empty());
    EXPECT_NE(informationList.last()->txt.find("TESTA SYSTEM HAS EXTINGUISHED ITS BATTERY"), std::string::npos)
        << informationList.last()->txt;
    EXPECT_EQ(mainHud->items.size(), 1u) << "the marker of the buoy that shut down goes";
}

// A loaded buoy knows only a time of day. At 00:10 a start of 23:50 lies ahead of the clock, so it
// is taken as yesterday's, 20 minutes ago; 00:05 is behind it and counts as today's, 5 minutes
// ago.
TEST_F(Buoys, ALoadedStartBeforeTheClockOfTheDayCountsFromTheDayBefore) {
    galacticTime->setTime(0, 10, 0);
    buoy loaded;
    loaded.startedAt("23:50");
    EXPECT_EQ(loaded.runningFor(), 20 * 60);
    loaded.startedAt("00:05");
    EXPECT_EQ(loaded.runningFor(), 5 * 60);
}

TEST_F(Buoys, TheBeaconIsHeardWithin1200UnitsWhileUndocked) {
    testing::AudibleMixer audio;
    settingsInts[kSettingSoundEffects] = 1;
    beaconChannel = audio.mixer.cue(audio.sound);
    const auto b = dropBuoy(yourShip, 0, 0, -1);
    struct Case {
        double cameraX;
        int32_t docked;
        bool heard;
    };
    // The buoy sits at the origin, so cameraX is the distance. The limit is strict: 1199 is heard
    // and 1200 is not. That silent case follows a heard one, so update must also stop a beacon
    // already sounding.
    for (const Case c : {Case{300, 0, true}, Case{1199, 0, true}, Case{1200, 0, false}, Case{300, 1, false}}) {
        globalX = c.cameraX;
        yourShip->docked = c.docked;
        b->update(playerView());
        EXPECT_EQ(audio.mixer.isPlaying(beaconChannel), c.heard) << c.cameraX << " docked " << c.docked;
    }
    // The channel belongs to this test's local mixer, so the global must not keep it once the
    // mixer is gone.
    beaconChannel = 0;
}

TEST_F(Buoys, TheBuoysBeamsAndJunkPiecesDrawAtTheZoom) {
    flashyLightImage = platform::createImage(8, 64);
    const auto strip = platform::createImage(32, 32, 15);
    zoom = 0.5;
    globalX = globalY = 0;
    yourShip->gridx = worldToMap(0);
    yourShip->gridy = worldToMap(0);
    const auto piece = junk::Create(0, 0, here_, strip, 15);
    // Sets a known size for the piece: 1.2 at zoom 0.5 must be drawn at 0.6.
    piece->sx = 1.2f;
    const auto b = dropBuoy(yourShip, 0, 0, -1);
    // Drops earlier calls so that the counts cover just the two drawing calls below.
    platform::recordingBackend()->clearCalls();
    b->Draw(0, 0, playerView());
    updateAllJunk(playerView());
    const auto beams = testing::recordedDrawsOf(flashyLightImage);
    ASSERT_EQ(beams.size(), 2u);
    // 0.15 at zoom 0.5 corresponds to a beam scale of 0.3 at zoom 1.
    for (const auto& beam : beams) EXPECT_FLOAT_EQ(beam.state.scaleX, 0.15f);
    const auto drawn = testing::recordedDrawsOf(strip);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_FLOAT_EQ(drawn[0].state.scaleX, 0.6f);
}

}  // namespace
}  // namespace game
