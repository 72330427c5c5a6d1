// The Lua missions with the data set's own mission scripts, in the generated galaxy on a fake clock: the board
// drawn from the authored kinds, a courier paid on docking at its destination, cancelling, a bounty whose trigger
// spawns the pirate the player then destroys, mission scripts that are missing, damaged or failing, the triggers'
// edge cases, and the host functions called from Lua with good and bad arguments.
#include "game/app/requests_acted_on.h"
#include "game/ships/system_stations.h"
#include "game/stations/missions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <numeric>
#include <string>

#include "game/frontend/cut_scenes.h"
#include "game/frontend/photographs.h"
#include "game/base/diagnostics.h"
#include "game/base/geometry.h"
#include "game/base/requests.h"
#include "game/base/session.h"
#include "game/ships/ship_lists.h"
#include "game/ships/cleaners.h"
#include "game/ships/pirate.h"
#include "game/ships/ship_load_queue.h"
#include "game/ships/sentry_guns.h"
#include "game/ships/ship_orders.h"
#include "game/ships/shooter.h"
#include "game/ships/wanted_list.h"
#include "game/ships/weapon_images.h"
#include "game/stations/conversations.h"
#include "game/stations/countdown_timers.h"
#include "game/stations/interior_figures.h"
#include "game/stations/lua_host_args.h"
#include "game/stations/mission_engine.h"
#include "game/stations/mission_triggers.h"
#include "game/ui_kit/timed_texts.h"
#include "game/universe/news.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/ships/station_lookup.h"
#include "game/stations/story_director.h"
#include "game/universe/body.h"
#include "game/universe/debris.h"
#include "game/universe/nebulae.h"
#include "game/universe/star_system.h"
#include "platform/pixmap.h"
#include "platform/text.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/mission_fixture.h"
#include "tests/game/interior_fixture.h"
#include "tests/game/scripted_input.h"
#include "tests/game/trace_capture.h"

