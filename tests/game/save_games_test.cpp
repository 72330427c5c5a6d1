// Saving a running game and loading it back: the player, the ship and the galaxy come back as they were, docked
// at the station of the save; a file that is damaged or belongs to another galaxy is refused and the running
// game stays whole; the save and load pages list the saves with what their headers hold.
#include "game/app/save_games.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "game/app/requests_acted_on.h"
#include "game/base/encoded_data.h"
#include "game/base/hud_sounds.h"
#include "game/base/music.h"
#include "game/base/screen_shake.h"
#include "game/base/settings.h"
#include "game/frontend/menus.h"
#include "game/frontend/loading_screen.h"
#include "game/frontend/photographs.h"
#include "game/frontend/pages.h"
#include "game/frontend/save_load_screens.h"
#include "game/ships/system_stations.h"
#include "game/ui_kit/timed_texts.h"
#include "game/stations/countdown_timers.h"
#include "game/base/diagnostics.h"
#include "game/base/galactic_time.h"
#include "game/base/graphics_mode.h"
#include "game/base/session.h"
#include "game/app/new_game.h"
#include "game/base/save_game_file.h"
#include "game/frontend/save_load_screens.h"
#include "game/ships/space_battles.h"
#include "game/ships/upgrades.h"
#include "game/ships/wanted_list.h"
#include "game/ships/weapons.h"
#include "game/stations/goods.h"
#include "game/stations/missions.h"
#include "game/universe/news.h"
#include "game/stations/availability_grants.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/stations/story_director.h"
#include "game/stations/trade_routes.h"
#include "game/universe/asteroid_belt.h"
#include "game/ships/player_buoys.h"
#include "game/universe/buoys.h"
#include "game/universe/nebulae.h"
#include "game/universe/star_system.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "tests/game/audible_mixer.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/game_start_fixture.h"
#include "tests/game/interior_fixture.h"
#include "tests/game/mission_fixture.h"
#include "tests/game/scripted_input.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class SaveGamesTest : public testing::GameStartTest {
protected:
    void SetUp() override {
        GameStartTest::SetUp();
        answerSceneRequests();  // a docking visits the station at once, as in the game
        for (const char* name : {"Sparrow", "Pulse laser", "Flak turret"}) {
            auto w = std::make_shared<weapon>();
            w->name = name;
            w->homing = name[0] == 'S' ? 1 : 0;
            weaponList.add(w);
        }
        smallFont = testing::monospacedFont();
        bigFont = testing::monospacedFont(20, 24);
        startNewGame(1);
        ASSERT_TRUE(yourShip);
        home_ = compileStationsHere(*universe->getSystemByName("andinti"), 1).at(0);
        yourShip->stationDockedName = platform::lower(home_->name);
        pendingLoadFile.clear();
        informationList.clear();
    }
    void TearDown() override {
        gameRequests.setSceneRunner(nullptr);
        platform::setInputSource(nullptr);
        saveGameList.clear();
        invalidSaveList.clear();
        upgradeAvailabilityList.clear();
        smallFont.reset();
        bigFont.reset();
        GameStartTest::TearDown();
    }

    // The information lines posted, as texts.
    static std::vector<std::string> posted() {
        std::vector<std::string> texts;
        for (const auto& line : informationList) texts.push_back(line->txt);
        return texts;
    }

    // The save written now, read back as data (the galaxy's counts are those of this game).
    static SaveGameData savedData(const std::string& path) {
        const auto in = platform::Stream::open(path, platform::OpenMode::Read);
        SaveGameData data;
        std::string error;
        EXPECT_TRUE(readSaveGameData(*in, universe->systems.size(), shipsOfClass<station>(specialShips2).size(),
                                     data, error))
            << error;
        return data;
    }
    // The load of `path` that the load page asks for, every question answered with Enter.
    static void loadWithEnterAnswering(const std::string& path) {
        testing::copyInteriorData();
        platform::setInputSource(std::make_shared<testing::EnterEveryFrame>());
        pendingLoadFile = path;
        processPendingLoad();
    }
    static void writeData(const std::string& path, const SaveGameData& data) {
        const auto out = platform::Stream::open(path, platform::OpenMode::Write);
        ASSERT_TRUE(writeSaveGameData(*out, data));
    }

    std::shared_ptr<station> home_;
};

TEST_F(SaveGamesTest, ALoadedGameIsTheSavedOneDockedAtItsStation) {
    playerControlled& ship = *yourShip;
    ship.money = 98765;
    ship.changeMoney(500, "BOUNTY");
    ship.changeMoney(-20, "FUEL");
    ship.cargo[3] = 9;
    ship.fuel = 3.7f;
    ship.shield = 300;  // kept in one byte (a docking fills the shield, so the file is what shows it)
    ship.hull = 55.9f;
    ship.systemStatus = {0, 11, 22, 33, 44, 0};
    ship.addCrewmember("mia tal", "engineer", 0);
    ship.clearUpgrades();
    givePlayerUpgrade("autofly", 1);
    givePlayerUpgrade("recon camera", 1);
    ship.currentWeapon = getWeaponByName("Pulse laser");
    ship.turretWeapon = nullptr;
    ship.missilesOnBoard.clear();
    ship.record.plotPoint = "MET THE DRONES";
    ship.record.cluesFound = 3;
    ship.record.ownedDataDiscs = {"disc one"};
    ship.record.WarpedTimes = 6;
    you->kills = 14;
    you->crim_record = {"SMUGGLING$1,000"};
    you->contacts = {"dr wu \xAC data/scripts/plot/gerihge/gerighe1.ovl"};
    you->recentlyAcceptedMissions = {"cargo run.ovl"};
    captainName = "ANN SOLO";
    galacticTime->setDate(9, 7, 2961);
    galacticTime->setTime(8, 5, 30);
    storyVars[kStoryStage] = 4;
    storyVars[7] = -3;
    const auto visited = universe->systems[7];
    ASSERT_NE(visited, home_->sys.lock());
    visited->visible = 1;
    universe->systems[5]->destroyed = 1;
    visited->stock_BaseAvail[2] = 77;
    visited->stock_BaseCost[31] = 1234;
    std::shared_ptr<station> farStation;
    for (const auto& st : shipsOfClass<station>(specialShips2))
        if (st->sys.lock() != home_->sys.lock()) farStation = st;
    ASSERT_TRUE(farStation);
    farStation->destroyed = 1;
    dockedYet = 5;
    timesEverDocked = 300;
    findUpgradeDefinition("ecm burst array")->avail = 1;
    upgradeAvailability::addUpgradeAvailability("fuel scoop", "andinti");

    ASSERT_TRUE(writeSaveGame("save\\my game.2961"));
    ASSERT_TRUE(std::filesystem::exists("save/my game.2961"));
    EXPECT_EQ(savedData("save/my game.2961").header.shield, 300 % 256);

    startNewGame(1);  // a different game runs when the load is carried out: it clears what the save holds
    // The loaded player is docked at the saved station, whose interior visit then runs; Enter ends it at once.
    testing::copyInteriorData();
    platform::setInputSource(std::make_shared<testing::EnterEveryFrame>());
    ASSERT_EQ(farStation->destroyed, 0);
    ASSERT_EQ(visited->visible, 0);
    upgradeAvailabilityList.clear();
    // A mission of the running game cleans up against that game, never against the loaded one.
    std::ofstream("data/cleanup.lua") << "function cleanUp() takePlayerMoney(100) end";
    const auto running = LUAMission::fromScript("data/cleanup.lua");
    ASSERT_TRUE(running);
    playerMissions.add(running);
    const auto oldShip = yourShip;
    pendingLoadFile = "save/my game.2961";
    processPendingLoad();
    EXPECT_TRUE(playerMissions.empty());

    ASSERT_TRUE(yourShip);
    EXPECT_NE(yourShip, oldShip);
    EXPECT_TRUE(pendingLoadFile.empty());
    const playerControlled& back = *yourShip;
    EXPECT_EQ(back.money, 98765 + 500 - 20) << "no docking fee after a load";
    EXPECT_EQ(back.record.moneyHistory, (platform::TextList{"FUEL,-20", "BOUNTY,500"}));
    EXPECT_EQ(back.cargo[3], 9);
    EXPECT_EQ(back.fuel, 3.0f);
    EXPECT_EQ(back.hull, 55.0f);
    EXPECT_EQ(back.systemStatus[1], 11);
    EXPECT_EQ(back.systemStatus[4], 44);
    EXPECT_EQ(back.crew_engineer, "mia tal");
    EXPECT_EQ(back.upgrades, platform::TextList{"AUTOFLY"}) << "the recon camera is not fitted again";
    ASSERT_TRUE(back.currentWeapon);
    EXPECT_EQ(back.currentWeapon->name, "Pulse laser");
    EXPECT_TRUE(back.missilesOnBoard.empty());
    EXPECT_EQ(back.name, oldShip->name);
    EXPECT_EQ(back.shipLoaderName, "Lochu Detra");
    EXPECT_EQ(back.record.plotPoint, "MET THE DRONES");
    EXPECT_EQ(back.record.cluesFound, 3);
    EXPECT_EQ(back.record.ownedDataDiscs, platform::TextList{"disc one"});
    EXPECT_EQ(back.record.WarpedTimes, 6);
    EXPECT_EQ(back.sys.lock(), home_->sys.lock());
    EXPECT_EQ(back.nearestStation.lock(), home_);

    EXPECT_EQ(captainName, "ANN SOLO");
    EXPECT_EQ(you->name, "ANN SOLO");
    EXPECT_EQ(you->kills, 14);
    EXPECT_EQ(you->crim_record, platform::TextList{"SMUGGLING$1000"});
    EXPECT_EQ(you->contacts, platform::TextList{"dr wu \xAC data/scripts/plot/gerihge/gerihge1.ovl"});
    EXPECT_EQ(you->recentlyAcceptedMissions, platform::TextList{"cargo run"});
    EXPECT_EQ(galacticTime->GetDate(), "9 JUL 2961");
    EXPECT_EQ(galacticTime->getTime(1).substr(0, 5), "08:05") << "the save keeps the minute; the visit runs on";
    EXPECT_EQ(storyVars[kStoryStage], 4);
    EXPECT_EQ(storyVars[7], -3);
    EXPECT_EQ(visited->visible, 1);
    EXPECT_EQ(universe->systems[5]->destroyed, 1);
    EXPECT_EQ(visited->stock_BaseAvail[2], 77);
    EXPECT_EQ(visited->stock_BaseCost[31], 1234);
    EXPECT_EQ(farStation->destroyed, 1);
    EXPECT_EQ(dockedYet, 5);
    EXPECT_EQ(timesEverDocked, 300 % 256);
    EXPECT_EQ(findUpgradeDefinition("ecm burst array")->avail, 1);
    ASSERT_EQ(upgradeAvailabilityList.size(), 1u);
    EXPECT_EQ(upgradeAvailabilityList[0].upgradeName, "fuel scoop");
    EXPECT_EQ(saveGamePlayingFrom, platform::lower(home_->name));
    EXPECT_EQ(activeScreen, kNoPage);
}

