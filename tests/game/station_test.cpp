// Stations as the player meets them, on a fake clock with the real station update: asking permission and why it
// is refused, the granted player docked by the next update (fade, fee, what is offered, leaving again), the
// docking fee's cases, the crowd and the ships for sale staying the same, threats turning the guns, guns found in
// the picture, a destroyed station, the walker base's own creation, permission and docking, and what a station
// draws: its lights, its queue bays and its wreck.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "game/app/requests_acted_on.h"
#include "game/ships/system_stations.h"
#include "game/ui_kit/timed_texts.h"
#include "game/base/galactic_time.h"
#include "game/base/geometry.h"
#include "game/base/player_readout.h"
#include "game/ships/player_ship.h"
#include "game/base/resources.h"
#include "game/base/settings.h"
#include "game/app/save_games.h"
#include "game/ships/pirate.h"
#include "game/ships/police.h"
#include "game/ships/sentry_guns.h"
#include "game/ships/upgrades.h"
#include "game/ships/weapon_images.h"
#include "game/ships/weapons.h"
#include "game/stations/conversations.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/stations/player_docking.h"
#include "game/stations/walker_base.h"
#include "game/universe/body.h"
#include "game/universe/star_system.h"
#include "game/ships/tractor_beam.h"
#include "platform/maths.h"
#include "platform/pixmap.h"
#include "platform/recording_backend.h"
#include "tests/game/audible_mixer.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/interior_fixture.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

// What a station offered the player during a visit, taken as the player leaves (which drops it).
struct Visit {
    std::vector<std::string> population, shipsForSale, weapons;
    std::size_t upgrades = 0;
    std::vector<std::string> discs;
};

template <class Base>
class Watched : public Base {
public:
    using Base::Base;
    void unDock(const std::shared_ptr<smallShip>& ship, int32_t showLaunch) override {
        if (isYourShip(ship.get())) {
            Visit v;
            v.population = this->population;
            for (const auto& kind : this->shipsAvailableToBuy) v.shipsForSale.push_back(kind->ShipName);
            for (const auto& w : this->weaponsAvailable) v.weapons.push_back(w->name);
            v.upgrades = this->upgradesAvailableToBuy.size();
            visits.push_back(v);
        }
        Base::unDock(ship, showLaunch);
    }
    std::vector<Visit> visits;
};
using WatchedStation = Watched<station>;
using WatchedBase = Watched<tbase>;

class StationTest : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        answerSceneRequests();  // a docking player visits the interior at once, as in the game
        const std::filesystem::path data = std::filesystem::path(std::getenv("GAME_DIR")) / "data";
        for (const char* folder : {"weapons", "upgrades", "images/stations", "images/animations"})
            std::filesystem::copy(data / folder, std::filesystem::path("data") / folder,
                                  std::filesystem::copy_options::recursive);
        testing::copyInteriorData();
        platform::setInputSource(std::make_shared<testing::EnterEveryFrame>());  // every visit of the interior ends at once
        platform::setMaskColor(255, 0, 255);
        loadAllWeapons("data/weapons");
        loadUpgradeDefinitions("data/upgrades", nullptr);
        home_ = system::New();
        home_->name = "Andinti";
        home_->technology = 0.6f;
        home_->visible = 1;  // visited: loading it again posts no scanning message
        station_ = makeStation<WatchedStation>("Korva");
        player_ = makePlayer();
        player_->sys = home_;
        player_->nearestStation = station_;
        player_->money = 10;
        player_->docked = 0;
        player_->x = 300;
        you = std::make_shared<man>();
        you->job = "captain";
    }
    void TearDown() override {
        platform::setInputSource(nullptr);
        you = nullptr;
        weaponList.clear();
        deleteWeaponImages();
        upgradeList.clear();
        sentryList.clear();
        redockingAfterLoad = 0;
        walkerBase = nullptr;
        ShipTest::TearDown();
    }

    // A station of the home system as entering the system leaves it: in currentShips too, generated.
    template <class T>
    std::shared_ptr<T> makeStation(const std::string& name) {
        auto st = station::Create<T>("data/images/stations/station_a.png", name, 0, 0, home_);
        currentShips.add(st);
        st->beenGenerated = 1;
        return st;
    }
    // One gun on the station, searching.
    std::shared_ptr<normalSentry> mountGun(station& on) {
        auto gun = std::make_shared<normalSentry>();
        gun->mode = "search";
        on.sentries.add(gun);
        return gun;
    }
    // Black was drawn over the whole screen before the interior's loading picture (640 x 480) was shown.
    static bool fadedBeforeTheVisit() {
        for (const auto& call : platform::recordingBackend()->calls()) {
            if (call.kind == platform::DrawKind::Image && call.image && call.image->width() == 640 &&
                call.image->height() == 480)
                return false;
            if (call.kind == platform::DrawKind::Rect && call.width >= 800 && call.height >= 600 &&
                call.state.red == 0 && call.state.alpha > 0)
                return true;
        }
        return false;
    }

    std::shared_ptr<system> home_;
    std::shared_ptr<WatchedStation> station_;
    std::shared_ptr<playerControlled> player_;
};

