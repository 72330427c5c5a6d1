// A star system's frame in the generated galaxy: the scanning reveal of a new system (its texts, timing, sound
// and markers, with and without a page open), a destroyed system's warning, the fields relative to the player,
// random arrivals by technology and stations and their limit, lightning flashes, and the supernova to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "game/frontend/pages.h"
#include "game/base/geometry.h"
#include "game/ships/player_ship.h"
#include "game/base/graphics_mode.h"
#include "game/base/resources.h"
#include "game/base/settings.h"
#include "game/ships/cargo_carrier.h"
#include "game/ships/pirate.h"
#include "game/ships/police.h"
#include "game/ships/station.h"
#include "game/ships/system_stations.h"
#include "game/stations/story_director.h"
#include "game/universe/body.h"
#include "game/universe/factions.h"
#include "game/universe/lightning.h"
#include "game/universe/star_system.h"
#include "game/universe/supernova.h"
#include "tests/game/combat_fixture.h"
#include "tests/game/drawing_fixture.h"

namespace game {
namespace {

using testing::HeardSounds;

// Runs the per-frame update of generated systems with a clock, sounds and drawing that the tests
// control, and reads the effects from global lists: texts, HUD markers, ships and lightning bolts.
// The fixture puts the player into one home system; a first visit stores the scan's start time,
// and later frames are given as milliseconds after it. The derived fixtures reuse this setup, one
// to collect randomly arriving ships, the other with lightning switched on. The lists, settings
// and story variables outlive a test, so teardown has to reset them.
class SystemUpdate : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        testing::generateGalaxy();
        // Every glyph is 20 pixels wide, so a text's width is 20 times its length and the expected
        // positions can be computed.
        bigFont = testing::monospacedFont(20, 24);
        home_ = universe->getSystemByName("andinti");
        ASSERT_TRUE(home_);
        auto player = makePlayer();
        putPlayerIn(home_);
        player->x = compileStationsHere(*home_, 1).at(0)->x;
        player->y = compileStationsHere(*home_, 1).at(0)->y;
        lightningBolts.clear();
        lightningLevel = lightningTarget = 0;
    }
    void TearDown() override {
        activeScreen = kNoPage;
        settingsInts[kSettingLightning] = 0;
        storyVars[kStoryStage] = 0;
        lightningBolts.clear();
        texties.clear();
        bigFont.reset();
        ShipTest::TearDown();
    }

    static void putPlayerIn(const std::shared_ptr<system>& s) {
        yourShip->sys = s;
        yourShip->x = s->x;
        yourShip->y = s->y;
    }

    // The system's frame at `ms` after the scan started.
    void updateAt(int32_t ms) {
        clock_.set(scanStart_ + ms);
        home_->update();
    }

    // Enters the home system for the first time; the scan starts now.
    void enterForTheFirstTime() {
        // loadSystem notes the current time in detect_wait, where 0 means that no scan is running,
        // so the start must not be 0.
        home_->loadSystem();
        scanStart_ = home_->detect_wait;
        ASSERT_NE(scanStart_, 0);
    }

    static std::vector<std::string> texts() {
        std::vector<std::string> found;
        for (const auto& t : texties) found.push_back(t->txt);
        return found;
    }

    // The markers the layer holds for every body of the home system (the system, belts, planets, moons, sun
    // excluded) and its available stations.
    std::size_t allMarkersOfHome() const {
        std::size_t bodies = 0;
        // The sun may be in the planets list but gets no marker, hence the comparison by pointer.
        for (const auto& b : home_->planets) bodies += b.get() != home_->sun1.get();
        // The 1 is the system's own marker and the 3 are those of its neighbouring systems.
        return 1 + home_->compileAsteroidsHere().size() + bodies + 3 + compileStationsHere(*home_, 1).size();
    }

    std::shared_ptr<system> home_;
    int32_t scanStart_ = 0;
};