TEST_F(SaveGamesTest, BuoysAndTheNebulaGridComeBackFromALoad) {
    if (!nebulaGrid) nebulaGrid = std::make_shared<nebulaGrid1>();
    nebulaGrid->clear();
    nebulaGrid->grid[3][17] = 1;
    nebulaGrid->grid[19][0] = 1;
    galacticTime->setTime(10, 30, 0);
    const auto mine = dropBuoy(yourShip, 1200, -3400, 300000);
    mine->name = "buoy IV";
    dropBuoy(nullptr, 77, 88, -1);
    ASSERT_TRUE(writeSaveGame("save/buoys.2961"));

    startNewGame(1);  // removes the buoys and hides the grid
    for (const auto& b : universe->bodies) ASSERT_FALSE(std::dynamic_pointer_cast<buoy>(b));
    loadWithEnterAnswering("save/buoys.2961");
    ASSERT_TRUE(yourShip);

    std::vector<std::shared_ptr<buoy>> back;
    for (const auto& b : universe->bodies)
        if (auto found = std::dynamic_pointer_cast<buoy>(b)) back.push_back(found);
    ASSERT_EQ(back.size(), 2u);
    const auto& loadedMine = back[0]->name == "buoy IV" ? back[0] : back[1];
    const auto& loadedStray = back[0]->name == "buoy IV" ? back[1] : back[0];
    EXPECT_EQ(loadedMine->droppedBy.lock(), yourShip);
    EXPECT_EQ(loadedMine->start, "10:30");
    EXPECT_EQ(loadedMine->maxLife, 300000);
    EXPECT_EQ(loadedMine->x, 1200);
    EXPECT_EQ(loadedMine->y, -3400);
    EXPECT_EQ(loadedMine->s.lock(), getClosestSystemToPoint(1200, -3400));
    EXPECT_EQ(loadedStray->name, "UNKNOWN buoy");
    EXPECT_FALSE(loadedStray->droppedBy.lock());
    EXPECT_EQ(loadedStray->maxLife, -1);
    EXPECT_EQ(nebulaGrid->grid[3][17], 1);
    EXPECT_EQ(nebulaGrid->grid[19][0], 1);
    EXPECT_EQ(nebulaGrid->countPartsFoundPercentage(), 0);  // two cells: half a percent
}

TEST_F(SaveGamesTest, TradeRoutesComeBackWithTheProfitTheyWereSavedWith) {
    ASSERT_EQ(tradeRoutes.size(), 32u) << "a new game has its economy";
    tradeRoutes[3]->profit = 4321;  // no longer the prices' difference
    tradeRoutes[4]->life = 777;
    std::vector<std::tuple<std::string, std::string, int32_t, int32_t, int32_t>> saved;
    for (const auto& r : tradeRoutes)
        saved.emplace_back(r->fromStation.lock()->name, r->toStation.lock()->name, r->carryingIndex, r->life, r->profit);
    // Markets as trading leaves them: some stock of the import, little of the export.
    using Market = std::tuple<int32_t, int32_t, decltype(system::stock_BaseAvail), decltype(system::stock_BaseCost)>;
    std::map<std::string, Market> markets;
    for (const auto& s : universe->systems) {
        s->stock_BaseAvail[static_cast<std::size_t>(s->majorExportIndex)] = 3;
        s->stock_BaseAvail[static_cast<std::size_t>(s->majorImportIndex)] = 11;
        markets[s->name] = {s->majorImportIndex, s->majorExportIndex, s->stock_BaseAvail, s->stock_BaseCost};
    }
    ASSERT_TRUE(writeSaveGame("save\\routes.2961"));

    startNewGame(1);
    loadWithEnterAnswering("save/routes.2961");

    std::vector<std::tuple<std::string, std::string, int32_t, int32_t, int32_t>> loaded;
    for (const auto& r : tradeRoutes)
        loaded.emplace_back(r->fromStation.lock()->name, r->toStation.lock()->name, r->carryingIndex, r->life, r->profit);
    EXPECT_EQ(loaded, saved);
    // The markets come back as saved, with the marks their prices give; the export good is restocked and the
    // import good emptied.
    for (const auto& s : universe->systems) {
        auto expected = markets.at(s->name);
        const auto exported = static_cast<std::size_t>(s->majorExportIndex);
        const auto imported = static_cast<std::size_t>(s->majorImportIndex);
        std::get<2>(expected)[exported] = s->stock_BaseAvail[exported];
        std::get<2>(expected)[imported] = 0;
        EXPECT_EQ((Market{s->majorImportIndex, s->majorExportIndex, s->stock_BaseAvail, s->stock_BaseCost}),
                  expected)
            << s->name;
        if (exported != imported) {
            EXPECT_NE(s->stock_BaseAvail[exported], 3) << s->name;
        }
    }
}