TEST_F(StationTest, AHailIsRefusedForTheCriminalRecordUnlessAtAPirateStation) {
    struct Case {
        const char* what;
        std::vector<std::string> record;
        int32_t pirate;
        std::string message;
    };
    const std::string waiting = "WAITING FOR HAIL RESPONSE...";
    const std::string policeKillers = "WE DO NOT ALLOW POLICE KILLERS ON BOARD. PLEASE AWAIT A POLICE ESCORT.";
    const std::string killers = "WE DO NOT ALLOW KILLERS ON BOARD. PLEASE AWAIT A POLICE ESCORT.";
    const Case cases[] = {
        {"clean record", {}, 0, waiting},
        {"a felon", {"WANTED FELON - $40000"}, 0, policeKillers},
        {"a ship killer", {"LITTERING - $50", "DESTROYING PRIVATE VESSELS - $5000"}, 0, killers},
        {"both: the ship killing is tested last",
         {"DESTROYING PRIVATE VESSEL - $2500", "SERIAL POLICE KILLER - $100000"}, 0, killers},
        {"both at a pirate station", {"SERIAL POLICE KILLER - $100000", "DESTROYING PRIVATE VESSEL - $2500"}, 1,
         waiting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        station_->sentries.clear();
        const auto gun = mountGun(*station_);
        station_->pirateStation = c.pirate;
        you->crim_record = c.record;
        const int32_t police = countPoliceInPlayerSystem();
        EXPECT_EQ(station_->communicate(player_), 0);
        EXPECT_EQ(testing::lastInformation(), c.message);
        EXPECT_EQ(player_->askedforpermission, 1);
        const bool refused = c.message != waiting;
        EXPECT_EQ(gun->mode, refused ? "destroy" : "search");
        EXPECT_EQ(gun->target.get(), refused ? player_.get() : nullptr);
        EXPECT_EQ(countPoliceInPlayerSystem() > police, refused);
        EXPECT_TRUE(station_->dockingListOfShips.empty());
    }
}

TEST_F(StationTest, AHailIsRefusedWhileBusyTowingOrSometimesForABoughtOffRecord) {
    // Another ship leaving does not make the station busy; the player's leaving does, for 2500 ms.
    auto other = smallShip::New<smallShip>();
    other->name = "TR-1";
    station_->dock(other, 0);
    other->docked = 1;
    station_->unDock(other, 0);
    EXPECT_EQ(station_->undockLimit, 0);
    clock_.advance(1000);
    const int32_t docked = clock_.now();
    station_->dock(player_, 0);  // the visit ends at once (its fades take some time) and the player undocks
    ASSERT_EQ(player_->docked, 0);
    EXPECT_GT(station_->undockLimit, docked);
    EXPECT_LE(station_->undockLimit, clock_.now());
    station_->communicate(player_);
    EXPECT_EQ(testing::lastInformation(), "WE ARE CURRENTLY BUSY AT THE MOMENT. PLEASE TRY AGAIN IN A FEW SECONDS.");
    clock_.advance(2500);
    station_->communicate(player_);
    EXPECT_EQ(testing::lastInformation(), "WAITING FOR HAIL RESPONSE...");

    player_->tractor = std::make_shared<tractorBeam>();
    station_->communicate(player_);
    EXPECT_EQ(testing::lastInformation(), "YOU CANNOT DOCK WHILST TOWING.");
    player_->tractor = nullptr;

    player_->record.bought_off_crim_Record = 1;
    int refusals = 0;
    for (int i = 0; i < 200; ++i) {
        station_->communicate(player_);
        if (testing::lastInformation() == "YOUR SHIP REGISTRATION NUMBER IS LINKED TO SOME SHADY DEALINGS. PERMISSION DENIED.")
            ++refusals;
        // A granted hail's conversation reseeds the generator from the clock: let time pass between hails.
        endCurrentConversation();
        clock_.advance(1);
    }
    EXPECT_GT(refusals, 15);
    EXPECT_LT(refusals, 70);

    // A station that is not available says nothing; a destroyed one does not answer the hail at all.
    clearInformation();
    station_->makeAvailable(0);
    EXPECT_EQ(station_->askPermissionToDock(player_), 0);
    EXPECT_TRUE(informationList.empty());
    station_->makeAvailable(1);
    station_->destroyStation();
    player_->askedforpermission = 0;
    station_->communicate(player_);
    EXPECT_EQ(player_->askedforpermission, 0);
    EXPECT_TRUE(informationList.empty());
}

// The station's update docks the player, and the visit of the interior runs within it: when the update returns
// the player has paid, visited and left again.
TEST_F(StationTest, AGrantedPlayerIsQueuedOnceDockedByTheNextUpdatePaysAndLeavesAgain) {
    player_->currentWeapon = getWeaponByName("pulse laser");
    // Granted twice (a second hail while queued is granted again): a second entry would dock the player once more
    // as soon as the visit ended.
    dockGranted(nullptr);
    dockGranted(nullptr);
    EXPECT_EQ(station_->dockingListOfShips, std::vector<std::string>{player_->name});
    EXPECT_EQ(player_->askedPersmissionFrom.get(), station_.get());

    const int32_t before = clock_.now();
    station_->update();
    ASSERT_EQ(station_->visits.size(), 1u) << "visited and left within the update";
    EXPECT_GE(clock_.now() - before, 1000) << "the world runs on for a second before the fade";
    EXPECT_EQ(player_->record.dockedTimes, 1);
    EXPECT_EQ(player_->money, 6);
    const Visit& visit = station_->visits[0];
    EXPECT_GE(visit.population.size(), 8u);
    EXPECT_LE(visit.population.size(), 12u);
    EXPECT_FALSE(visit.shipsForSale.empty());
    EXPECT_TRUE(platform::contains(visit.weapons, "pulse laser"));

    // Left again: pushed out along the station's heading, the visit's offers dropped, the queue empty.
    EXPECT_EQ(player_->docked, 0);
    EXPECT_TRUE(station_->dockedShips.empty());
    EXPECT_TRUE(station_->dockingListOfShips.empty());
    EXPECT_TRUE(station_->population.empty());
    EXPECT_TRUE(station_->weaponsAvailable.empty());
    EXPECT_EQ(player_->angle, station_->angle);
    EXPECT_NEAR(player_->vx, platform::cosDeg(station_->angle) * 4.0, 1e-9);
    EXPECT_NEAR(player_->vy, platform::sinDeg(station_->angle) * 4.0, 1e-9);
    station_->update();
    EXPECT_EQ(station_->visits.size(), 1u) << "one grant, one docking";

    // Cancelling takes the player out of the queue again.
    clock_.advance(2500);
    dockGranted(nullptr);
    dockCancel(nullptr);
    EXPECT_TRUE(station_->dockingListOfShips.empty());
    EXPECT_EQ(player_->askedforpermission, 0);
}

TEST_F(StationTest, TheDockingFeeIsChargedOnlyWhereAndWhenItIsDue) {
    struct Case {
        const char* what;
        int32_t money;
        float technology;
        int32_t pirate, redocking;
        int32_t moneyAfter;
        std::string message;  // "" when nothing is told
        bool fined, faded;
    };
    const Case cases[] = {
        {"exactly $4", 4, 0.6f, 0, 0, 0, "YOUR ACCOUNT HAS BEEN DEDUCTED $4. THANK YOU FOR YOUR CUSTOM.", false,
         true},
        {"$3", 3, 0.6f, 0, 0, 3,
         "YOU DO NOT HAVE $4 TO PAY THE DOCKING FEE. PLEASE SEE THE POLICE TO PAY YOUR OUTSTANDING FINE OF $250",
         true, true},
        {"technology 0", 3, 0, 0, 0, 3, "WELCOME TO KORVA. YOUR TRADE IS WELCOME HERE.", false, true},
        {"pirate station", 10, 0.6f, 1, 0, 10, "WELCOME TO KORVA. YOUR TRADE IS WELCOME HERE.", false, true},
        {"docked again after loading", 10, 0.6f, 0, 1, 10, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        you->crim_record.clear();
        clearInformation();
        player_->money = c.money;
        playerReadout.newMoneyValue2 = static_cast<float>(c.money);  // what the HUD counts toward
        home_->technology = c.technology;
        station_->pirateStation = c.pirate;
        redockingAfterLoad = c.redocking;
        platform::recordingBackend()->clearCalls();
        station_->dock(player_, 0);
        EXPECT_EQ(player_->money, c.moneyAfter);
        EXPECT_EQ(playerReadout.newMoneyValue2, static_cast<float>(c.moneyAfter)) << "the HUD's money";
        EXPECT_EQ(testing::lastInformation(), c.message);
        EXPECT_EQ(platform::contains(you->crim_record, "FAILURE TO PAY DOCKING FEE. FINE: $250"), c.fined);
        EXPECT_EQ(fadedBeforeTheVisit(), c.faded);
        EXPECT_EQ(redockingAfterLoad, 0);
        EXPECT_EQ(player_->docked, 0) << "the visit ended";
    }
}

// Leaving shows the launch animation with the map of the system under it, whose planets are named under the
// mouse as on the galaxy map's own view.
TEST_F(StationTest, TheLaunchShowsTheSystemsMapWithItsPlanetsNamedUnderTheMouse) {
    auto star = std::make_shared<sun>();
    home_->sun1 = star;
    home_->planets.add(star);
    auto world = std::make_shared<planet>();
    world->name = "Korva Prime";
    world->parent = star;
    world->orbitRadius = 50000;
    home_->planets.add(world);

    station_->dock(player_, 0);  // the mouse far away: the map only
    ASSERT_EQ(station_->visits.size(), 1u);
    EXPECT_FALSE(testing::drewRecordedText("KORVA PRIME"));
    ASSERT_GT(world->drawnMapX, 0) << "the launch drew the map";

    platform::setInputSource(std::make_shared<testing::EnterEveryFrame>(world->drawnMapX, world->drawnMapY));
    platform::recordingBackend()->clearCalls();
    station_->dock(player_, 0);
    ASSERT_EQ(station_->visits.size(), 2u);
    EXPECT_TRUE(testing::drewRecordedText("KORVA PRIME"));
}

TEST_F(StationTest, ADockingWithTheFlagStopsOnceTheShipIsDocked) {
    loadQueued = 1;
    station_->dock(player_, 1);
    EXPECT_EQ(loadQueued, 0) << "a docking ends the wait for a load";
    EXPECT_EQ(player_->docked, 1);
    EXPECT_EQ(player_->dockedWith, "Korva");
    EXPECT_EQ(player_->record.dockedTimes, 1);
    EXPECT_EQ(player_->money, 10);
    EXPECT_TRUE(station_->population.empty());
    EXPECT_TRUE(station_->visits.empty());
    station_->dock(player_, 0);
    EXPECT_TRUE(station_->visits.empty()) << "a ship never docks twice";
}

TEST_F(StationTest, TheCrowdAndTheShipsForSaleStayTheSame) {
    galacticTime->setTime(14, 5, 0);
    station_->populateStation();
    const auto crowd = station_->population;
    galacticTime->setTime(14, 59, 59);
    station_->populateStation();
    EXPECT_EQ(station_->population, crowd) << "within the hour";
    galacticTime->setTime(15, 0, 0);
    station_->populateStation();
    EXPECT_NE(station_->population, crowd) << "another hour";

    // A poor system has a small crowd; the crews of the ships docked here come along.
    home_->technology = 0.3f;
    auto carrier = smallShip::New<smallShip>();
    carrier->name = "TR-7";
    carrier->crew_captain = "Ida Brell";
    carrier->maxCrew = 3;
    station_->dockedShips = {"TR-7", "gone"};
    station_->populateStation();
    ASSERT_GE(station_->population.size(), 2u + 3u);
    ASSERT_LE(station_->population.size(), 5u + 3u);
    EXPECT_EQ(station_->population[station_->population.size() - 3], "Ida Brell");

    player_->shipLoaderName = "Tarsa Hauler";
    offerShipsForSale(*station_, *player_);
    std::vector<std::string> first;
    for (const auto& kind : station_->shipsAvailableToBuy) first.push_back(kind->ShipName);
    ASSERT_FALSE(first.empty());
    EXPECT_LE(first.size(), 12u);
    EXPECT_FALSE(platform::contains(first, "Tarsa Hauler"));
    platform::Rand(1, 100);
    offerShipsForSale(*station_, *player_);
    std::vector<std::string> again;
    for (const auto& kind : station_->shipsAvailableToBuy) again.push_back(kind->ShipName);
    EXPECT_EQ(again, first);
}

TEST_F(StationTest, ThreatsTurnTheGunsAndTheStationTurns) {
    const auto gun = mountGun(*station_);
    auto far = smallShip::New<pirate>();
    far->x = 1400;
    far->name = "PX-1";
    station_->update();
    EXPECT_EQ(gun->mode, "search") << "a pirate 1400 units out";
    auto near = smallShip::New<pirate>();
    near->x = 1200;
    near->name = "PX-2";
    const float heading = station_->angle;
    station_->update();
    EXPECT_EQ(gun->mode, "destroy");
    EXPECT_EQ(gun->target.get(), near.get());
    EXPECT_FLOAT_EQ(station_->angle, heading + station::kTurnPerFrame);

    near->clearYourself();
    gun->mode = "search";
    you->crim_record = {"SPEEDING - $301"};
    EXPECT_EQ(station_->isThreat(player_, 0), 1);
    station_->update();
    EXPECT_EQ(gun->target.get(), player_.get());
    you->crim_record = {"SPEEDING - $300"};
    EXPECT_EQ(station_->isThreat(player_, 0), 0);
}

// The chatter and rumble channels are shared by every station of the system: only the player's nearest station
// plays them, or a far station updated after it would pause them again every frame.
TEST_F(StationTest, OnlyTheNearestStationPlaysTheSharedChatterAndRumbleAFarOneDoesNotPauseThem) {
    testing::AudibleMixer audible;
    platform::Mixer& mixer = audible.mixer;
    for (auto& channel : chatterChannels) channel = mixer.cue(audible.sound);
    stationHumChannel = mixer.cue(audible.sound);
    const int32_t soundEffects = settingsInts[kSettingSoundEffects];
    settingsInts[kSettingSoundEffects] = 1;
    // A far station sharing the chatter channel is updated after the near one.
    auto far = makeStation<station>("Far");
    far->x = 5000;
    station_->chatterChannelIndex = far->chatterChannelIndex = 1;
    const auto frame = [&] {
        station_->update();
        far->update();
    };
    frame();
    EXPECT_TRUE(mixer.isPlaying(chatterChannels[1]));
    EXPECT_TRUE(mixer.isPlaying(stationHumChannel));
    EXPECT_FALSE(mixer.isPlaying(chatterChannels[0]));
    globalX = 1000;  // the camera within chatter reach, beyond the rumble's
    frame();
    EXPECT_TRUE(mixer.isPlaying(chatterChannels[1]));
    EXPECT_FALSE(mixer.isPlaying(stationHumChannel));
    globalX = 300;
    player_->docked = 1;
    frame();
    EXPECT_FALSE(mixer.isPlaying(chatterChannels[1]));
    EXPECT_FALSE(mixer.isPlaying(stationHumChannel));
    player_->docked = 0;
    settingsInts[kSettingSoundEffects] = 0;
    frame();
    EXPECT_FALSE(mixer.isPlaying(chatterChannels[1]));
    chatterChannels = {};
    stationHumChannel = 0;
    settingsInts[kSettingSoundEffects] = soundEffects;
}

// sentryList holds the guns of every station of the system: a station replacing or dropping its guns takes only
// its own out of it, or the other stations' guns would stop updating and drawing.
TEST_F(StationTest, GunsAreMountedWherePureCyanMarksThePictureAndEachStationRemovesOnlyItsOwn) {
    const auto other = makeStation<station>("Other");
    const auto theirs = std::make_shared<normalSentry>();
    other->sentries.add(theirs);
    sentryList.add(theirs);
    platform::Pixmap picture(5, 5);
    picture.writePixel(4, 2, platform::makePixel(0, 255, 255));
    picture.writePixel(2, 0, platform::makePixel(0, 255, 255));
    picture.writePixel(0, 0, platform::makePixel(0, 255, 255, 0));
    picture.writePixel(1, 1, platform::makePixel(0, 254, 255));
    ASSERT_TRUE(platform::savePixmapPNG(picture, "guns.png"));
    station_->scanImageForSentry("guns.png");
    ASSERT_EQ(station_->sentries.size(), 2u);
    EXPECT_EQ(sentryList.size(), 3u);
    const auto& second = station_->sentries[1];  // columns first: (2, 0) comes before (4, 2)
    EXPECT_FLOAT_EQ(second->d, getDistance(2, 2, 4, 2) * 3.1862f);
    EXPECT_FLOAT_EQ(second->a, getAngle(2, 2, 4, 2));
    EXPECT_EQ(second->s.get(), station_.get());

    station_->scanImageForSentry("guns.png");
    EXPECT_EQ(sentryList.size(), 3u) << "scanning again replaces the guns";
    station_->scanImageForSentry("missing.png");
    EXPECT_TRUE(station_->sentries.empty());
    EXPECT_EQ(sentryList.size(), 1u);
    station_->scanImageForSentry("guns.png");
    station_->clearYourself();
    EXPECT_EQ(sentryList.size(), 1u);
    EXPECT_TRUE(sentryList.contains(theirs)) << "the other station's gun stays";
}

TEST_F(StationTest, ADestroyedStationStandsStill) {
    station_->destroyStation();
    const float heading = station_->angle;
    station_->update();
    EXPECT_EQ(station_->angle, heading);
    station_->populateStation();
    EXPECT_TRUE(station_->population.empty());
    station_->beenGenerated = 0;
    station_->generateUp();
    EXPECT_EQ(station_->beenGenerated, 0);
    station_->resetStation();
    station_->update();
    EXPECT_NE(station_->angle, heading);
}

TEST_F(StationTest, TheWalkerBaseIsPlacedTakesShipsInAndWelcomesThePlayerWithEverything) {
    const auto there = system::New();
    there->x = 482000;
    there->y = 40000;
    createWalkerBase();
    ASSERT_TRUE(walkerBase);
    EXPECT_TRUE(specialShips2.contains(walkerBase));
    EXPECT_FALSE(currentShips.contains(walkerBase));
    EXPECT_EQ(walkerBase->available, 0);
    EXPECT_EQ(walkerBase->name, "WALKER BASE");
    EXPECT_EQ(walkerBase->sys.lock(), there);
    EXPECT_TRUE(compileStationsHere(*there, 1).empty());

    auto base = makeStation<WatchedBase>("WALKER BASE");
    auto trader = smallShip::New<smallShip>();
    trader->name = "TR-3";
    trader->ok_to_dock = 1;
    EXPECT_EQ(base->askPermissionToDock(trader), 0);
    EXPECT_TRUE(base->docking.contains(trader));
    EXPECT_EQ(trader->ok_to_dock, 0);

    // A captain is talked to; anyone else joins the docking ships, leaving those of other stations.
    EXPECT_EQ(base->askPermissionToDock(player_), 0);
    EXPECT_FALSE(base->docking.contains(player_));
    you->job = "none";
    station_->docking.add(player_);
    base->askPermissionToDock(player_);
    EXPECT_TRUE(base->docking.contains(player_));
    EXPECT_FALSE(station_->docking.contains(player_));

    const int32_t before = clock_.now();
    base->dock(player_, 0);
    ASSERT_EQ(base->visits.size(), 1u);
    EXPECT_GE(clock_.now() - before, 2000);
    EXPECT_EQ(testing::lastInformation(), "WELCOME ABOARD. BE WELL. BE THE TRUTH.");
    EXPECT_EQ(player_->money, 10);
    EXPECT_TRUE(base->visits[0].shipsForSale.empty());
    EXPECT_EQ(base->visits[0].weapons.size(), weaponList.size());
    EXPECT_EQ(base->visits[0].upgrades, upgradeList.size());

    // Every ship waits while the base is busy after an undocking.
    auto late = smallShip::New<smallShip>();
    late->name = "TR-4";
    base->askPermissionToDock(late);
    EXPECT_FALSE(base->docking.contains(late));
}

class StationDrawingTest : public StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        for (auto& flare : universe->sunFlares) flare = platform::createImage(16, 16);
        junkImages = {platform::createImage(8, 8, 15)};
        player_->vel = 0;
        platform::recordingBackend()->clearCalls();
    }
    void TearDown() override {
        junkImages.clear();
        StationTest::TearDown();
    }
};