// Walks the reveal through its steps: name, region, neighbours and stations after 2.5 s, planets
// and belts after 3.5 s, the station count after 4 s. The first limit is exclusive, so 2500 gives
// nothing and 2501 gives the first step.
TEST_F(SystemUpdate, TheScanRevealsNameRegionPlanetsAndStationsOnTime) {
    HeardSounds sounds;
    enterForTheFirstTime();
    ASSERT_TRUE(texties.empty());
    ASSERT_TRUE(mainHud->items.empty());
    const std::size_t soundsBefore = sounds.playing();

    updateAt(2500);
    EXPECT_TRUE(texties.empty()) << "nothing until more than 2.5 s have passed";

    updateAt(2501);
    ASSERT_EQ(texties.size(), 2u);
    EXPECT_EQ(texties[0]->txt, home_->name);
    EXPECT_EQ(std::tie(texties[0]->x, texties[0]->y, texties[0]->stayTime, texties[0]->bigfont),
              std::make_tuple(30, 50, 9000, 1));
    const std::string region = regionNames.at(static_cast<std::size_t>(home_->factionID));
    EXPECT_EQ(texties[1]->txt, "   > " + region + " > " + home_->getStringSecurity());
    // The region text starts 20 pixels after the name, which itself begins at 30: a name of 7
    // letters is 140 wide, which puts the region at 190.
    const auto nameWidth = static_cast<int32_t>(20 * home_->name.size());
    EXPECT_EQ(std::tie(texties[1]->x, texties[1]->y, texties[1]->stayTime), std::make_tuple(nameWidth + 50, 62, 9000));
    const std::size_t stations = compileStationsHere(*home_, 1).size();
    ASSERT_EQ(mainHud->items.size(), 1 + 3 + stations) << "the system, its three neighbours and its stations";
    EXPECT_EQ(mainHud->items[0]->target.get(), home_.get());
    EXPECT_EQ(mainHud->items[0]->special, 1);
    EXPECT_EQ(sounds.playing(), soundsBefore);

    updateAt(3000);
    EXPECT_EQ(texties.size(), 2u);
    updateAt(3501);
    ASSERT_EQ(texties.size(), 3u);
    EXPECT_EQ(texties[2]->txt, "+ " + std::to_string(home_->planets.size()) + " NEW PLANETS FOUND");
    EXPECT_EQ(std::tie(texties[2]->x, texties[2]->y, texties[2]->stayTime), std::make_tuple(30, 72, 5000));
    EXPECT_EQ(sounds.playing(), soundsBefore + 1) << "the listing sound";
    EXPECT_EQ(mainHud->items.size(), allMarkersOfHome());

    updateAt(4001);
    ASSERT_EQ(texties.size(), 4u);
    EXPECT_EQ(texties[3]->txt, "+ " + std::to_string(stations) + " NEW STATIONS FOUND");
    EXPECT_EQ(std::tie(texties[3]->x, texties[3]->y, texties[3]->stayTime), std::make_tuple(30, 82, 5000));
    // Both fields are back at 0 once the last step is done. That ends the reveal, so the frame at
    // 9000 adds neither texts nor markers.
    EXPECT_EQ(home_->detect_wait, 0);
    EXPECT_EQ(home_->detect_written, 0);

    updateAt(9000);
    EXPECT_EQ(texties.size(), 4u) << "the reveal has ended";
    EXPECT_EQ(mainHud->items.size(), allMarkersOfHome());
}

// An open page suppresses the texts and the sound but not the steps themselves: time runs on and
// the markers still arrive, so closing the page finds nothing left to show.
TEST_F(SystemUpdate, WithAPageOpenThePhasesAdvanceSilentlyAndStillMarkEverything) {
    HeardSounds sounds;
    enterForTheFirstTime();
    const std::size_t soundsBefore = sounds.playing();
    activeScreen = kMapPage;
    for (const int32_t ms : {2501, 3501, 4001}) updateAt(ms);
    EXPECT_TRUE(texties.empty());
    EXPECT_EQ(sounds.playing(), soundsBefore);
    EXPECT_EQ(home_->detect_wait, 0);
    EXPECT_EQ(mainHud->items.size(), allMarkersOfHome());

    activeScreen = kNoPage;
    updateAt(6000);
    EXPECT_TRUE(texties.empty()) << "closing the page later shows nothing of the finished reveal";
}

// A single frame at 5000 is past all three limits, so the steps must run one after another within
// that frame instead of one per frame.
TEST_F(SystemUpdate, ASlowFrameGivesEveryPhaseAtOnceInOrder) {
    enterForTheFirstTime();
    updateAt(5000);
    ASSERT_EQ(texties.size(), 4u);
    EXPECT_EQ(texties[0]->txt, home_->name);
    EXPECT_EQ(texties[3]->y, 82);
    EXPECT_EQ(home_->detect_wait, 0);
}