TEST_F(SaveGamesTest, TheWantedBoardAndTheBattlesComeBackFromALoad) {
    you->kills = 9;
    wantedList.wanted = {"IVO MARSH, 40000, 3, KX-11, wolf", "JOHN TAMBER, $250000000, 1, OLD, nowhere"};
    spaceBattleList.clear();
    const auto battle = createSpaceBattle(universe->getSystemByName("andinti"));
    std::tie(battle->n_police, battle->n_pirates, battle->life, battle->x, battle->y) =
        std::make_tuple(2, 14, 777, 1000, -2000);
    ASSERT_TRUE(writeSaveGame("save/board.2961"));
    auto data = savedData("save/board.2961");
    EXPECT_EQ(data.wanted, wantedList.wanted);
    ASSERT_EQ(data.battles.size(), 1u);
    data.battles.push_back({"no such system", 1, 1, 1, 1, 1});
    writeData("save/board.2961", data);

    startNewGame(1);
    loadWithEnterAnswering("save/board.2961");
    ASSERT_TRUE(yourShip);

    const std::string here = yourShip->sys.lock()->name;
    EXPECT_EQ(wantedList.wanted, (platform::TextList{"john tamber, 250000000, 9, " + yourShip->name + ", " + here,
                                                     "IVO MARSH, 40000, 3, KX-11, wolf"}));
    ASSERT_EQ(spaceBattleList.size(), 1u) << "the battle of an unknown system is left out";
    const auto& back = *spaceBattleList.first();
    EXPECT_EQ(back.sys.lock(), universe->getSystemByName("andinti"));
    EXPECT_EQ(std::make_tuple(back.n_police, back.n_pirates, back.life, back.x, back.y),
              std::make_tuple(2, 14, 777, 1000, -2000));
}

// The files a saved story person names are held to what a script may name: inside the data folder (spelled as on
// disk), or a conversation keyword; anything else is left out with a line in the error log.
TEST_F(SaveGamesTest, AStoryPersonsFilesFromASaveStayInsideTheDataFolder) {
    fs::create_directories("data/scripts");
    std::ofstream("data/scripts/Talk.txt") << "S";
    std::ofstream("data/face_1_2_3.png") << "a picture";
    std::ofstream("secret.txt") << "S";
    fs::create_symlink(fs::absolute("secret.txt"), "data/link.txt");
    const std::string outside = fs::absolute("secret.txt").string();
    const struct {
        std::string script, picture;  // as saved
        std::string talk, face;        // as loaded
    } cases[] = {
        {"DATA\\Scripts\\talk.txt", "data/FACE_1_2_3.png", "data/scripts/Talk.txt", "data/face_1_2_3.png"},
        {"data/scripts/later.txt", "", "data/scripts/later.txt", ""},  // a talk not yet written
        {"Criminal Record", "", "criminal record", ""},
        {"", "", "", ""},
        {outside, outside, "", ""},
        {"/etc/passwd", "/etc/passwd", "", ""},
        {"data/../secret.txt", "data/../secret.txt", "", ""},
        {"../secret.txt", "data\\..\\secret.txt", "", ""},
        {"data/link.txt", "data/link.txt", "", ""},
        {"secret.txt", "secret.txt", "", ""},
        {"data/nowhere/talk.txt", "data/face.png", "", ""},
    };
    ASSERT_TRUE(writeSaveGame("save/people.2961"));
    auto data = savedData("save/people.2961");
    data.storyPeople.clear();
    for (size_t i = 0; i < std::size(cases); ++i)
        data.storyPeople.push_back({"person " + std::to_string(i), home_->name, cases[i].script, cases[i].picture});
    writeData("save/people.2961", data);

    startNewGame(1);
    std::string error;
    ASSERT_TRUE(readSaveGame("save/people.2961", error)) << error;
    ASSERT_EQ(missionAddPeople.size(), std::size(cases));
    size_t refused = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].script + " / " + cases[i].picture);
        const auto& person = missionAddPeople[i];
        EXPECT_EQ(person.script, cases[i].talk);
        EXPECT_EQ(person.preImage, cases[i].face);
        refused += (!cases[i].script.empty() && cases[i].talk.empty()) + (!cases[i].picture.empty() && cases[i].face.empty());
    }
    const std::string log = get(kErrorLogPath);
    EXPECT_NE(log.find("Story person person 5: conversation /etc/passwd is not a file inside the data folder; left out"),
              std::string::npos) << log;
    size_t lines = 0;
    for (size_t at = log.find("is not a file inside the data folder"); at != std::string::npos;
         at = log.find("is not a file inside the data folder", at + 1))
        ++lines;
    EXPECT_EQ(lines, refused);
    missionAddPeople.clear();
}

// A damaged or hostile file is held to what the game itself makes: a battle's gangs (each ship of which spawns
// on arrival) and the camera's three photographs at the size they are taken.
TEST_F(SaveGamesTest, ALoadedBattleAndPhotographsAreHeldToWhatTheGameMakes) {
    spaceBattleList.clear();
    ASSERT_TRUE(writeSaveGame("save/hostile.2961"));
    auto data = savedData("save/hostile.2961");
    const std::string lastSystem = universe->systems.last()->name, firstSystem = universe->systems.first()->name;
    ASSERT_NE(lastSystem, firstSystem);
    data.battles = {SavedSpaceBattle{lastSystem, INT32_MAX, -7, 500, 0, 0},
                    SavedSpaceBattle{firstSystem, 0, 15, 500, 0, 0}};
    SavedPhotograph good;
    good.width = kPhotoWidth, good.height = kPhotoHeight;
    good.pixels.assign(static_cast<size_t>(kPhotoWidth * kPhotoHeight), static_cast<int32_t>(0xFF204060u));
    SavedPhotograph wide = good;
    wide.width = kPhotoWidth + 64, wide.height = kPhotoHeight - 40;  // as many pixels, another shape
    data.photographs = {wide, good, good, good, good};
    writeData("save/hostile.2961", data);

    // The file read into the game (the docking that follows a full load autosaves, which drops the photographs).
    startNewGame(1);
    std::string error;
    ASSERT_TRUE(readSaveGame("save/hostile.2961", error)) << error;
    ASSERT_TRUE(yourShip);

    std::map<std::string, std::pair<int32_t, int32_t>> gangs;  // police and pirates by system
    for (const auto& battle : spaceBattleList) gangs[battle->sys.lock()->name] = {battle->n_police, battle->n_pirates};
    EXPECT_EQ(gangs[lastSystem], std::make_pair(13, 2));
    EXPECT_EQ(gangs[firstSystem], std::make_pair(2, 14));

    ASSERT_EQ(photos.size(), kMaxPhotos) << "the camera holds three";
    EXPECT_EQ(photos.first()->pix, nullptr) << "a picture of another size is left out";
    std::vector<photograph*> rest;
    for (const auto& photo : photos) rest.push_back(photo.get());
    for (size_t i = 1; i < rest.size(); ++i) {
        ASSERT_NE(rest[i]->pix, nullptr);
        EXPECT_EQ(rest[i]->pix->width(), kPhotoWidth);
    }
}

TEST_F(SaveGamesTest, EverySaveDiscardsTheReconPhotographs) {
    photos.add(std::make_shared<photograph>());
    ASSERT_TRUE(writeSaveGame("save/photos.2961"));
    EXPECT_TRUE(photos.empty());
    EXPECT_TRUE(savedData("save/photos.2961").photographs.empty());
}