TEST_F(StationDrawingTest, ADestroyedStationDrawsTheSameWreckEveryFrameLeavingTheRandomSequence) {
    station_->destroyStation();
    const int32_t sequence = platform::randomState();
    station_->Draw(0, 0);
    const auto first = testing::recordedDrawsOf(junkImages[0]);
    platform::recordingBackend()->clearCalls();
    globalX = 50;
    station_->Draw(0, 0);
    const auto second = testing::recordedDrawsOf(junkImages[0]);
    EXPECT_EQ(platform::randomState(), sequence);
    ASSERT_EQ(first.size(), 29u);
    ASSERT_EQ(second.size(), 29u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(second[i].frame, first[i].frame);
        EXPECT_NEAR(second[i].x, first[i].x - 50, 0.01) << "the wreck stays where it is in space";
        EXPECT_EQ(second[i].state.red, first[i].state.red);
        EXPECT_EQ(first[i].state.red, first[i].state.blue) << "grey";
        EXPECT_GE(first[i].state.scaleX, 0.8f);
        EXPECT_LT(first[i].state.scaleX, 1.4f);
    }
    EXPECT_TRUE(testing::recordedDrawsOf(universe->sunFlares[5]).empty()) << "no lights on a wreck";
}

TEST_F(StationDrawingTest, SideLightsTurnRedFromSpeed60AndQueueBaysShowTheirPlaces) {
    station_->stationLightData[0] = 6;
    // The side glows are the flare draws at 0.07 x zoom, between their cores.
    const auto glowColours = [&] {
        std::vector<std::array<int, 3>> colours;
        for (const auto& call : testing::recordedDrawsOf(universe->sunFlares[5]))
            if (call.state.scaleX == 0.07f && call.state.blend == platform::kLightBlend)
                colours.push_back({call.state.red, call.state.green, call.state.blue});
        return colours;
    };
    player_->vel = 59;
    station_->Draw(0, 0);
    auto colours = glowColours();
    ASSERT_EQ(colours.size(), 12u) << "two rows of six";
    for (const auto& c : colours) EXPECT_EQ(c, (std::array<int, 3>{0, 255, 0}));
    platform::recordingBackend()->clearCalls();
    player_->vel = 60;
    station_->Draw(0, 0);
    colours = glowColours();
    ASSERT_EQ(colours.size(), 12u);
    for (const auto& c : colours) EXPECT_EQ(c, (std::array<int, 3>{255, 0, 0}));

    platform::recordingBackend()->clearCalls();
    station_->dockingListOfShips = {"TR-1", "TR-2", "TR-3"};
    station_->Draw(0, 0);
    const auto bays = testing::recordedDrawsOf(universe->sunFlares[4]);
    ASSERT_EQ(bays.size(), 3u);
    const std::array<std::array<int, 3>, 3> expected = {{{42, 213, 0}, {84, 171, 0}, {126, 129, 0}}};
    for (std::size_t i = 0; i < bays.size(); ++i) {
        EXPECT_EQ((std::array<int, 3>{bays[i].state.red, bays[i].state.green, bays[i].state.blue}), expected[i]);
        const double out = station_->DOCKING_QUEUE_DISTANCE + station_->DOCKING_QUEUE_EXTRA_PER * (i + 1);
        const double a = station_->angle + station_->DOCKING_QUEUE_ANGLE;
        EXPECT_NEAR(bays[i].x, platform::cosDeg(a) * out + 400, 0.01) << "at the bay the ships fly to";
        EXPECT_NEAR(bays[i].y, platform::sinDeg(a) * out + 300, 0.01);
    }
    std::vector<std::string> numbers;
    for (const auto& call : platform::recordingBackend()->calls())
        if (call.kind == platform::DrawKind::Text && call.state.red == 255) numbers.push_back(call.text);
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "1", "1", "1", "2", "2", "2", "2", "3", "3", "3", "3"}));
}

TEST_F(StationDrawingTest, DockingLightsGrowWhileDrawnAndStartAgainAfterSixSecondsUnseen) {
    for (int i = 0; i < 100; ++i) station_->Draw(0, 0);
    EXPECT_NEAR(station_->stationLightData[5], 8.0f, 0.1f) << "grown to its full length";
    EXPECT_EQ(station_->dockingLightsStayFor, clock_.now());
    clock_.advance(6001);
    station_->Draw(0, 0);
    EXPECT_LT(station_->stationLightData[5], 1.0f) << "the lights grow from nothing again";
    EXPECT_LT(station_->stationLightData[0], 1.0f);
}

}  // namespace
}  // namespace game