// The scan is restarted by hand for each case, with its lists changed beforehand, so one home
// system yields none, one and two of both kinds.
TEST_F(SystemUpdate, TheCountsSaySingularPluralOrNone) {
    enterForTheFirstTime();
    auto stations = compileStationsHere(*home_, 1);
    ASSERT_GE(stations.size(), 2u);
    struct Case {
        std::size_t planets, stations;
        const char* planetText;
        const char* stationText;
    };
    const Case cases[] = {
        {0, 0, "+ NO NEW PLANETS FOUND", "+ NO NEW STATIONS FOUND"},
        {1, 1, "+ 1 NEW PLANET FOUND", "+ 1 NEW STATION FOUND"},
        {2, 2, "+ 2 NEW PLANETS FOUND", "+ 2 NEW STATIONS FOUND"},
    };
    // The bodies are copied first because each case empties the list and refills it with the
    // leading ones.
    const auto allBodies = home_->planets.snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.planetText);
        home_->planets.clear();
        for (std::size_t i = 0; i < c.planets; ++i) home_->planets.add(allBodies[i]);
        for (std::size_t i = 0; i < stations.size(); ++i) stations[i]->available = i < c.stations ? 1 : 0;
        texties.clear();
        home_->detect_wait = scanStart_;
        home_->detect_written = 0;
        updateAt(4001);
        ASSERT_EQ(texties.size(), 4u);
        EXPECT_EQ(texties[2]->txt, c.planetText);
        EXPECT_EQ(texties[3]->txt, c.stationText);
    }
}

// The state is set by hand instead of through loadSystem. The warning takes the place of the whole
// reveal: two texts lower on the screen, no markers, and nothing more when planets and stations
// would have been listed.
TEST_F(SystemUpdate, ADestroyedSystemOnlyWarnsOfItsQuarantine) {
    home_->destroyed = 1;
    home_->visible = 1;
    home_->detect_wait = scanStart_ = clock_.now();
    activeScreen = kMapPage;  // the warning shows whatever page is open
    updateAt(2501);
    ASSERT_EQ(texties.size(), 2u);
    EXPECT_EQ(texties[0]->txt, home_->name);
    EXPECT_EQ(std::tie(texties[0]->x, texties[0]->y, texties[0]->stayTime, texties[0]->bigfont),
              std::make_tuple(30, 104, 5000, 1));
    EXPECT_EQ(texties[1]->txt, "THIS SYSTEM IS UNSTABLE, HIGHLY RADIOACTIVE AND IS UNDER QUARANTINE.");
    const auto nameWidth = static_cast<int32_t>(20 * home_->name.size());
    EXPECT_EQ(std::tie(texties[1]->x, texties[1]->y, texties[1]->stayTime), std::make_tuple(30 + nameWidth + 12, 116, 9000));
    updateAt(6000);
    EXPECT_EQ(texties.size(), 2u);
    EXPECT_TRUE(mainHud->items.empty());
}

// The player still belongs to the home system, so it is the universe's update that must refresh
// these fields for the others too. West comes out as -180, not 180.
TEST_F(SystemUpdate, EverySystemKeepsItsFieldsRelativeToThePlayer) {
    const auto other = universe->getSystemByName("liaaway");
    struct Case {
        double dx, dy;
        int32_t distance, angle;
    };
    // Seen from the player's ship: east of the system at angle 0, below it at 90, west of it at -180.
    for (const Case c : {Case{3000, 0, 3000, 0}, Case{0, 4000, 4000, 90}, Case{-300, 0, 300, -180}}) {
        yourShip->x = other->x + c.dx;
        yourShip->y = other->y + c.dy;
        universe->update(playerView());
        EXPECT_EQ(other->distanceToPlayer, c.distance);
        EXPECT_EQ(other->angleToPlayer, c.angle) << c.dx << ", " << c.dy;
    }
    // Two grids of different fineness come from one position: at x = 248,000, twice 124,000, gridx
    // is 50 and gx is 4. gridx converts x to an integer before dividing, gx only at the end.
    EXPECT_EQ(other->gridx, platform::toInt(platform::toInt(other->x) / 124000.0 * 25));
    EXPECT_EQ(other->gx, platform::toInt(other->x / 124000.0 * 2));
}