TEST_F(SaveGamesTest, LoadingRestocksEachSystemsExportGoodAndEmptiesItsImportGood) {
    ASSERT_TRUE(writeSaveGame("save/stocks.2961"));
    auto data = savedData("save/stocks.2961");
    for (auto& market : data.stock)
        for (auto& [stock, price] : market) stock = 500;
    writeData("save/stocks.2961", data);
    std::string error;
    ASSERT_TRUE(readSaveGame("save/stocks.2961", error)) << error;
    for (const auto& s : universe->systems) {
        SCOPED_TRACE(s->name);
        const auto exported = static_cast<std::size_t>(s->majorExportIndex);
        const auto imported = static_cast<std::size_t>(s->majorImportIndex);
        EXPECT_EQ(s->stock_BaseAvail[imported], 0);
        if (exported == imported) continue;
        EXPECT_GE(s->stock_BaseAvail[exported], static_cast<int32_t>(1 + 2.4 * goodBaseAvail[exported]));
        EXPECT_LE(s->stock_BaseAvail[exported], static_cast<int32_t>(1 + 7.5 * goodBaseAvail[exported]));
    }
}

TEST_F(SaveGamesTest, TheStoryPeopleVariablesAndNewsComeBackAfterTheLoadRestartsThePlot) {
    fs::create_directories("data/scripts");  // a person's conversation is kept when it lies inside the data folder
    overlord->addPersonProtocol("Dr Wu", home_, "", "");
    overlord->setPersonProtocolScript_run("Dr Wu", "data/scripts/wu.ovl");
    storyVars.fill(0);
    storyVars[100] = 12;
    storyVars[0] = 3;
    storyVars[99] = 5;
    addSomeNews(composeNewsArticle("Saved headline", "Body. [BR] "), 0);
    const std::string source = currentNews.front()->writtenBy;
    readNews = {"a.txt", "b.txt", "a.txt"};
    ASSERT_TRUE(writeSaveGame("save\\story.2961"));

    startNewGame(1);
    overlord->missionAnswer = "yes";
    testing::copyInteriorData();
    platform::setInputSource(std::make_shared<testing::EnterEveryFrame>());
    informationList.clear();
    pendingLoadFile = "save/story.2961";
    processPendingLoad();

    ASSERT_EQ(missionAddPeople.size(), 1u);
    const addPersonProtocol1& wu = missionAddPeople.front();
    EXPECT_EQ(wu.name, "Dr Wu");
    EXPECT_EQ(wu.statName, home_->name);
    EXPECT_EQ(wu.station, home_);
    EXPECT_EQ(wu.script, "data/scripts/wu.ovl");
    EXPECT_EQ(storyVars[100], 12);
    EXPECT_EQ(storyVars[0], 3);
    EXPECT_EQ(storyVars[99], 5);
    EXPECT_EQ(overlord->missionAnswer, "none") << "the restarted plot starts from a clean story";
    ASSERT_EQ(currentNews.size(), 1u);
    EXPECT_EQ(currentNews.front()->subject, "Saved headline");
    EXPECT_EQ(currentNews.front()->data, "Body. [BR] ");
    EXPECT_EQ(currentNews.front()->writtenBy, source);
    EXPECT_EQ(currentNews.front()->newsHeaderFrame, newsHeaderFrameOf(source));
    EXPECT_EQ(readNews, (std::vector<std::string>{"a.txt", "b.txt"}));
    for (const auto& line : posted()) EXPECT_EQ(line.find("NEWS ARTICLE"), std::string::npos) << "not announced";
}

TEST_F(SaveGamesTest, ARefusedFileLeavesTheRunningGameWhole) {
    ASSERT_TRUE(writeSaveGame("save/good.2961"));
    const std::string good = get("save/good.2961");
    const SaveGameData data = savedData("save/good.2961");
    SaveGameData unknownStation = data, unknownKind = data, unknownSystem = data;
    unknownStation.header.dockedAt = "nowhere station";
    unknownKind.header.shipKind = "paper boat";
    unknownSystem.systems[3].name = "far far away";
    writeData("save/station.2961", unknownStation);
    writeData("save/kind.2961", unknownKind);
    writeData("save/system.2961", unknownSystem);
    put("save/cut.2961", good.substr(0, good.size() - 1));
    put("save/other.2961", std::string("\x04\0\0\0junk", 8));

    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"save/station.2961", "UNKNOWN STATION NOWHERE STATION"},
        {"save/kind.2961", "UNKNOWN SHIP KIND PAPER BOAT"},
        {"save/system.2961", "UNKNOWN SYSTEM FAR FAR AWAY"},
        {"save/cut.2961", "[MONEY HISTORY] IS DAMAGED OR CUT SHORT"},
        {"save/other.2961", "NOT A SAVE GAME"},
        {"save/missing.2961", "CANNOT OPEN THE FILE"},
    };
    const auto ship = yourShip;
    const auto player = you;
    ship->money = 4321;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        informationList.clear();
        pendingLoadFile = c.file;
        loadQueued = 1;
        rearmLoadingScreen();
        processPendingLoad();
        EXPECT_EQ(loadingScreenShown, 1) << "the loading screen shows before the file is read";
        EXPECT_TRUE(pendingLoadFile.empty()) << "the request is dropped";
        EXPECT_EQ(loadQueued, 0) << "the next undocking shows the launch";
        EXPECT_EQ(yourShip, ship);
        EXPECT_EQ(you, player);
        EXPECT_EQ(ship->money, 4321);
        EXPECT_TRUE(currentShips.contains(ship));
        ASSERT_EQ(posted().size(), 1u);
        EXPECT_NE(posted()[0].find("LOAD FAILED"), std::string::npos) << posted()[0];
        EXPECT_NE(posted()[0].find(c.reason), std::string::npos) << posted()[0];
    }
}

// A name the galaxy lacks is quoted cut to 64 characters and "...": the longest name a save may hold (thousands of
// characters; a longer one is refused unread) reaches neither the ticker nor the error log whole.
TEST_F(SaveGamesTest, ARefusalQuotesAHugeUnknownNameCutShort) {
    ASSERT_TRUE(writeSaveGame("save/good.2961"));
    const SaveGameData data = savedData("save/good.2961");
    const std::string huge(kLongestSavedName, 'q');
    SaveGameData unknownKind = data, unknownStation = data, unknownSystem = data;
    unknownKind.header.shipKind = huge;
    unknownStation.header.dockedAt = huge;
    unknownSystem.systems[3].name = huge;
    const struct {
        const char* file;
        const SaveGameData& data;
        const char* reason;
    } cases[] = {{"save/kind.2961", unknownKind, "UNKNOWN SHIP KIND "},
                 {"save/station.2961", unknownStation, "UNKNOWN STATION "},
                 {"save/system.2961", unknownSystem, "UNKNOWN SYSTEM "}};
    const std::string cutName(64, 'q');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        writeData(c.file, c.data);
        fs::remove(kErrorLogPath);
        informationList.clear();
        pendingLoadFile = c.file;
        processPendingLoad();
        ASSERT_EQ(posted().size(), 1u);
        const std::string message = posted()[0];
        EXPECT_NE(message.find(c.reason + platform::upper(cutName) + "..."), std::string::npos) << message.substr(0, 200);
        EXPECT_LT(message.size(), 200u);
        const std::string log = get(kErrorLogPath);
        EXPECT_NE(log.find(cutName + "..."), std::string::npos) << log.substr(0, 200);
        EXPECT_LT(log.size(), 300u);
    }
}