namespace game {
namespace {

namespace fs = std::filesystem;

using testing::copyGameData;
using testing::expectLua;
using testing::LuaCase;
using testing::MissionTest;
using testing::runLua;

TEST_F(MissionTest, TheBoardOffersTheAuthoredKindsWithTheirTerms) {
    generateMissionBoard(0, 1);
    // The kinds are gathered in the board's order, so the comparison below fixes the order of the
    // listing as well as the number of offers of each kind: 26 in all.
    std::vector<std::string> kinds;
    for (const auto& m : missionBoard) {
        kinds.push_back(kindOf(*m));
        EXPECT_FALSE(m->small.empty());
        EXPECT_FALSE(m->big.empty());
        EXPECT_GT(m->prize, 0);
        EXPECT_FALSE(m->contact.empty());
        EXPECT_FALSE(m->destination.empty());
        // Both ends are allowed, so a rating runs from 7 to 15.
        EXPECT_GE(m->haggleRating, 7);
        EXPECT_LE(m->haggleRating, 15);
    }
    // Every kind offers a job; the bounty is listed three times, the missing person four, and a novice gets two
    // more local couriers and three more group passages.
    EXPECT_EQ(kinds, (std::vector<std::string>{
                         "cargo1", "cargo2", "courier1", "courier1time", "courier2", "bounty", "bounty", "bounty",
                         "passenger1", "passenger1time", "passenger2", "passenger2time", "passenger3", "junk1",
                         "junktime", "photo_planet", "photo_person", "findperson", "findperson", "findperson",
                         "findperson", "courier2", "courier2", "passenger3", "passenger3", "passenger3"}));
    for (const auto& entry : fs::directory_iterator("data/missions"))
        EXPECT_NE(entry.path().extension(), ".tmp") << "scripts are decoded in memory: " << entry.path();

    // A station's own board (a busy, unsafe system) holds only offers of the authored kinds.
    home_->technology = 1.0f;
    generateMissionBoard(0, 0);
    EXPECT_FALSE(missionBoard.empty());
    for (const auto& m : missionBoard) EXPECT_NE(kindOf(*m), "bounty") << "no bounty in a secure system";
}

TEST_F(MissionTest, DockingAtAStationFillsItsBoard) {
    for (const char* folder : {"data/weapons", "data/images/stations", "data/images/animations"}) copyGameData(folder);
    testing::copyInteriorData();
    // The whole visit runs inside the call to dock, so its input has to be in place beforehand.
    // Without key presses nothing would end the visit.
    platform::setInputSource(std::make_shared<testing::EnterEveryFrame>());  // the visit ends at once
    platform::setMaskColor(255, 0, 255);
    loadAllWeapons("data/weapons");
    const auto at = compileStationsHere(*home_, 1).front();
    home_->visible = 1;
    flyIn(home_);
    // Puts the ship 300 units to the side of the station before docking with it.
    player_->x = at->x + 300;
    player_->y = at->y;
    answerSceneRequests();
    at->dock(player_, 0);  // the visit runs within
    // The input source, the weapon images and the sentry list outlive the test. They are put back
    // before the assertion, which would leave the function early if it failed.
    platform::setInputSource(nullptr);
    deleteWeaponImages();
    sentryList.clear();
    ASSERT_FALSE(missionBoard.empty());
    for (const auto& m : missionBoard) EXPECT_GT(m->prize, 0) << m->filename;
}

// The script's takeMission is handed the agreed prize (a won haggle changes it), or it would pay its own figure;
// a completed offer leaves the board, or it could be taken and paid a second time.
TEST_F(MissionTest, ACourierIsPaidTheAgreedPrizeOnceAndLeavesTheBoard) {
    const auto courier = LUAMission::createMission("courier1");
    ASSERT_TRUE(courier);
    const auto destination = findStationInShipLists(courier->destination);
    ASSERT_TRUE(destination);
    // The station holds its system weakly, so the pointer is locked for the comparison.
    EXPECT_NE(destination->sys.lock(), home_) << "a courier goes to another system";
    courier->prize = 777;  // as a won haggle leaves it
    takeMission(courier);
    ASSERT_TRUE(playerMissions.contains(courier));
    EXPECT_EQ(player_->record.missionsAccepted, 1);
    EXPECT_FALSE(courier->takenDateAndTime.empty());

    // An update while still docked at the starting station: the script is asked and must answer
    // that the job is not done.
    updateMissionsLater();
    EXPECT_TRUE(playerMissions.contains(courier)) << "not delivered while docked elsewhere";

    dockAt(destination);
    // Only 100 ms have passed since the last time the script was asked, which is under the 400 ms
    // interval. The update below therefore leaves the mission alone, although the player is
    // already at the destination.
    clock_.advance(100);
    updateAllMissions();
    EXPECT_TRUE(playerMissions.contains(courier)) << "asked at most every 400 ms";
    updateMissionsLater();
    EXPECT_FALSE(playerMissions.contains(courier));
    EXPECT_FALSE(missionBoard.contains(courier)) << "a completed offer cannot be taken again";
    EXPECT_EQ(player_->money, 1000 + 777);
    EXPECT_EQ(player_->record.missionsCompleted, 1);
    ASSERT_EQ(you->successfullyCompletedMissions.size(), 1u);
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // beginning of the record. Its end is random and cannot be compared.
    EXPECT_EQ(you->successfullyCompletedMissions[0].rfind("data/missions/courier1_", 0), 0u)
        << "the record carries the random suffix of the script's decoded copy";
    // The answer is 1 for a completed mission and 2 for a cancelled one. The path is given without
    // the random suffix and still finds the record.
    EXPECT_EQ(missionHasFinished("data/missions/courier1.ovl"), 1);

    // A second courier of the same kind leaves a second record.
    const auto second = LUAMission::createMission("courier1");
    ASSERT_TRUE(second);
    takeMission(second);
    const auto secondDestination = findStationInShipLists(second->destination);
    ASSERT_TRUE(secondDestination);
    dockAt(secondDestination);
    updateMissionsLater();
    ASSERT_EQ(you->successfullyCompletedMissions.size(), 2u);
    // Both records come from the same script file; the random suffixes are what keeps them apart.
    EXPECT_NE(you->successfullyCompletedMissions[0], you->successfullyCompletedMissions[1]);
}

TEST_F(MissionTest, CancellingRecordsAFailureAndEndsTheMission) {
    const auto courier = LUAMission::createMission("courier1");
    ASSERT_TRUE(courier);
    takeMission(courier);
    // The argument 0 asks the script for permission; 1, used further down, goes over its head.
    courier->cancel(0);
    EXPECT_TRUE(playerMissions.contains(courier)) << "carried out at the next update";
    updateAllMissions();
    EXPECT_FALSE(playerMissions.contains(courier));
    EXPECT_FALSE(missionBoard.contains(courier));
    EXPECT_EQ(player_->record.missionsCancelled, 1);
    EXPECT_EQ(player_->money, 1000);
    // Given without an extension, the path finds the record just as the one ending in .ovl does in
    // the courier test.
    EXPECT_EQ(missionHasFinished("data/missions/courier1"), 2);

    // A script that refuses keeps the mission and tells why; forcing cancels anyway.
    writeMission("stubborn", R"(
        function prototype() return 1 end
        function getPrize() return 10 end
        function canCancel() return "You gave your word." end
        function update() return 0 end)");
    // This script's canCancel answers with a text, which counts as a refusal, and its update
    // returns 0, which keeps the mission running. It can therefore end only by the forced
    // cancellation.
    const auto stubborn = LUAMission::createMission("stubborn");
    ASSERT_TRUE(stubborn);
    takeMission(stubborn);
    stubborn->cancel(0);
    updateAllMissions();
    EXPECT_TRUE(playerMissions.contains(stubborn));
    ASSERT_FALSE(informationList.empty());
    // The script's sentence reaches the player in capitals.
    EXPECT_EQ(informationList.last()->txt, "YOU GAVE YOUR WORD.");
    stubborn->cancel(1);
    updateAllMissions();
    EXPECT_FALSE(playerMissions.contains(stubborn));
}

TEST_F(MissionTest, ABountyTriggerSpawnsThePirateAndDestroyingItPays) {
    const auto bounty = LUAMission::createMission("bounty");
    ASSERT_TRUE(bounty);
    takeMission(bounty);
    // Taking the bounty arms exactly one trigger, which waits for the player in the pirate's
    // system.
    ASSERT_EQ(triggerList.size(), 1u);
    const auto trigger = triggerList.first();
    // A bounty's destination is the name of a ship and not of a station, kept in lower case; hence
    // the conversion on the trigger's side.
    EXPECT_EQ(platform::lower(trigger->ShipID), bounty->destination);
    EXPECT_EQ(trigger->missionOrientated, 1);
    const auto hideout = getSystemFromName(trigger->system);
    ASSERT_TRUE(hideout);

    // The conditions are tried one at a time: docked, flying in the wrong system, in the right
    // system with the screen faded, and at last with nothing in the way. The trigger may fire only
    // at that last step.
    updateMissionTriggers();
    EXPECT_EQ(trigger->triggered, 0) << "nothing while docked";
    flyIn(home_);
    updateMissionTriggers();
    EXPECT_EQ(trigger->triggered, 0) << "nothing in another system";

    flyIn(hideout);
    screenFadeAlpha2 = 0.5f;
    updateMissionTriggers();
    EXPECT_EQ(trigger->triggered, 0) << "waits while the screen is faded";
    screenFadeAlpha2 = 0;
    updateMissionTriggers();
    EXPECT_EQ(trigger->triggered, 1);
    // Firing the trigger puts the ship in the loading queue. Emptying the queue here brings the
    // pirate into the world at once, so that it can be found by name.
    shipToLoadFromPipe::loadAllShipsInPipe();
    const auto wanted = std::dynamic_pointer_cast<pirate>(getShipByName(bounty->destination));
    ASSERT_TRUE(wanted);
    EXPECT_EQ(wanted->bounty, bounty->prize);
    EXPECT_EQ(wanted->sys.lock(), hideout);
    wanted->generateUp();  // as the next frame's world update does

    // With the pirate still alive the script must not report success.
    updateMissionsLater();
    EXPECT_TRUE(playerMissions.contains(bounty));
    // One hit may not be enough, so up to ten are fired. The limit keeps a pirate that cannot be
    // destroyed from hanging the test; the assertion after the loop reports it instead.
    for (int i = 0; i < 10 && currentShips.contains(wanted); ++i)
        wanted->damage(Shooter(player_), 100000, 0, 0);
    ASSERT_FALSE(currentShips.contains(wanted));
    // The money is checked before the mission's next update: the reward comes with the pirate's
    // destruction, and the update below merely closes the mission.
    EXPECT_EQ(player_->money, 1000 + bounty->prize);
    updateMissionsLater();
    EXPECT_FALSE(playerMissions.contains(bounty));
    // A fired trigger stays in the list while a mission still involves its ship, so it goes only
    // now that the bounty is closed.
    updateMissionTriggers();
    EXPECT_TRUE(triggerList.empty()) << "no mission needs the ship any more";

    // A bounty given up before its pirate appears still spawns it once, then its trigger goes.
    const auto dropped = LUAMission::createMission("bounty");
    ASSERT_TRUE(dropped);
    takeMission(dropped);
    ASSERT_EQ(triggerList.size(), 1u);
    // The shared pointer keeps the trigger alive for the checks below, whatever happens to the
    // list.
    const auto armed = triggerList.first();
    const auto unused = getSystemFromName(armed->system);
    ASSERT_TRUE(unused);
    // Forced, so that the script has no say. The mission goes at the next update, but its trigger
    // stays armed.
    dropped->cancel(1);
    updateAllMissions();
    ASSERT_FALSE(playerMissions.contains(dropped));
    flyIn(unused);
    updateMissionTriggers();
    shipToLoadFromPipe::loadAllShipsInPipe();
    EXPECT_EQ(armed->triggered, 1);
    EXPECT_TRUE(triggerList.contains(armed));
    EXPECT_TRUE(getShipByName(dropped->destination));
    // The first update fired the trigger and the second removes it, as no mission holds on to it
    // any more.
    updateMissionTriggers();
    EXPECT_TRUE(triggerList.empty());
}

TEST_F(MissionTest, TheMissionInvolvingAShipIsTheOneWhoseScriptNamesItNow) {
    writeMission("moving", R"(
        dest = "zz-first"
        function prototype() return 1 end
        function getPrize() return 10 end
        function getDestination() return dest end
        function update() dest = "zz-second" return 0 end)");
    const auto moving = LUAMission::createMission("moving");
    ASSERT_TRUE(moving);
    takeMission(moving);
    // The name matches in any case: "ZZ-First" finds the script's "zz-first".
    EXPECT_EQ(missionBountyTrigger::findLUAMissionInvolving("ZZ-First").get(), moving.get());
    // The script changes its destination during this update and returns 0, so the mission stays
    // active under a new name.
    updateMissionsLater();
    ASSERT_TRUE(playerMissions.contains(moving));
    // The search has to ask the script again here. A destination remembered from when the offer
    // was made would still say "zz-first" and turn both of these answers round.
    EXPECT_EQ(missionBountyTrigger::findLUAMissionInvolving("zz-second").get(), moving.get());
    EXPECT_EQ(missionBountyTrigger::findLUAMissionInvolving("zz-first"), nullptr);
}

TEST_F(MissionTest, TriggersFireInTheirSystemOnce) {
    const std::string here = home_->name, station = compileStationsHere(*home_, 1).front()->name;
    flyIn(home_);
    struct Case {
        const char* what;
        std::string system;
    };
    // Three ways to name the same system: an empty text for the current one, a lower-case label
    // with coordinates behind it, and the plain name.
    for (const Case& c : {Case{"the current system", ""}, Case{"a label", platform::lower(here) + " [3, 4]"},
                          Case{"a plain name", here}}) {
        SCOPED_TRACE(c.what);
        // The first three letters of the description give each round its own ship name: "zz-the",
        // "zz-a l" and "zz-a p".
        const auto trigger = missionBountyTrigger::createMissionBountyTrigger("zz-" + std::string(c.what).substr(0, 3),
                                                                              "Ora Venn", 2, 50, 0, c.system);
        // Whatever spelling went in, the trigger holds the bare system name; "[3, 4]" is gone from
        // the label.
        EXPECT_EQ(platform::lower(trigger->system), platform::lower(here));
        // No mission stands behind this trigger, unlike the bounty's, which has 1 here.
        EXPECT_EQ(trigger->missionOrientated, 0);
        updateMissionTriggers();
        EXPECT_EQ(trigger->triggered, 1);
        triggerList.clear();
    }

    // A cleaner trigger of an unknown kind spawns nothing and is gone after its next update.
    const size_t ships = currentShips.size();
    cleanerTrigger::createCleanerTrigger("dreadnought", 3, here, 1);
    updateMissionTriggers();
    updateMissionTriggers();
    EXPECT_TRUE(triggerList.empty());
    EXPECT_EQ(currentShips.size(), ships);
}

TEST_F(MissionTest, BrokenMissionScriptsAreReportedAndGiveNoOffer) {
    // The four files fail at different stages: this one does not compile, noprize runs but offers
    // no money, explodes raises an error when asked for its prototype, and damaged cannot even be
    // decoded.
    writeMission("syntax", "function prototype( return 1 end");
    writeMission("noprize", "function prototype() return 1 end function getPrize() return 0 end");
    writeMission("explodes", "function prototype() error('boom') end");
    std::ofstream("data/missions/damaged.ovl") << "not a coded file at all";
    struct Case {
        const char* kind;
        // Compared as a beginning, because what follows it may vary; an empty text means that
        // nothing at all may be printed.
        const char* printed;  // on standard output
        const char* trace;
    };
    for (const Case& c :
         {Case{"nosuch", "Error: cannot open data/missions/nosuch.ovl\n",
               "************ COULD NOT COMPILE data/missions/nosuch.ovl."},
          Case{"damaged", "Error: cannot decode data/missions/damaged.ovl", "************ COULD NOT COMPILE"},
          Case{"syntax", "Error: ", "Error: "}, Case{"explodes", "", "************ COULD NOT COMPILE"},
          Case{"noprize", "", "attempting to load LUA file: data/missions/noprize.ovl"}}) {
        SCOPED_TRACE(c.kind);
        // Starts listening before the script is loaded, since the traces looked for are written
        // during loading.
        TraceCapture traces;
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(LUAMission::createMission(c.kind));
        const std::string printed = ::testing::internal::GetCapturedStdout();
        // An empty beginning would match any output, so silence is compared exactly.
        if (*c.printed == '\0') {
            EXPECT_EQ(printed, "");
        } else {
            EXPECT_EQ(printed.rfind(c.printed, 0), 0u) << printed;
        }
        EXPECT_FALSE(traces.startingWith(c.trace).empty());
    }
    EXPECT_TRUE(missionBoard.empty());

    // Given by a script, a mission whose script cannot be read is still made.
    ::testing::internal::CaptureStdout();
    // Unlike an offer, a mission given outright is created even though its script cannot be
    // decoded. The error is still printed, and the mission keeps the file name.
    givePlayerMission("data/missions/damaged.ovl");
    EXPECT_EQ(::testing::internal::GetCapturedStdout().rfind("Error: cannot decode data/missions/damaged.ovl", 0), 0u);
    ASSERT_EQ(playerMissions.size(), 1u);
    EXPECT_EQ(playerMissions.first()->filename, "data/missions/damaged.ovl");
    playerMissions.clear();

    // A script failing in its update is kept and asked again.
    writeMission("flaky", R"(
        calls = 0
        function prototype() return 1 end
        function getPrize() return 5 end
        function update() calls = calls + 1 if calls == 1 then error('not yet') end return 1 end)");
    // The script counts the call before it fails, and the count survives the error. The first
    // update raises calls to 1 and fails; the second raises it to 2 and returns 1, which completes
    // the mission.
    const auto flaky = LUAMission::createMission("flaky");
    ASSERT_TRUE(flaky);
    takeMission(flaky);
    updateMissionsLater();
    EXPECT_TRUE(playerMissions.contains(flaky));
    updateMissionsLater();
    EXPECT_FALSE(playerMissions.contains(flaky));
}

TEST_F(MissionTest, GivingAMissionStopsTheOthers) {
    writeMission("cleanup", R"(
        function prototype() return 1 end
        function getPrize() return 5 end
        function canTakeMission() return "" end
        function cleanUp() setStoryVar(7, getStoryVar(7) + 1) end)");
    // Two missions from the same file, each with a script of its own. They share the story
    // variables, where both cleanups add up.
    for (int i = 0; i < 2; ++i) takeMission(LUAMission::createMission("cleanup"));
    ASSERT_EQ(playerMissions.size(), 2u);
    givePlayerMission("data/missions/courier1.ovl");
    // One for each mission stopped: 0 + 1 + 1. A single cleanup would leave 1.
    EXPECT_EQ(storyVars[7], 2) << "both cleaned up";
    ASSERT_EQ(playerMissions.size(), 1u);
    EXPECT_EQ(kindOf(*playerMissions.first()), "courier1");

    // A script removes it by the file it gave, whatever the case.
    removePlayerMission("Data/Missions/Courier1.ovl");
    // The path removed differs in case from the path given, and still matches.
    EXPECT_TRUE(playerMissions.empty());

    // The given mission's script is told its prize, as a taken offer's is.
    writeMission("told", R"(
        function prototype() return 1 end
        function getPrize() return 40 end
        function takeMission(prize) setStoryVar(8, prize) end)");
    // Giving a mission skips the board but not the script's takeMission, which receives the 40
    // from getPrize and stores it for the check below.
    givePlayerMission("data/missions/told.ovl");
    EXPECT_EQ(storyVars[8], 40);
}

// Writes a number as the platform's own conversion does, so that expected results can be compared
// as text with what a script returned.
std::string number(double v) { return platform::doubleToText(v); }

TEST_F(MissionTest, HostFunctionsAnswerGoodAndBadArguments) {
    player_->money = 200;
    // Three completed out of four accepted give the reputation of 75 expected below.
    player_->record.missionsAccepted = 4;
    player_->record.missionsCompleted = 3;
    // One name is part of the other, so the table can show that possessions match by the whole
    // name: removing "watch" leaves "gold watch" in place.
    you->poss = {"watch", "gold watch"};
    you->contacts = {"jim - trader", "bob - smuggler", "bobby - pilot"};
    you->failedMissions = {"data/missions/cargo1_qxbtaf"};
    // The first kind stands in both lists, and the table expects 2 for it, so a failure outweighs
    // a success. The photo_planet record is cut at its first "_" to data/missions/photo; that is
    // why asking for photo_planet.ovl gives 0 and photo.ovl gives 1.
    you->successfullyCompletedMissions = {"data/missions/cargo1_abwvej", "data/missions/photo_planet_hhkxaa"};
    home_->sunInfo = "G Class Sun";
    std::ofstream("data/damaged.ovl") << "not a coded file";
    // A file that runs itself stops at the nesting limit.
    std::ofstream("data/itself.lua")
        << "function main(a) setStoryVar(9, getStoryVar(9) + 1) runFile('data/itself.lua', a) end";
    // The rows run in order on the same player, so a later row sees what an earlier one changed:
    // "watch" is gone once its row has removed it. Indexes and values lose their fractions (12.9
    // becomes 12, 4.7 becomes 4), and indexes out of range are ignored and read as 0. With no junk
    // mission the function returns 0, yet the script's "if" takes its first branch, because in Lua
    // the number 0 counts as true.
    const LuaCase cases[] = {
        {"return getStoryVar(250)", true, number(0)},
        {"setStoryVar(250, 5) setStoryVar(-3, 5) return getStoryVar(-3)", true, number(0)},
        {"setStoryVar(12.9, 4.7) return getStoryVar(12)", true, number(4)},
        {"takePlayerMoney(500) return getMoney()", true, number(0)},
        {"return getPlayerRep()", true, number(75)},
        {"return youHavePoss('WATCH')", true, number(1)},
        {"removePoss('watch') return youHavePoss('gold watch')", true, number(1)},
        {"removePoss('old gold watch') return youHavePoss('watch')", true, number(0)},
        {"removeContact('bob') return 'done'", true, "'done'"},
        {"if haveJunkMission() then return 'taken' end return 'not'", true, "'taken'"},
        {"return haveJunkMission()", true, number(0)},
        // A record counts up to its first "_", against the path as given.
        {"return missionHasFinished('data/missions/cargo1.ovl')", true, number(2)},
        {"return missionHasFinished('data/missions/cargo1')", true, number(2)},
        {"return missionHasFinished('Data/Missions/Cargo1.ovl')", true, number(0)},
        {"return missionHasFinished('data/missions/photo_planet.ovl')", true, number(0)},
        {"return missionHasFinished('data/missions/photo.ovl')", true, number(1)},
        {"return getSunClassOfSystem(getYourSystem())", true, "' g class, yellow star'"},
        {"return getDistanceToSystem('nowhere')", true, number(0)},
        {"return getRandomStation('nowhere')", true, "''"},
        {"return playRollfray(12)", true, "'Maro'"},
        {"return youHaveKilled('no such ship')", true, number(0)},
        {"return timerFinished('no such timer')", true, number(1)},
        {"return getStoryVar()", false, "getStoryVar expects 1 argument"},
        {"return getStoryVar({})", false, "number expected, got table"},
        {"runFile('data/itself.lua', 'a') return getStoryVar(9)", true, number(kMaxRunLuaFileDepth)},
        {"return io.open('x')", false, "attempt to index global 'io'"},
    };
    for (const LuaCase& c : cases) expectLua(c);
    // "bobby - pilot" begins with the same letters but stays, because the name has to match as a
    // whole.
    EXPECT_EQ(you->contacts, (platform::TextList{"jim - trader", "bobby - pilot"})) << "only the first bob goes";

    // A file that cannot be run is reported, and the script that ran it goes on.
    ::testing::internal::CaptureStdout();
    expectLua({"runFile('data/damaged.ovl', 'a') return 'went on'", true, "'went on'"});
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.rfind("Error: cannot decode data/damaged.ovl", 0), 0u) << printed;