// The drone is started by hand. A frame must leave it alone while its channel plays; once the
// channel has stopped, the next frame gives up the sound and resets the channel to 0.
TEST_F(SystemUpdate, TheArrivalDroneIsReleasedOnceItHasPlayed) {
    HeardSounds sounds;
    home_->LoadASound = listingSound;
    home_->loadChannel = platform::soundMixer().play(listingSound);
    home_->update();
    EXPECT_TRUE(home_->LoadASound) << "still playing";
    platform::soundMixer().stop(home_->loadChannel);
    home_->update();
    EXPECT_FALSE(home_->LoadASound);
    EXPECT_EQ(home_->loadChannel, 0u);
}

// Random arrivals: frames of the player's system are run until `wanted` ships have arrived; each arrival is
// removed again so that the world never fills up.
class Arrivals : public SystemUpdate {
protected:
    // Ends when enough new ships have come or at a limit of 1527 x 32 = 48,864 frames per wanted
    // ship, so a system without arrivals cannot hang the test. Several ships may arrive in one
    // frame, so the total can exceed the number wanted.
    std::map<std::string, int> arrivalsByKind(const std::shared_ptr<system>& s, int wanted) {
        putPlayerIn(s);
        std::map<std::string, int> kinds;
        const std::set<const smallShip*> before = shipsNow();
        for (int frame = 0, arrived = 0; arrived < wanted && frame < 1527 * 32 * wanted; ++frame) {
            s->update();
            // A snapshot is walked because arrivals are removed from currentShips inside the loop.
            for (const auto& ship : currentShips.snapshot()) {
                if (before.contains(ship.get())) continue;
                ++arrived;
                if (dynamic_cast<police*>(ship.get())) ++kinds["police"];
                else if (dynamic_cast<pirate*>(ship.get())) ++kinds["pirate"];
                else if (dynamic_cast<cargoCarrier*>(ship.get())) ++kinds["cargo"];
                else ++kinds["other"];
                // Holding the last arrival keeps it alive after its removal, so a test can still
                // look at its position and heading.
                lastArrival_ = ship;
                currentShips.remove(ship);
            }
        }
        return kinds;
    }
    static std::set<const smallShip*> shipsNow() {
        std::set<const smallShip*> found;
        for (const auto& ship : currentShips) found.insert(ship.get());
        return found;
    }
    // A system of the galaxy with the technology and (with or without) available stations asked for.
    static std::shared_ptr<system> systemWith(bool highTechnology, bool stations) {
        // Comparing with the flags makes each condition work both ways: low technology means 0.6
        // or less, and no stations means none that is open, even if closed ones exist.
        for (const auto& s : universe->systems)
            if ((s->technology > 0.6f) == highTechnology && !compileStationsHere(*s, 1).empty() == stations &&
                s->destroyed == 0)
                return s;
        return nullptr;
    }

    std::shared_ptr<smallShip> lastArrival_;
};

TEST_F(Arrivals, ByTechnologyAndStations) {
    const auto safe = systemWith(true, true);
    ASSERT_TRUE(safe);
    auto kinds = arrivalsByKind(safe, 40);
    EXPECT_EQ(kinds["pirate"] + kinds["other"], 0);
    EXPECT_GT(kinds["cargo"], kinds["police"]) << "cargo carriers 7 in 8, police 1 in 8 (1 to 3 ships each)";
    EXPECT_GT(kinds["police"], 0);

    const auto wild = systemWith(false, true);
    ASSERT_TRUE(wild);
    kinds = arrivalsByKind(wild, 40);
    EXPECT_EQ(kinds["police"] + kinds["other"], 0);
    EXPECT_GT(kinds["pirate"], kinds["cargo"]) << "pirates 7 in 8, cargo carriers 1 in 8";
    EXPECT_GT(kinds["cargo"], 0);

    // A safe system whose stations are all closed gets only pirates.
    for (const auto& st : compileStationsHere(*safe, 1)) st->available = 0;
    kinds = arrivalsByKind(safe, 10);
    EXPECT_EQ(kinds["pirate"], 10);
}