// A refused file's read is freed, and the pages it took go back to the system at once, not at the next good load:
// here a file whose money history takes 40 MB to read and which is cut short at its last byte, chosen on the load
// page and carried out as a pending load. The allocator is first brought where a running game has it: a large
// block that has come and gone makes it keep up to twice its size of freed pages for the process.
TEST_F(SaveGamesTest, WhatARefusedFilesReadTookGoesBackToTheSystem) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator holds freed memory in its quarantine";
#endif
    ASSERT_TRUE(writeSaveGame("save/good.2961"));
    const std::string good = get("save/good.2961");
    constexpr int32_t kEntries = 10000, kLength = 4000;
    {
        std::ofstream out("save/long.2961", std::ios::binary);
        const auto int32 = [&](int32_t value) { out.write(reinterpret_cast<const char*>(&value), 4); };
        out << good.substr(0, good.rfind("[MONEY HISTORY]") + 15);
        int32(kEntries);
        const std::string entry(kLength, 'm');
        for (int32_t i = 0; i < kEntries; ++i) {
            int32(kLength);
            out.write(entry.data(), i + 1 < kEntries ? kLength : kLength - 1);
        }
    }
    const auto residentBytes = [] {
        std::ifstream statm("/proc/self/statm");
        int64_t size = 0, resident = 0;
        statm >> size >> resident;
        return resident * sysconf(_SC_PAGESIZE);
    };
    {
        std::vector<char> large(30 << 20);
        volatile char* touched = large.data();
        touched[0] = 1;
    }
    for (const bool onTheLoadPage : {true, false}) {
        SCOPED_TRACE(onTheLoadPage ? "the load page" : "a pending load");
        informationList.clear();
        malloc_trim(0);
        const int64_t before = residentBytes();
        if (onTheLoadPage) {
            requestLoad("save/long.2961");
        } else {
            pendingLoadFile = "save/long.2961";
            processPendingLoad();
        }
        EXPECT_LT(residentBytes() - before, int64_t{kEntries} * kLength / 4);
        ASSERT_EQ(posted().size(), 1u);
        EXPECT_NE(posted()[0].find("[MONEY HISTORY] IS DAMAGED OR CUT SHORT"), std::string::npos) << posted()[0];
    }
}

TEST_F(SaveGamesTest, WithoutAGameNothingIsSaved) {
    yourShip->clearYourself();
    yourShip.reset();
    EXPECT_FALSE(writeSaveGame("save/none.2961"));
    EXPECT_FALSE(std::filesystem::exists("save/none.2961"));
}

// The pages list the valid saves with their headers, count the others as invalid and ignore folders.
TEST_F(SaveGamesTest, ThePagesListTheSavesWithTheirHeaders) {
    yourShip->money = 700;
    captainName = "ANN SOLO";
    galacticTime->setDate(3, 4, 2961);
    galacticTime->setTime(10, 20, 0);
    ASSERT_TRUE(writeSaveGame("save/alpha.2961"));
    yourShip->money = 90000;
    ASSERT_TRUE(writeSaveGame("save/beta.2961"));
    std::filesystem::last_write_time("save/alpha.2961", std::filesystem::file_time_type::clock::now() +
                                                           std::chrono::hours(1));
    put("save/notes.txt", "not a save");
    std::filesystem::create_directories("save/old");

    listSaveGamesForLoad();
    EXPECT_EQ(activeScreen, kLoadPage);
    ASSERT_EQ(saveGameList.size(), 2u);
    ASSERT_EQ(invalidSaveList.size(), 1u);
    EXPECT_EQ(invalidSaveList[0]->fileName, "save/notes.txt");
    const saveGameFile& alpha = *saveGameList[0];
    EXPECT_EQ(alpha.fileName, "save/alpha.2961");
    EXPECT_EQ(alpha.money, 700);
    EXPECT_EQ(alpha.date, "3,4,2961");
    EXPECT_EQ(alpha.time, "10:20");
    EXPECT_EQ(alpha.shipName2, "Lochu Detra");
    EXPECT_EQ(alpha.name, yourShip->name);
    EXPECT_EQ(alpha.dockedAt, platform::lower(home_->name));
    EXPECT_EQ(alpha.sys_docked, home_->sys.lock()->name);
    EXPECT_EQ(alpha.cap, "ANN SOLO");
    EXPECT_EQ(alpha.plotPoint, yourShip->record.plotPoint);

    const auto order = [] {
        std::vector<std::string> names;
        for (const auto& entry : saveGameList) names.push_back(entry->fileName);
        return names;
    };
    const std::vector<std::string> alphaFirst = {"save/alpha.2961", "save/beta.2961"};
    const std::vector<std::string> betaFirst = {"save/beta.2961", "save/alpha.2961"};
    struct Sort {
        const char* mode;
        bool reversed;
        std::vector<std::string> expected;
    };
    for (const Sort& sort : {Sort{"money", false, betaFirst}, Sort{"real_date", false, alphaFirst},
                             Sort{"filename", false, betaFirst}, Sort{"filename", true, alphaFirst},
                             Sort{"MONEY", true, alphaFirst}}) {
        sortSaveGameList(sort.mode, sort.reversed);
        EXPECT_EQ(order(), sort.expected) << sort.mode << " " << sort.reversed;
    }
}

// A save docked at a station this galaxy does not have is listed with its station and no system: listing the
// saves never ends the program, nor loads the player's system again to look for it.
TEST_F(SaveGamesTest, ASaveDockedAtAnUnknownStationIsListedWithoutItsSystem) {
    ASSERT_TRUE(writeSaveGame("save/good.2961"));
    SaveGameData lost = savedData("save/good.2961");
    lost.header.dockedAt = "nowhere station";
    writeData("save/lost.2961", lost);
    const size_t ships = currentShips.size();
    listSaveGamesForLoad();
    ASSERT_EQ(saveGameList.size(), 2u);
    const auto entry = saveGameList[0]->fileName == "save/lost.2961" ? saveGameList[0] : saveGameList[1];
    EXPECT_EQ(entry->dockedAt, "nowhere station");
    EXPECT_EQ(entry->sys_docked, "");
    EXPECT_EQ(currentShips.size(), ships);
}