    // The function may give one, two or three of the name's first letters, so any of the three
    // wordings is accepted.
    const std::string letters = runLua("return getFirstLetterOfSystem('" + home_->name + "')").text;
    const std::string name = home_->name;
    EXPECT_TRUE(letters == "'was the letter " + name.substr(0, 1) + "'" ||
                letters == "'were the letters " + name.substr(0, 2) + "'" ||
                letters == "'were the letters " + name.substr(0, 3) + "'")
        << letters;

    // Empty missions are enough here, since the limit goes by the number of active missions and
    // not by what they are.
    for (int i = 0; i < kMaxActiveMissions; ++i) playerMissions.add(std::make_shared<LUAMission>());
    EXPECT_EQ(runLua("return canGivePlayerMission('data/missions/courier1.ovl')").text,
              "'You already have too many missions.'");
    playerMissions.clear();
    EXPECT_EQ(runLua("return canGivePlayerMission('data/missions/courier1.ovl')").text, "''");
}

TEST_F(MissionTest, AConversationWithSomeoneNotAtTheStationEndsTheGame) {
    std::ofstream("data/talk.txt") << "@S\r\nother:hello\r\n";
    const auto figure = station_person::New();
    // The script asks for 'ANN', so this also shows that people are found in any case.
    figure->name = "ann";
    expectLua({"startConversation('ANN', 'data/talk.txt')", true, "nil"});
    ASSERT_EQ(topicQueue.size(), 1u);
    EXPECT_EQ(topicQueue.first()->drone, figure);
    EXPECT_EQ(conversationHold, 1);
    // The conversation and its hold on the player are global state; both have to be gone before
    // the second half of the test.
    endCurrentConversation();  // also lets the player's figure go again
    stationPeople.clear();

    // In this style the child process starts the test program afresh and runs this test again up
    // to the fatal statement, so everything above must work a second time.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // If the script came back instead of ending the game, the child would leave with code 0 and
    // the expected code 1 would not match.
    EXPECT_EXIT(
        {
            runLua("startConversation('Nobody', 'data/talk.txt')");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1), "Cannot find person Nobody");
}

// A script that names what the game lacks where it cannot go on without it (a ship kind to become, a file to run, a
// planet or ship to move, ships to measure, a station to put a container by or look around) ends the game with
// the function's message.
TEST_F(MissionTest, HostFunctionsThatMustFindWhatTheScriptNamesEndTheGameWithoutIt) {
    std::string planet;
    // The system's list holds bodies of several types, so the cast picks out the planets. The type
    // needs its namespace in front because the string of the same name hides it here.
    for (const auto& b : home_->planets)
        if (const auto p = std::dynamic_pointer_cast<game::planet>(b)) planet = p->name;
    ASSERT_FALSE(planet.empty());
    const std::string ship = player_->name;
    struct Case {
        std::string call;
        std::string message;
    };
    // Where a function takes two names, one of them is real, so the message shows which one was
    // missed. The range check names both ships in its message, whichever is lacking.
    const Case cases[] = {
        {"changeShipTo('flying brick')", "Could not find ship flying brick"},
        {"runFile('data/none.lua', 'a')", "Cannot find file data/none.lua"},
        {"positionShipAt_Planet('" + ship + "', 'no planet')", "Error in script. There is no planet 'no planet'"},
        {"positionShipAt_Planet('nobody', '" + planet + "')", "Error in script. There is no ship 'nobody'"},
        {"return shipWithinRangeOf('" + ship + "', 'nobody', 100)", "Cannot find ship called " + ship + " or nobody"},
        {"putCargoContainerOutsideStation('crate', 'Nowhere Station', 'Ada')", "Cannot find station Nowhere Station"},
        {"return ItemIsOutsideStation('crate', 'Nowhere Station')", "Cannot find station Nowhere Station"},
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Each row runs in a child process of its own, because the expected result is the end of
        // the process.
        EXPECT_EXIT(
            {
                runLua(c.call);
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(1), c.message);
    }
}

// Amounts a script hands in are clamped where they enter: money and cargo stay within what they hold, a timer
// text of any size gives a countdown from 0 to the longest one (the sanitized build halts on any overflow).
TEST_F(MissionTest, AmountsFromScriptsAreClampedWhereTheyEnter) {
    // With 200 already in hand, adding the largest 32-bit number would overflow if the sum were
    // not clamped.
    player_->money = 200;
    player_->cargo[0] = 5;
    // In the third row the money falls to 0, and taking -2147483648 then means giving 2147483648,
    // one more than fits, so it ends at 2147483647. For the 'huge' timer, 35791 minutes are
    // 2,147,460,000 ms and 395 seconds add 395,000, which passes the limit of 2,147,483,647. The
    // 'past' timer would be negative, becomes 0 and is finished at once.
    const LuaCase cases[] = {
        {"givePlayerMoney(2147483647) return getMoney()", true, number(INT32_MAX)},
        {"givePlayerMoney(2147483647) givePlayerMoney(1e300) return getMoney()", true, number(INT32_MAX)},
        {"takePlayerMoney(2147483647) takePlayerMoney(-2147483648) return getMoney()", true, number(INT32_MAX)},
        {"takePlayerMoney(2147483647) takePlayerMoney(2147483647) return getMoney()", true, number(0)},
        {"giveCargo('no such good', '2147483647') giveCargo('no such good', '2147483647') return 1", true, number(1)},
        {"createTimer('long', 'd', '99999999999:99') return timerFinished('long')", true, number(0)},
        {"createTimer('huge', 'd', '35791:395') return timerFinished('huge')", true, number(0)},
        {"createTimer('past', 'd', '-2147483648:-2147483648') return timerFinished('past')", true, number(1)},
    };
    for (const LuaCase& c : cases) expectLua(c);
    // An unknown good is booked as the first one, so the 5 tonnes there have grown to the limit.
    EXPECT_EQ(player_->cargo[0], INT32_MAX);
    expectLua({"giveCargo('no such good', '-2147483648') giveCargo('no such good', '-2147483648') return 1", true,
               number(1)});
    // 2147483647 - 2147483648 gives -1, which is held at 0, and the second withdrawal changes
    // nothing more.
    EXPECT_EQ(player_->cargo[0], 0);
    // Not being finished could also mean a shorter time, so the countdown itself is read back.
    for (const char* name : {"long", "huge"}) EXPECT_EQ(gameTimer::getTimerFromName(name)->countdown, INT32_MAX);
    gameTimer::removeAllTimers();
}

// What a script makes the game hold through host functions is bounded where its own memory limit does not reach:
// each list it adds to stops at its cap, a text argument at kMaxScriptText bytes; each refusal is a script error,
// and the error log gets its line once however often a script repeats it.
TEST_F(MissionTest, ScriptsCannotGrowTheGameWithoutBound) {
    // The people added below need a conversation file that can be found; otherwise they would be
    // refused for the path and never reach the limit.
    std::ofstream("data/talk.txt") << "S";
    const std::string here = home_->name, station = compileStationsHere(*home_, 1).front()->name;
    const struct {
        // Most of the statements build a new name from i, because a repeated name need not make a
        // new entry: story people, for one, are kept once per name.
        std::string add;  // a statement adding entry i
        std::function<size_t()> held;
        size_t limit;
        std::string error;
        std::function<void()> clear;
    } cases[] = {
        {"info('line ' .. i)", [] { return informationList.size(); }, kMaxScriptMade,
         "info: the information lines may hold no more than 1000 entries made by scripts",
         [] { informationList.clear(); }},
        {"createTimer('timer ' .. i, 'd', '10:00')", [] { return gameTimer::timers.size(); }, kMaxScriptMade,
         "createTimer: the timers may hold", [] { gameTimer::removeAllTimers(); }},
        {"giveYouPoss('thing ' .. i)", [] { return you->poss.size(); }, kMaxScriptMade,
         "giveYouPoss: the possessions may hold", [] { you->poss.clear(); }},
        {"addContact('contact ' .. i, 'trader')", [] { return you->contacts.size(); }, kMaxScriptMade,
         "addContact: the contacts may hold", [] { you->contacts.clear(); }},
        {"addPersonToStation('person ' .. i, '" + station + "', 'data/talk.txt')", [] { return missionAddPeople.size(); },
         kMaxScriptMade, "addPersonToStation: the story people may hold", [] { missionAddPeople.clear(); }},
        {"createCleanerTrigger('dreadnought', 3, '" + here + "', 1)", [] { return triggerList.size(); },
         kMaxScriptMade, "createCleanerTrigger: the mission triggers may hold", [] { triggerList.clear(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.add);
        // Entries left from before would count towards the limit.
        c.clear();
        // The refusals a script catches and repeats stay one line in the log.
        const std::string tries = std::to_string(c.limit + 20);
        expectLua({"for i = 1, " + tries + " do pcall(function() " + c.add + " end) end local i = 0 " + c.add, false,
                   c.error});
        // Exactly the limit: the refused attempts added nothing, and none was refused too early.
        EXPECT_EQ(c.held(), c.limit);
        c.clear();
    }
    expectLua({"giveYouPoss(string.rep('x', 4096)) return 1", true, number(1)});
    // One byte more than the text accepted just above.
    expectLua({"giveYouPoss(string.rep('x', 4097))", false, "giveYouPoss: argument 1 is longer than 4096 bytes"});
    // The accepted text is kept whole, and the refused one left no shortened copy behind.
    EXPECT_EQ(you->poss, (platform::TextList{std::string(4096, 'x')}));
    you->poss.clear();

    const std::string log = get(kErrorLogPath);
    for (const auto& c : cases) {
        // Each limit was hit 21 times (20 caught, 1 not). The line must be there once, and the
        // search that starts one character after it must find nothing.
        const size_t first = log.find("Lua script refused: " + c.error);
        EXPECT_NE(first, std::string::npos) << c.error << "\n" << log;
        EXPECT_EQ(log.find("Lua script refused: " + c.error, first + 1), std::string::npos) << c.error;
    }
}

// Every path a script gives is resolved inside the data folder: whatever the spelling, nothing outside it is
// read, run, listed or stored, not through "..", an absolute path or a link.
TEST_F(MissionTest, ScriptPathsStayInsideTheDataFolder) {
    // Written as a complete news story, so that it would show up as a headline if it were read.
    std::ofstream("secret.txt") << "Secret subject\r\nnobody\r\nthe secret\r\n";
    std::ofstream("secret.lua") << "function main(a) setStoryVar(9, 99) end";
    fs::create_directories("data/text/news");
    std::ofstream("data/text/news/inside.txt") << "Inside subject\r\ntaoist\r\nText\r\n";
    fs::create_symlink(fs::absolute("secret.txt"), "data/text/link.txt");
    fs::create_symlink(fs::absolute("secret.lua"), "data/link.lua");
    // The link leads to the working folder, which makes data/up/secret.txt another name for the
    // file outside.
    fs::create_directory_symlink(fs::current_path(), "data/up");
    const std::string outside = fs::absolute("secret.txt").string();
    // Empty when there is no news, so it can be compared without a check first.
    const auto headline = [] { return currentNews.empty() ? "" : currentNews.front()->subject; };
    const std::string refusedPaths[] = {outside, "data/../secret.txt", "../secret.txt", "data/text/link.txt",
                                        "data/up/secret.txt", "data\\..\\secret.txt", "/etc/passwd", "secret.txt"};
    // The figure exists, so the conversation calls below can fail only on the path and not on the
    // person.
    const auto figure = station_person::New();
    figure->name = "ann";
    // Eight paths go through five functions, which makes forty refusals. Each has to be an
    // ordinary script error that leaves the game running.
    for (const std::string& path : refusedPaths) {
        for (const std::string& call : {"releaseNewsStory('" + path + "')", "startCutScene('" + path + "', 'x')",
                                        "startConversation('Ann', '" + path + "')",
                                        "setPersonScriptFile('Ann', '" + path + "')",
                                        "addPersonToStation('Ann', 'nowhere', '" + path + "')"})
            expectLua({call, false, "Cannot find"});
    }
    stationPeople.clear();
    EXPECT_TRUE(topicQueue.empty()) << "no conversation starts on a refused file";
    // A file to run that is not found there ends the game (the file is not run, or the game would go on).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Running a file differs from the calls above: one that is not found ends the process, so a
    // child is needed for each.
    for (const char* path : {"data/link.lua", "data/up/secret.lua"}) {
        EXPECT_EXIT(
            {
                runLua(std::string("runFile('") + path + "', 'a')");
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(1), std::string("Cannot find file ") + path);
    }
    // A refused folder looks like one without files: the script gets an empty name and no error.
    for (const char* folder : {"data/up", "/etc", "data/..", "data/text/../../", ""})
        expectLua({std::string("return getRandomFileFrom('") + folder + "')", true, "''"});
    EXPECT_NE(headline(), "Secret subject");

    // Inside, any case and either separator finds the file as it is on disk.
    expectLua({"releaseNewsStory([[DATA\\Text\\News\\INSIDE.txt]])", true, "nil"});
    EXPECT_EQ(headline(), "Inside subject");
    // The answer is the path as it is on disk, not as the script spelled it.
    expectLua({"return getRandomFileFrom('Data/Text/News')", true, "'data/text/news/inside.txt'"});
}

TEST_F(MissionTest, AnOfferAsksItsScriptForItsTermsInOrder) {
    writeMission("ordered", R"(
        asked = ""
        function prototype() return 1 end
        function returnSmallDesc() asked = asked .. "small " return "s" end
        function returnBigDesc() asked = asked .. "big " return "b" end
        function getPrize() asked = asked .. "prize " return 5 end
        function getContact() asked = asked .. "contact " return "c" end
        function returnImageFile() asked = asked .. "picture " return "" end
        function getDestination() return asked .. "destination" end)");
    // Each getter except the last adds its word to a text kept in the script, and getDestination
    // returns that text. The offer's destination therefore lists the questions in the order they
    // came, and a question asked twice would appear twice.
    const auto offer = LUAMission::createMission("ordered");
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->destination, "small big prize contact picture destination");
}

// The card's picture and the passengers' portraits a mission script names are files inside the data folder, as
// every path a script gives: one outside it (through "..", an absolute path) shows the broken-image picture,
// loads no portrait and is logged once.
TEST_F(MissionTest, PicturesAMissionScriptNamesStayInsideTheDataFolder) {
    // A real picture, so the first two spellings below are refused for where they lead and not
    // because there is nothing to load.
    ASSERT_TRUE(platform::savePixmapPNG(platform::Pixmap(4, 4), "outside.png"));
    fs::create_directories("data/people");
    ASSERT_TRUE(platform::savePixmapPNG(platform::Pixmap(4, 4), "data/people/inside.png"));
    const std::string outside[] = {"data/../outside.png", fs::absolute("outside.png").string(), "../x.png"};
    for (const std::string& path : outside) {
        SCOPED_TRACE(path);
        // The people's text gives a number, then pairs of a name and a picture. The first portrait
        // lies outside the folder and the second inside it, so the list must go on after a
        // refusal.
        writeMission("pictured", "function prototype() return 1 end function getPrize() return 5 end "
                                 "function returnImageFile() return [[" + path + "]] end "
                                 "function getPeople() return [[2-Ada=" + path + ",Bram=data/people/inside.png]] end");
        // Clears away the earlier log, so what is read below belongs to this path alone.
        fs::remove_all("debugfiles");
        const auto offer = LUAMission::createMission("pictured");
        ASSERT_TRUE(offer);
        EXPECT_EQ(offer->imageFile, kBrokenImageFile);
        offer->getPeopleFromPassengerMission();
        ASSERT_EQ(offer->passengerImageList.size(), 1u) << "only the portrait inside the data folder";
        EXPECT_TRUE(offer->passengerImageList[0]);
        const std::string log = get(kErrorLogPath);
        const std::string line = "passenger picture " + path + " is not a file inside the data folder";
        // Asserted, because the next line searches on from the position found here.
        ASSERT_NE(log.find(line), std::string::npos) << log;
        EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << "logged once";
    }
    // Inside it, in any case, the picture is found as it is on disk.
    writeMission("pictured", "function prototype() return 1 end function getPrize() return 5 end "
                             "function returnImageFile() return 'Data/People/INSIDE.png' end");
    const auto offer = LUAMission::createMission("pictured");
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->imageFile, "data/people/inside.png");
}

TEST_F(MissionTest, ScriptsPlaceStoryPeopleAndReadTheMissionAnswer) {
    const auto stations = compileStationsHere(*home_, 1);
    // The test moves a person between two stations, so it needs at least two in the home system.
    const auto here = stations[0], there = stations[1];
    // Not a real image: the check at the end asks only whether the file exists.
    std::ofstream("data/face.png") << "a picture";
    missionAddPeople.clear();
    // The second addPersonToStation uses the same name in capitals and must change nothing; the
    // station and the script of the first call are checked below. Reading the mission answer also
    // resets it, so two reads in a row give 'yes' and then 'none'.
    const LuaCase cases[] = {
        {"addPersonToStation('Ada Quill', '" + here->name + "', 'data/ada.txt') "
         "addPersonToStation('ADA QUILL', '" + there->name + "', 'data/other.txt') return 'added'",
         true, "'added'"},
        {"return isSpecialPerson('ada quill')", true, number(1)},
        {"addPersonToStation()", false, "addPersonToStation expects 3 arguments"},
        {"return getMissionAnswer()", true, "'none'"},
        {"setMissionAnswer(1) return getMissionAnswer() .. ',' .. getMissionAnswer()", true, "'yes,none'"},
        {"setMissionAnswer(0) return getMissionAnswer()", true, "'no'"},
    };
    for (const LuaCase& c : cases) expectLua(c);
    ASSERT_EQ(missionAddPeople.size(), 1u) << "one record per name, any case";
    // A reference into the list, so the changes made by later scripts show through it. It must not
    // be used once the entry has been removed or the list has grown.
    const addPersonProtocol1& ada = missionAddPeople.front();
    EXPECT_EQ(ada.statName, here->name);
    EXPECT_EQ(ada.station, here);
    EXPECT_EQ(ada.script, "data/ada.txt");
    EXPECT_TRUE(ada.preImage.empty());

    // The station's crowd gets the person first; moved elsewhere, the person goes there.
    here->populateStation();
    ASSERT_FALSE(here->population.empty());
    // The crowd shows the spelling the person was first added with.
    EXPECT_EQ(here->population.front(), "Ada Quill");
    expectLua({"setPersonLocation('ada quill', ' [" + there->name + "] ') return isSpecialPerson('Ada Quill')", true,
               number(0)});
    // The blanks and the brackets around the station's name were stripped before it was looked up,
    // and the name is then kept in lower case.
    EXPECT_EQ(ada.station, there);
    EXPECT_EQ(ada.statName, platform::lower(there->name));
    there->populateStation();
    EXPECT_EQ(there->population.front(), "Ada Quill");

    // A new script reaches the figure at once while the player is docked.
    const auto figure = station_person::New();
    figure->name = "ada quill";
    expectLua({"setPersonScriptFile('Ada Quill', 'Data/Ada2.txt') return 1", true, number(1)});
    // The path is stored in lower case, both in the record and on the figure already standing in
    // the station.
    EXPECT_EQ(ada.script, "data/ada2.txt");
    EXPECT_EQ(figure->convoFile, "data/ada2.txt");
    stationPeople.clear();

    // The person has moved by now, so naming the old station must remove nobody.
    expectLua({"removePersonFromStation('ada quill', '" + here->name + "') return 1", true, number(1)});
    EXPECT_EQ(missionAddPeople.size(), 1u) << "not at that station";
    expectLua({"removePersonFromStation('ADA QUILL', '" + there->name + "') return 1", true, number(1)});
    EXPECT_TRUE(missionAddPeople.empty());

    // A picture is kept only when its file exists.
    overlord->addPersonProtocol("Bo", here, "", "data/face.png");
    overlord->addPersonProtocol("Cy", here, "", "data/none.png");
    EXPECT_EQ(missionAddPeople[0].preImage, "data/face.png");
    EXPECT_TRUE(missionAddPeople[1].preImage.empty());
    missionAddPeople.clear();

    // A conversation's command sets the answer; a new conversation clears it.
    overlord->setMissionAnswer(1);
    // Creating any conversation resets the answer, so a reply given in an earlier one cannot be
    // taken for a reply in this one.
    topic::Create("", nullptr, nullptr, "none", 0, -1, 0);
    EXPECT_EQ(overlord->missionAnswer, "none");
    topicQueue.clear();
}

TEST_F(MissionTest, ScriptsPlaceAndFindCargoContainersUncoverTheMapAndAskPhotographsAndScenes) {
    const auto at = compileStationsHere(*home_, 1).front();
    // Container names match with their case while photographs match without it, hence 1 and 0 for
    // the two crate spellings but 1 for 'Red Moon'. Of the three nebula cells, 20 and -1 lie
    // outside the grid, and 19.7, 3.2 is cut down to column 19, row 3.
    const LuaCase cases[] = {
        {"putCargoContainerOutsideStation('Medical Crate', '" + at->name + "', 'Ada') "
         "return ItemIsOutsideStation('Medical Crate', '" + at->name + "')",
         true, number(1)},
        {"return ItemIsOutsideStation('medical crate', '" + at->name + "')", true, number(0)},
        {"return photoContains('Red Moon')", true, number(1)},
        {"return photoContains('ships')", true, number(0)},
        {"startCutScene('data/../none.txt', 'x')", false, "Cannot find scene file data/../none.txt."},
        {"startCutScene('data/scene.txt')", false, "startCutScene expects 2 arguments"},
        {"makeNebulaVisible(20, 3) makeNebulaVisible(-1, 3) makeNebulaVisible(19.7, 3.2) return 1", true, number(1)},
    };
    // The grid and the photograph have to exist before the scripts of the table run in the loop
    // below.
    nebulaGrid = std::make_shared<nebulaGrid1>();
    auto photo = std::make_shared<photograph>();
    photo->objectsIn = {"red moon"};
    photos.add(photo);
    for (const LuaCase& c : cases) expectLua(c);
    photos.clear();
    int32_t uncovered = 0;
    // The grid holds 1 for an uncovered cell, so the sum counts them and would also reveal a write
    // to a wrong place.
    for (const auto& column : nebulaGrid->grid) uncovered += std::accumulate(column.begin(), column.end(), 0);
    EXPECT_EQ(uncovered, 1) << "only the cell inside the grid";
    EXPECT_EQ(nebulaGrid->grid[19][3], 1);
    nebulaGrid.reset();

    std::shared_ptr<cargoContainer> crate;
    for (const auto& p : particleList)
        if (auto c = std::dynamic_pointer_cast<cargoContainer>(p)) crate = c;
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->owner, "Ada");
    EXPECT_NEAR(getDistance(crate->x, crate->y, at->x, at->y), 300, 1);
    // At 300 units the crate counts as outside the station; at 1300 it no longer does.
    crate->x = at->x + 1300;  // towed away
    expectLua({"return ItemIsOutsideStation('Medical Crate', '" + at->name + "')", true, number(0)});
    // A second crate of that name outside counts, though the first one listed is far away.
    expectLua({"putCargoContainerOutsideStation('Medical Crate', '" + at->name + "', 'Ada') "
               "return ItemIsOutsideStation('Medical Crate', '" + at->name + "')",
               true, number(1)});
    // Two crates carry the name by now, the towed one and the new one, and none may be left after
    // the two calls.
    expectLua({"removeCargoContainer('Medical Crate') removeCargoContainer('Medical Crate') return 1", true, number(1)});
    EXPECT_FALSE(particleList.contains(crate));
    for (const auto& p : particleList) EXPECT_FALSE(std::dynamic_pointer_cast<cargoContainer>(p));

    // A scene that exists plays to its end (Escape here) within the call, and then the script goes on; nothing is
    // left for the program to do afterwards.
    std::ofstream("data/scene.txt") << "text\r\n{\r\nThe end\r\n}\r\n";
    auto input = std::make_shared<platform::ScriptedInputSource>();
    // A single frame with Escape is all the input there is, and it ends the scene.
    input->addFrame(testing::keyHitsFrame({platform::key::kEscape}));
    platform::setInputSource(input);
    answerSceneRequests();  // as the program does at start-up
    expectLua({"startCutScene('data/scene.txt', 'seen it') return 1", true, number(1)});
    EXPECT_EQ(player_->record.plotPoint, "SEEN IT");
    // The scene was played inside the script's call, so no request may be left waiting.
    EXPECT_TRUE(gameRequests.empty());
    EXPECT_EQ(cutSceneRunning, 0);
    // A scene file that is missing (in a folder that is missing too, or not) plays an empty scene to its end (a
    // black card, then the pause after no lines), and the script goes on.
    for (const char* file : {"data/scenes/none.txt", "data/none.txt"}) {
        SCOPED_TRACE(file);
        // Forgets what was drawn before, so the texts checked below come from this scene.
        platform::recordingBackend()->clearCalls();
        expectLua({"startCutScene('" + std::string(file) + "', 'unseen') return 2", true, number(2)});
        const auto texts = testing::recordedTexts();
        // This holds when nothing was written at all as well as when only empty texts were.
        EXPECT_TRUE(std::all_of(texts.begin(), texts.end(), [](const auto& text) { return text.empty(); }));
        EXPECT_EQ(player_->record.plotPoint, "UNSEEN");
        EXPECT_EQ(cutSceneRunning, 0);
        // Otherwise the second round would find "UNSEEN" already there and pass without its own
        // scene having set it.
        player_->record.plotPoint.clear();
    }
    platform::setInputSource(nullptr);
}

TEST_F(MissionTest, AWantedDeadOrAliveRecordPutsThePlayerOnTheWantedListOnce) {
    wantedList.wanted = {"ORA VENN, 5000, 3, AB-1, Chej"};
    // This number comes back as the third field of the player's entry on the wanted list.
    you->kills = 4;
    expectLua({"addCriminalRecord('Wanted dead/alive') addCriminalRecord('wanted DEAD/ALIVE') "
               "addCriminalRecord('smuggling') return 1",
               true, number(1)});
    // The second spelling of the same record is recognised as a repeat, and what is kept is in
    // capitals.
    EXPECT_EQ(you->crim_record, (platform::TextList{"WANTED DEAD/ALIVE", "SMUGGLING"}));
    // The earlier entry stays in front and the player is added once, although the record was given
    // twice. Smuggling goes on the criminal record but not on this list.
    EXPECT_EQ(wantedList.wanted, (platform::TextList{"ORA VENN, 5000, 3, AB-1, Chej",
                                                     "JOHN TAMBER, $250000000, 4, " + player_->name + ", " +
                                                         home_->name}));
    EXPECT_EQ(wantedList.isOnTheWantedList("john tamber"), 1);
    wantedList.wanted.clear();
}

TEST_F(MissionTest, CleanerTriggersSpawnOneAttackerNearTheirPointOnce) {
    flyIn(home_);
    // Away from the origin, so that a point taken from the surroundings of the player differs from
    // 0, 0, which the test uses below to tell the kinds of trigger apart.
    player_->x = 5000, player_->y = -3000;
    const auto lastPlanet = home_->planets.last();
    struct Trigger {
        const char* script;
        bool capital;
        double minDistance, maxDistance;  // from the centre: the nearest station (or the player), or the last planet
    };
    // The first two ranges are 1000 to 4000 and 900 to 2000, widened by one unit for rounding. In
    // the third the offset may reach 2000 along both axes, so the farthest corner is 2000 *
    // 1.4143, about 2829 units away.
    const Trigger cases[] = {
        {"createCleanerTriggerNearWalkerBase('scout', 2)", false, 999, 4001},
        {"createCleanerTriggerNearWalkerBase('capital', 3)", true, 899, 2001},
        {"createCleanerTrigger('scout', 2, getYourSystem(), 1)", false, 0, 2000 * 1.4143},
    };
    for (const Trigger& c : cases) {
        SCOPED_TRACE(c.script);
        expectLua({std::string(c.script) + " return 1", true, number(1)});
        ASSERT_EQ(triggerList.size(), 1u);
        const auto trigger = std::dynamic_pointer_cast<cleanerTrigger>(triggerList.first());
        ASSERT_TRUE(trigger);
        // A trigger with a point of its own belongs near the player's surroundings; one left at 0,
        // 0 spawns its ship by the last planet.
        const bool nearThePlayer = trigger->sx != 0 || trigger->sy != 0;
        const size_t before = currentShips.size();
        updateMissionTriggers();
        // As with the bounty's pirate, the attacker waits in the loading queue until it is
        // emptied.
        shipToLoadFromPipe::loadAllShipsInPipe();
        ASSERT_EQ(currentShips.size(), before + 1);
        const auto cleaner = std::dynamic_pointer_cast<cleanerScout>(currentShips.last());
        ASSERT_TRUE(cleaner);
        // The capital ship is a kind of scout, so the cast above succeeds for both and only this
        // one tells them apart.
        EXPECT_EQ(std::dynamic_pointer_cast<cleanerCapital>(cleaner) != nullptr, c.capital);
        EXPECT_EQ(cleaner->bouncyShields, nearThePlayer ? 0 : 1);
        ASSERT_FALSE(cleaner->tasks.empty());
        EXPECT_EQ(cleaner->tasks.first()->description, "attack - " + player_->name);
        double cx = lastPlanet->x, cy = lastPlanet->y;
        if (nearThePlayer) {
            const auto nearest = player_->getNearestStation();
            // Without a station nearby, the distance is measured from the player instead.
            cx = nearest ? nearest->x : player_->x;
            cy = nearest ? nearest->y : player_->y;
        }
        const double d = getDistance(cleaner->x, cleaner->y, cx, cy);
        EXPECT_GE(d, c.minDistance);
        EXPECT_LE(d, c.maxDistance);
        updateMissionTriggers();
        EXPECT_TRUE(triggerList.empty()) << "a cleaner trigger fires once";
        // Takes the attacker out again, so the next round's last ship is its own.
        currentShips.remove(cleaner);
    }
}

}  // namespace
}  // namespace game