TEST_F(Arrivals, ArriveFarOutHeadingInwardAndComeToTheQueue) {
    const auto wild = systemWith(false, true);
    shipLoadQueue.clear();
    arrivalsByKind(wild, 1);
    ASSERT_TRUE(lastArrival_);
    EXPECT_NEAR(getDistance(lastArrival_->x, lastArrival_->y, wild->x, wild->y), 148800, 2);
    // A ship's heading is 90 degrees ahead of the direction given by getAngle, hence the added 90.
    // wrapAngle keeps headings such as 359 and 1 from counting as far apart.
    const float inward = getAngle(lastArrival_->x, lastArrival_->y, wild->x, wild->y) + 90;
    EXPECT_NEAR(std::abs(wrapAngle(lastArrival_->angle - inward)), 0, 1.5);
    EXPECT_EQ(lastArrival_->warp, 0) << "random arrivals come in without the split drive";
    EXPECT_EQ(lastArrival_->sys.lock(), wild);
    EXPECT_EQ(shipLoadQueue.size(), 1u);
}

// Each wait has a single obstacle: first the full world, then the destroyed system with 15 ships,
// then the absent player. The last wait has none and the same 30,540 frames, which shows that the
// earlier ones were long enough for a ship to come.
TEST_F(Arrivals, NoneWhileTheWorldHoldsSixteenShipsNorInADestroyedOrOtherSystem) {
    const auto wild = systemWith(false, true);
    putPlayerIn(wild);
    while (currentShips.size() < 16) smallShip::New<cargoCarrier>();
    for (int frame = 0; frame < 1527 * 20; ++frame) wild->update();
    EXPECT_EQ(currentShips.size(), 16u);

    currentShips.remove(currentShips.last());
    wild->destroyed = 1;
    for (int frame = 0; frame < 1527 * 20; ++frame) wild->update();
    EXPECT_EQ(currentShips.size(), 15u);

    wild->destroyed = 0;
    yourShip->sys = home_;  // the player elsewhere
    for (int frame = 0; frame < 1527 * 20; ++frame) wild->update();
    EXPECT_EQ(currentShips.size(), 15u);

    yourShip->sys = wild;  // with 15 ships and the player there, ships do arrive
    for (int frame = 0; frame < 1527 * 20; ++frame) wild->update();
    EXPECT_GT(currentShips.size(), 15u);
}

TEST_F(Arrivals, NoRandomPiratesFromStorySixOn) {
    storyVars[kStoryStage] = 6;
    const auto wild = systemWith(false, true);
    auto kinds = arrivalsByKind(wild, 3);
    EXPECT_EQ(kinds["cargo"], 3) << "only the cargo carriers still come";
    EXPECT_EQ(kinds["pirate"], 0);
}

class Lightning : public SystemUpdate {
protected:
    void SetUp() override {
        SystemUpdate::SetUp();
        settingsInts[kSettingLightning] = 1;
        screenShake = {};
    }
};

TEST_F(Lightning, OffGivesNoFlashNoShakeAndDrawsNothing) {
    settingsInts[kSettingLightning] = 0;
    platform::seedRandom(5);
    EXPECT_EQ(createLightningBolts(playerView()), nullptr);
    EXPECT_TRUE(lightningBolts.empty());
    EXPECT_EQ(screenShake.start, 0);
    // The next number must equal the first one of a freshly seeded generator, which shows that the
    // call above left the random sequence untouched.
    const int32_t next = platform::Rand(1, 1000000);
    platform::seedRandom(5);
    EXPECT_EQ(platform::Rand(1, 1000000), next) << "no storm was drawn either";
}

// At most four flashes exist at once, and a further request returns null without disturbing them.
// Thunder has the smaller limit of three.
TEST_F(Lightning, AFlashShakesTheScreenAndAFifthIsNotMade) {
    HeardSounds sounds;
    std::vector<std::shared_ptr<lightningBolt>> flashes;
    for (int i = 0; i < 4; ++i) {
        auto flash = createLightningBolts(playerView());
        ASSERT_TRUE(flash);
        EXPECT_GE(flash->a, 0.9f);
        EXPECT_GE(flash->speed, 0.01f);
        EXPECT_LE(flash->speed, 0.4f);
        flashes.push_back(flash);
    }
    EXPECT_NE(screenShake.start, 0);
    EXPECT_GE(screenShake.amplitudeX, 0.3f);
    EXPECT_NE(flashes[2]->channel, 0u);
    EXPECT_EQ(flashes[3]->channel, 0u) << "the fourth flash comes without thunder";
    EXPECT_EQ(createLightningBolts(playerView()), nullptr);
    EXPECT_EQ(lightningBolts.size(), 4u);
}