// The save folder as a crash, another version or a hostile hand leaves it: a FIFO named like a save, leftovers of
// interrupted saves, a save of another version, damaged files and a save whose lists claim millions of entries.
// The list takes only what reads as a save, the start-up removes only the game's own leftovers, and DELETE removes
// only the damaged files.
TEST_F(SaveGamesTest, TheSaveFolderKeepsSavesOfOtherVersionsAndDropsOnlyWhatIsDamaged) {
    ASSERT_TRUE(writeSaveGame("save/good.2961"));
    const std::string good = get("save/good.2961");
    ASSERT_EQ(mkfifo("save/stuck.2961", 0600), 0);
    const std::string leftovers[] = {".good.2961.4242-0.tmp", ".autosave.2961.17-3.tmp"};
    for (const std::string& name : leftovers) put("save/" + name, good);
    put("save/.hidden.tmp", "not the game's");  // not named as the game names its temporary files
    fs::create_directories("save/old");
    put("save/old/.good.2961.1-1.tmp", good);  // below the save folder: not the game's to clean
    std::string older = good;
    older.replace(4, std::strlen(kSaveGameVersionTag), "2961VOIDRENDSAVE_26");
    put("save/older.2961", older);
    put("save/cut.2961", good.substr(0, 40));
    put("save/notes.txt", "not a save");
    // A save whose upgrade list claims 26 million empty texts: the list reads its header only.
    SaveGameData huge = savedData("save/good.2961");
    huge.upgrades.assign(12345, "");
    writeData("save/huge.2961", huge);
    {
        std::string bytes = get("save/huge.2961");
        const size_t at = bytes.find(std::string("\x39\x30\0\0", 4), bytes.find("[SHIP]"));
        ASSERT_NE(at, std::string::npos);
        const int32_t claimed = 26'000'000;
        bytes.replace(at, 4, reinterpret_cast<const char*>(&claimed), 4);
        bytes.append(size_t{4} * 1'000'000, '\0');  // a million more empty texts, still far fewer than claimed
        put("save/huge.2961", bytes);
    }

    EXPECT_EQ(platform::removeAtomicWriteLeftovers("save/"), 2);
    for (const std::string& name : leftovers) EXPECT_FALSE(fs::exists("save/" + name)) << name;
    EXPECT_TRUE(fs::exists("save/.hidden.tmp"));
    EXPECT_TRUE(fs::exists("save/old/.good.2961.1-1.tmp"));
    put("save/.good.2961.99-1.tmp", good);  // one being written now is never listed either

    listSaveGamesForLoad();  // returns: the FIFO is never opened
    std::vector<std::string> listed, invalid;
    for (const auto& entry : saveGameList) listed.push_back(entry->fileName);
    for (const auto& entry : invalidSaveList) invalid.push_back(entry->fileName + (entry->otherVersion ? " kept" : ""));
    std::sort(listed.begin(), listed.end());
    std::sort(invalid.begin(), invalid.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"save/good.2961", "save/huge.2961"}));
    EXPECT_EQ(invalid, (std::vector<std::string>{"save/.hidden.tmp", "save/cut.2961", "save/notes.txt",
                                                  "save/older.2961 kept"}));
    SaveGameData loaded;
    std::string error;
    const auto in = platform::Stream::open("save/huge.2961", platform::OpenMode::Read);
    EXPECT_FALSE(readSaveGameData(*in, universe->systems.size(), shipsOfClass<station>(specialShips2).size(), loaded,
                                  error));
    EXPECT_EQ(error, "[SHIP] is damaged or cut short");

    // DELETE answers the page's own question: the damaged files go at once, without a second question (a frame
    // answering one with Escape follows, and would keep them), and nothing else goes.
    const auto input = std::make_shared<platform::ScriptedInputSource>();
    platform::setInputSource(input);
    SaveListPage page(SaveListPage::Mode::Load);
    platform::ScriptedFrame clickDelete;
    clickDelete.mouseX = 450;
    clickDelete.mouseY = 500;
    clickDelete.mouseHits = {1};
    input->addFrame(clickDelete);
    input->addFrame(testing::keyHitsFrame({platform::key::kEscape}));
    EXPECT_FALSE(page.step());
    for (const char* damaged : {"save/cut.2961", "save/notes.txt", "save/.hidden.tmp"})
        EXPECT_FALSE(fs::exists(damaged)) << damaged;
    EXPECT_TRUE(fs::exists("save/older.2961"));
    EXPECT_TRUE(fs::exists("save/stuck.2961"));
    EXPECT_TRUE(fs::exists("save/good.2961"));
    ASSERT_EQ(invalidSaveList.size(), 1u);
    EXPECT_TRUE(invalidSaveList[0]->otherVersion);
}

TEST_F(SaveGamesTest, TheLoadPageShowsTheSavesOrSaysThereAreNone) {
    const auto drew = [](const std::string& text) {
        const auto calls = testing::recordedCallsOf(platform::DrawKind::Text);
        return std::any_of(calls.begin(), calls.end(), [&](const auto& call) { return call.text == text; });
    };
    listSaveGamesForLoad();
    platform::recordingBackend()->clearCalls();
    SaveListPage empty(SaveListPage::Mode::Load);
    EXPECT_FALSE(empty.step());
    EXPECT_TRUE(drew("THERE ARE CURRENTLY NO SAVE GAMES"));

    ASSERT_TRUE(writeSaveGame("save/first flight.2961"));
    listSaveGamesForLoad();
    SaveListPage page(SaveListPage::Mode::Load);
    for (int frame = 0; frame < 3; ++frame) {
        platform::recordingBackend()->clearCalls();
        ASSERT_FALSE(page.step());
    }
    EXPECT_TRUE(drew("LOAD A GAME"));
    EXPECT_TRUE(drew("FIRST FLIGHT"));
    EXPECT_FALSE(drew("THERE ARE CURRENTLY NO SAVE GAMES"));
}

// Driven by the mouse: a header click sorts, the "?" of a row shows its details, and "LOAD" (after the death
// screen, without asking) requests that save.
TEST_F(SaveGamesTest, OnTheLoadPageTheRowsSortShowTheirDetailsAndLoad) {
    const auto input = std::make_shared<platform::ScriptedInputSource>();
    platform::setInputSource(input);
    captainName = "ANN SOLO";
    yourShip->money = 5;
    ASSERT_TRUE(writeSaveGame("save/poor.2961"));
    yourShip->money = 900;
    ASSERT_TRUE(writeSaveGame("save/rich.2961"));
    listSaveGamesForLoad();
    SaveListPage page(SaveListPage::Mode::Load);
    // Without a panel picture the page's top is the screen's middle (300): the header row lies at 378, the
    // first row at 398.
    const auto frame = [&](int x, int y, bool click) {
        platform::ScriptedFrame f;
        f.mouseX = x;
        f.mouseY = y;
        if (click) f.mouseHits = {1};
        input->addFrame(f);
        platform::recordingBackend()->clearCalls();
        return page.step();
    };
    ASSERT_FALSE(frame(330, 385, true));  // "MONEY"
    EXPECT_EQ(saveGameList[0]->fileName, "save/rich.2961");

    ASSERT_FALSE(frame(8, 405, false));  // the first row's "?"
    const auto drew = [](const std::string& text) {
        const auto calls = testing::recordedCallsOf(platform::DrawKind::Text);
        return std::any_of(calls.begin(), calls.end(), [&](const auto& call) { return call.text == text; });
    };
    EXPECT_TRUE(drew("PLAYER: ANN SOLO FLYING " + platform::upper(yourShip->name) + ", A LOCHU DETRA"));
    EXPECT_TRUE(drew(platform::upper("DOCKED AT: " + home_->name + " IN THE " + home_->sys.lock()->name + " SYSTEM")));
    // The details box holds its last line in this font, 16 pixels high, lines 9 apart.
    const auto rects = testing::recordedCallsOf(platform::DrawKind::Rect);
    const auto box = std::find_if(rects.begin(), rects.end(), [](const auto& c) { return c.x == 15 && c.width == 574; });
    ASSERT_NE(box, rects.end());
    const auto texts = testing::recordedCallsOf(platform::DrawKind::Text);
    const auto plot = std::find_if(texts.begin(), texts.end(), [](const auto& c) { return c.text.rfind("PLOT: ", 0) == 0; });
    ASSERT_NE(plot, texts.end());
    EXPECT_LE(plot->y + static_cast<float>(platform::textHeight("A")), box->y + box->height);

    loadWithoutAsking = 1;
    EXPECT_TRUE(frame(570, 405, true));  // the first row's "LOAD"
    EXPECT_EQ(pendingLoadFile, "save/rich.2961");
    EXPECT_EQ(loadWithoutAsking, 0);
}

// The save page deletes a row once the player says yes; the save dialog cleans the typed name; a path given to
// the page is written at once.
TEST_F(SaveGamesTest, TheSavePageDeletesAfterAskingAndTheDialogSavesUnderTheCleanedName) {
    const auto input = std::make_shared<platform::ScriptedInputSource>();
    platform::setInputSource(input);
    ASSERT_TRUE(writeSaveGame("save/old.2961"));
    listSaveGameFiles();
    activeScreen = kSavePage;
    SaveListPage page(SaveListPage::Mode::Save);
    platform::ScriptedFrame clickDelete;  // the first row (y 397) on the save page, its "x"
    clickDelete.mouseX = 530;
    clickDelete.mouseY = 405;
    clickDelete.mouseHits = {1};
    platform::ScriptedFrame enter;  // the question's first answer, "yes"
    enter.hits = {platform::key::kEnter};
    input->addFrame(clickDelete);
    input->addFrame(enter);
    EXPECT_TRUE(page.step());
    EXPECT_FALSE(std::filesystem::exists("save/old.2961"));
    EXPECT_TRUE(saveGameList.empty());

    platform::ScriptedFrame typed;
    typed.typed = "my/game?";
    input->addFrame(typed);
    input->addFrame(enter);
    saveGameDialog();
    EXPECT_TRUE(std::filesystem::exists("save/mygame.2961"));
    EXPECT_EQ(posted(), std::vector<std::string>{"GAME SAVED AS 'MYGAME.2961'"});

    activeScreen = kSavePage;
    saveScreenMenu("save/direct.2961");
    EXPECT_TRUE(std::filesystem::exists("save/direct.2961"));
}

// A save that cannot be written (here a file stands where the save folder goes) tells the player and the error
// log why, from the save dialog as from the page's direct save.
TEST_F(SaveGamesTest, ARefusedSaveTellsThePlayerAndTheLogWhy) {
    put("save", "not a folder");
    const auto input = std::make_shared<platform::ScriptedInputSource>();
    platform::setInputSource(input);
    platform::ScriptedFrame typed;
    typed.typed = "blocked";
    input->addFrame(typed);
    input->addFrame(testing::keyHitsFrame({platform::key::kEnter}));
    saveGameDialog();
    const std::string why = "cannot create a file in its folder (Not a directory)";
    EXPECT_EQ(posted(),
              std::vector<std::string>{platform::upper("The game could not be saved as 'blocked.2961': " + why)});

    informationList.clear();
    activeScreen = kSavePage;
    saveScreenMenu("save/direct.2961");
    EXPECT_EQ(posted(),
              std::vector<std::string>{platform::upper("The game could not be saved as 'save/direct.2961': " + why)});
    const std::string log = get(kErrorLogPath);
    for (const char* path : {"save/blocked.2961", "save/direct.2961"})
        EXPECT_NE(log.find("Could not write the save game " + std::string(path) + ": " + why), std::string::npos)
            << log;
    EXPECT_EQ(get("save"), "not a folder");
    activeScreen = kNoPage;
}

TEST_F(SaveGamesTest, ALoadRequestedOnTheLoadPageHappensAtTheNextFrame) {
    ASSERT_TRUE(writeSaveGame("save/quick.2961"));
    listSaveGamesForLoad();
    loadWithoutAsking = 1;
    loadScreenMenu("save/quick.2961");
    EXPECT_EQ(pendingLoadFile, "save/quick.2961");
    EXPECT_EQ(activeScreen, kNoPage);
    EXPECT_EQ(loadWithoutAsking, 0);
    EXPECT_EQ(loadQueued, 1);
    EXPECT_TRUE(saveGameList.empty());
}

TEST_F(SaveGamesTest, TypedSaveNamesLoseTheCharactersOfPathsAndEmptyNamesAreNumbered) {
    EXPECT_EQ(cleanSaveName("../my/save.1?"), "mysave1");
    EXPECT_EQ(cleanSaveName("???"), "");
    EXPECT_EQ(cleanSaveName("\xA3 \xAC {x} ok"), "  x ok");
    platform::createFolder("save");
    EXPECT_EQ(firstFreeSaveName(), "save_001.2961");
    put("save/save_001.2961", "");
    put("save/save_003.2961", "");
    EXPECT_EQ(firstFreeSaveName(), "save_002.2961");
}