TEST_F(Lightning, AFlashFadesOverTheScreenAndLeavesOnceItsThunderHasStopped) {
    HeardSounds sounds;
    auto flash = createLightningBolts(playerView());
    ASSERT_TRUE(flash);
    // Fixed values make the fade end on the second update. The first one must draw with the 0.5
    // set here, so drawing comes before the fading step.
    flash->a = 0.5f;
    flash->speed = 0.3f;
    platform::recordingBackend()->clearCalls();
    updateLightning();
    const auto rects = testing::recordedCallsOf(platform::DrawKind::Rect);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(std::tie(rects[0].width, rects[0].height), std::make_tuple(800.0f, 600.0f));
    EXPECT_FLOAT_EQ(rects[0].state.alpha, 0.5f);
    updateLightning();
    EXPECT_LE(flash->a, 0);
    EXPECT_TRUE(lightningBolts.contains(flash)) << "its thunder still rolls";
    // A faded flash stays in the list for as long as its channel plays; after the stop, the next
    // update removes it without drawing.
    platform::soundMixer().stop(flash->channel);
    platform::recordingBackend()->clearCalls();
    updateLightning();
    EXPECT_TRUE(testing::recordedCallsOf(platform::DrawKind::Rect).empty());
    EXPECT_TRUE(lightningBolts.empty());
}

// Both halves run the same 8,200 frames and differ only in the flag, so the empty list of the
// first is not a matter of too few frames.
TEST_F(Lightning, StrikesOnlyInTheLightningSystemThePlayerIsIn) {
    home_->lightningSystem = 0;
    for (int frame = 0; frame < 820 * 10; ++frame) home_->update();
    EXPECT_TRUE(lightningBolts.empty());
    home_->lightningSystem = 1;
    for (int frame = 0; frame < 820 * 10; ++frame) home_->update();
    EXPECT_FALSE(lightningBolts.empty());
}

// Steps the clock by 16 ms up to 2000 times, 32 s in all, and stops when the update reports the
// end. Running into the limit instead leaves ended at 0 and fails the test.
TEST_F(SystemUpdate, TheSupernovaRunsItsStatesToTheSystemsEnd) {
    globalX = globalY = 0;
    std::vector<std::string> states;
    float largest = 0;
    float largestShake = 0;
    int32_t pauseStart = 0, pauseEnd = 0;
    int ended = 0;
    for (int frame = 0; frame < 2000 && ended == 0; ++frame) {
        clock_.advance(16);
        ended = updateSupernova(*home_, playerView());
        if (states.empty() || states.back() != home_->destructoState) {
            states.push_back(home_->destructoState);
            if (home_->destructoState == "pause") pauseStart = clock_.now();
            if (home_->destructoState == "explode") pauseEnd = clock_.now();
        }
        // The largest values are kept along the way because a shrinking state follows the growing
        // one, and the final values would not show the peak.
        largest = std::max(largest, home_->destroyedAmount1);
        largestShake = std::max(largestShake, screenShake.amplitudeX);
        if (frame == 0) {
            EXPECT_EQ(home_->destructionTriggered, 1);
            EXPECT_EQ(globalX, -100000000);
        }
    }
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(states, (std::vector<std::string>{"initial", "growing", "shrinking", "pause", "explode", "explode2"}));
    EXPECT_GT(largest, 9);
    EXPECT_EQ(largestShake, 40) << "the explosion's shake";
    // Times move in steps of 16 ms, so a pause longer than 2500 lasts at least 157 frames, or 2512
    // ms.
    EXPECT_GT(pauseEnd - pauseStart, 2500);
    EXPECT_EQ(home_->destroyed, 1);
    EXPECT_EQ(home_->destructionTriggered, 0);
}

}  // namespace
}  // namespace game