// Every question of the save and load pages takes Escape for "no": the overwrite of the save dialog, deleting a
// row, saving over a row, and loading over a running game. (An Enter queued after the Escape would answer "yes" to
// a question that ignored Escape.)
TEST_F(SaveGamesTest, EscapeAnswersEveryQuestionOfTheSavePagesWithNo) {
    const auto escapeThenEnter = [](platform::ScriptedInputSource& input) {
        input.addFrame(testing::keyHitsFrame({platform::key::kEscape}));
        input.addFrame(testing::keyHitsFrame({platform::key::kEnter}));
    };
    const auto click = [](platform::ScriptedInputSource& input, int x, int y) {
        platform::ScriptedFrame frame;
        frame.mouseX = x, frame.mouseY = y;
        frame.mouseHits = {1};
        input.addFrame(frame);
    };
    // The first row lies at y 397 on the save page and 398 on the load page; "x" at x 523, "SAVE AS" and "LOAD"
    // at x 542.
    const auto onPage = [&](SaveListPage::Mode mode, int x) {
        return [=](platform::ScriptedInputSource& input) {
            listSaveGameFiles();
            activeScreen = mode == SaveListPage::Mode::Save ? kSavePage : kLoadPage;
            SaveListPage page(mode);
            click(input, x, 405);
            escapeThenEnter(input);
            EXPECT_FALSE(page.step()) << "the page stays open";
        };
    };
    struct Case {
        const char* question;
        std::function<void(platform::ScriptedInputSource&)> ask;
    };
    const Case cases[] = {
        {"overwrite an existing file from the save dialog",
         [&](platform::ScriptedInputSource& input) {
             platform::ScriptedFrame typed;
             typed.typed = "old";
             input.addFrame(typed);
             input.addFrame(testing::keyHitsFrame({platform::key::kEnter}));
             for (int frame = 0; frame < 3; ++frame) input.addFrame({});  // the name is read a letter a frame
             escapeThenEnter(input);
             saveGameDialog();
         }},
        {"delete a row", onPage(SaveListPage::Mode::Save, 530)},
        {"save over a row", onPage(SaveListPage::Mode::Save, 570)},
        {"load over the running game", onPage(SaveListPage::Mode::Load, 570)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        yourShip->money = 100;
        ASSERT_TRUE(writeSaveGame("save/old.2961"));
        yourShip->money = 200;  // a save written over the old one would hold this
        const auto input = std::make_shared<platform::ScriptedInputSource>();
        platform::setInputSource(input);
        loadWithoutAsking = 0;
        c.ask(*input);
        EXPECT_TRUE(std::filesystem::exists("save/old.2961")) << "not deleted";
        if (std::filesystem::exists("save/old.2961")) {
            EXPECT_EQ(savedData("save/old.2961").header.money, 100) << "not written over";
        }
        EXPECT_TRUE(pendingLoadFile.empty()) << "no load asked for";
        pendingLoadFile.clear();
    }
}

// Saving over a row: a HUD click, and the ticker shows that message alone.
TEST_F(SaveGamesTest, SavingOverARowPlaysAHudClickAndTellsOfIt) {
    testing::AudibleMixer audible;
    const auto savedSounds = hudSounds;
    const int32_t savedCount = hudSoundCount;
    hudSounds.fill(nullptr);
    hudSounds[0] = audible.sound;
    hudSoundCount = 1;
    settingsInts[kSettingSoundEffects] = 1;
    ASSERT_TRUE(writeSaveGame("save/old.2961"));
    postInformation("an earlier message", 0, 0);
    const auto input = std::make_shared<platform::ScriptedInputSource>();
    platform::setInputSource(input);
    listSaveGameFiles();
    activeScreen = kSavePage;
    SaveListPage page(SaveListPage::Mode::Save);
    platform::ScriptedFrame clickSaveAs;
    clickSaveAs.mouseX = 570, clickSaveAs.mouseY = 405;
    clickSaveAs.mouseHits = {1};
    input->addFrame(clickSaveAs);
    input->addFrame(testing::keyHitsFrame({platform::key::kEnter}));  // "yes"
    const size_t channels = audible.mixer.channelCount();
    EXPECT_TRUE(page.step());
    EXPECT_EQ(audible.mixer.channelCount(), channels + 1) << "one HUD click";
    EXPECT_EQ(posted(), std::vector<std::string>{"GAME SAVED OVER 'SAVE/OLD.2961'"});
    hudSounds = savedSounds;
    hudSoundCount = savedCount;
    settingsInts[kSettingSoundEffects] = 0;
}

// The criminal record is saved with a one-byte count. A record of 300 lines (each unpaid docking fee adds one)
// still autosaves on docking, keeping its newest 255, and loads back with them.
TEST_F(SaveGamesTest, ARecordLongerThanItsCountAutosavesWithItsNewestLines) {
    you->crim_record.clear();
    for (int i = 0; i < 300; ++i) you->crim_record.push_back("CRIME " + std::to_string(i));
    yourShip->money = 1000;  // the docking fee is paid: no line more
    yourShip->nearestStation = home_;
    testing::copyInteriorData();
    platform::setInputSource(std::make_shared<testing::EnterEveryFrame>());
    home_->dock(yourShip, 0);
    ASSERT_TRUE(std::filesystem::exists("save/autosave.2961"));
    const platform::TextList saved = savedData("save/autosave.2961").criminalRecord;
    ASSERT_EQ(saved.size(), kMaxSavedByteListLength);
    EXPECT_EQ(saved.front(), "CRIME 45");
    EXPECT_EQ(saved.back(), "CRIME 299");

    startNewGame(1);
    loadWithEnterAnswering("save/autosave.2961");
    ASSERT_TRUE(you);
    EXPECT_EQ(you->crim_record, saved);
}

// However long the record grows (each unpaid docking fee adds a line), a script's "dead/alive" crime still
// goes on it and puts the player on the wanted board, as a data disc still goes to the catalogue. Saving keeps
// 255 lines: the newest, but never the wanted line or the officer-kill rung the police climb near the oldest.
TEST_F(SaveGamesTest, ALongRecordTakesTheWantedCrimeAndItsSaveKeepsTheLinesThatMakeThePlayerWanted) {
    const std::string fee = "FAILURE TO PAY DOCKING FEE. FINE: $250";
    you->crim_record = {"MURDERING AN OFFICER - $8000"};
    you->crim_record.insert(you->crim_record.end(), 260, fee);
    yourShip->record.ownedDataDiscs.clear();
    for (int i = 0; i < 300; ++i) yourShip->record.ownedDataDiscs.push_back("disc " + std::to_string(i));
    ASSERT_EQ(wantedList.isOnTheWantedList("john tamber"), 0);
    testing::expectLua({"addCriminalRecord('Wanted dead/alive') giveDataDisc('disc x') return 'done'", true, "'done'"});
    EXPECT_EQ(you->crim_record.size(), 262u);
    EXPECT_EQ(you->crim_record.back(), "WANTED DEAD/ALIVE");
    EXPECT_EQ(wantedList.isOnTheWantedList("john tamber"), 1);
    EXPECT_EQ(yourShip->record.ownedDataDiscs.back(), "disc x");

    ASSERT_TRUE(writeSaveGame("save/wanted.2961"));
    const platform::TextList saved = savedData("save/wanted.2961").criminalRecord;
    ASSERT_EQ(saved.size(), kMaxSavedByteListLength);
    EXPECT_EQ(saved.front(), "MURDERING AN OFFICER - $8000");
    EXPECT_EQ(saved.back(), "WANTED DEAD/ALIVE");
    EXPECT_EQ(std::count(saved.begin(), saved.end(), fee), 253);

    startNewGame(1);
    loadWithEnterAnswering("save/wanted.2961");
    ASSERT_TRUE(you);
    EXPECT_EQ(you->crim_record, saved);
    EXPECT_EQ(wantedList.isOnTheWantedList("john tamber"), 1);
}

// A save's department conditions come back held to 0 to 100, whatever finite values the file holds: none of
// them makes the HUD's sum or the repair quote overflow.
TEST_F(SaveGamesTest, LoadedDepartmentConditionsAreHeldToWhatTheGameWrites) {
    ASSERT_TRUE(writeSaveGame("save/sound.2961"));
    SaveGameData data = savedData("save/sound.2961");
    data.departments = {3e38f, -1e30f, -1e30f, 55.5f};  // engineering, piloting, navigation, weapons
    data.header.hull = 100;
    writeData("save/odd.2961", data);
    loadWithEnterAnswering("save/odd.2961");
    ASSERT_TRUE(pendingLoadFile.empty());
    EXPECT_EQ(yourShip->systemStatus, (std::array<float, 6>{0, 0, 0, 100, 55.5f, 0}));
    EXPECT_EQ(yourShip->getTotalDamageAmount(), 155);
    EXPECT_EQ(yourShip->getDamageQuote(), 200 - (155 / 4 + 100));
}

// A clock edited off the dial loads as the nearest time on it.
TEST_F(SaveGamesTest, ALoadedClockIsHeldToTheDial) {
    ASSERT_TRUE(writeSaveGame("save/clock.2961"));
    SaveGameData data = savedData("save/clock.2961");
    for (const auto& [time, loaded] : {std::pair{"2147483647:-5", "23:00"}, std::pair{"-3:75", "00:59"}}) {
        data.header.time = time;
        writeData("save/odd.2961", data);
        loadWithEnterAnswering("save/odd.2961");
        ASSERT_TRUE(pendingLoadFile.empty());
        EXPECT_EQ(galacticTime->getTime(0), loaded) << time;
    }
}

// The plot starts again once the loaded player and ship are in place: what its start reads is the loaded game.
TEST_F(SaveGamesTest, ThePlotRestartedByALoadReadsTheLoadedPlayer) {
    put("data/missions/plot/overlord/overlord.lua",
        "setStoryVar(150, getKills()) setStoryVar(151, getMoney()) function update() end");
    std::string error;
    ASSERT_TRUE(encodeDataFile("data/missions/plot/overlord/overlord.lua", "data/missions/plot/overlord/overlord.ovl",
                               error))
        << error;
    you->kills = 14;
    yourShip->money = 4321;
    ASSERT_TRUE(writeSaveGame("save/plot.2961"));
    startNewGame(1);
    you->kills = 0;  // the running game's player
    yourShip->money = 1;
    storyVars[150] = storyVars[151] = -1;
    loadWithEnterAnswering("save/plot.2961");
    EXPECT_EQ(storyVars[150], 14);
    EXPECT_EQ(storyVars[151], 4321);
}

// A load's first step, taken even for a file that is then refused: a step of the screen shake as every frame takes
// (a running shake goes on), one update of the music and the loading screen.
TEST_F(SaveGamesTest, ALoadsFirstStepStepsTheShakeAndTheMusicOnce) {
    startScreenShake(4, 4, 100000);
    musicPlayer = std::make_shared<gameMusic>();
    musicPlayer->fadeMode = kMusicFadeUpAndRandom;
    musicPlayer->vol = 10;
    musicPlayer->fadeSpeed = 3;
    rearmLoadingScreen();
    pendingLoadFile = "save/missing.2961";
    processPendingLoad();
    EXPECT_NE(screenShake.start, 0) << "the shake goes on";
    EXPECT_FLOAT_EQ(screenShake.amplitudeX, 4 * 0.98f) << "one step";
    EXPECT_FLOAT_EQ(musicPlayer->vol, 13) << "one music update";
    EXPECT_EQ(loadingScreenShown, 1);
    musicPlayer.reset();
    screenShake = {};
    platform::setOrigin(0, 0);
}

// The pages list a save by its first fields, each read only as far as a page shows it: a huge plot point or
// captain's name is passed over, never read whole.
TEST_F(SaveGamesTest, TheListReadsOnlyTheStartOfHugeTexts) {
    yourShip->record.plotPoint = std::string(3'000'000, 'P');
    captainName = std::string(3'000'000, 'C');
    ASSERT_TRUE(writeSaveGame("save/huge texts.2961"));
    listSaveGameFiles();
    ASSERT_EQ(saveGameList.size(), 1u);
    const saveGameFile& entry = *saveGameList[0];
    // Sizes first: a failure does not print megabytes.
    EXPECT_EQ(entry.plotPoint.size(), kLongestListedText);
    EXPECT_EQ(entry.plotPoint.find_first_not_of('P'), std::string::npos);
    EXPECT_EQ(entry.cap.size(), kLongestListedText);
    EXPECT_EQ(entry.cap.find_first_not_of('C'), std::string::npos);
    EXPECT_EQ(entry.name, yourShip->name) << "the fields after them are read in their places";
    EXPECT_EQ(entry.dockedAt, platform::lower(home_->name));
}

}  // namespace
}  // namespace game
