// The story director: the midnight events (ageing, a dated or generic article, upgrades the player's experience
// has earned) running once per in-game day, the plot script and its restart, the story people and items, and
// the mission answer.
#include <gtest/gtest.h>

#include "game/base/session.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "game/ui_kit/timed_texts.h"
#include "game/base/encoded_data.h"
#include "game/base/galactic_time.h"
#include "game/base/input_sampling.h"
#include "game/base/session.h"
#include "game/ships/upgrades.h"
#include "game/stations/missions.h"
#include "game/stations/goods.h"
#include "game/universe/news.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/stations/story_director.h"
#include "game/universe/star_system.h"
#include "platform/random.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/scripted_input.h"
#include "tests/game/ship_fixture.h"
#include "tests/game/trace_capture.h"

namespace game {
namespace {

// Calls the global story director, overlord, directly and checks what it leaves in shared state:
// the news list, the information messages, storyVars and the lists of story people and items. The
// tests start from one system with the station Korva, a player whose nearest station is Korva, a
// `you` aged 30 and a news folder holding two known articles. A test about the midnight events
// sets the galactic clock first and then calls update(), because those events depend on the time
// of day. As the state is global, it is reset both before and after a test.
class StoryDirectorTest : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        // The order matters here: the station is created inside the system, and the player then
        // refers to both.
        home_ = system::New();
        home_->name = "Andinti";
        station_ = station::Create("data/images/stations/station_a.png", "Korva", 0, 0, home_);
        currentShips.add(station_);
        player_ = makePlayer();
        player_->sys = home_;
        player_->nearestStation = station_;
        you = std::make_shared<man>();
        you->age = 30;
        // With the folder emptied first, a headline shows which choice was made: the plot article
        // carries the date 12 MAR 2961 in its file name, and other dates have just the generic
        // one.
        std::filesystem::remove_all("data/text/news");  // the data set's articles
        put("data/text/news/generic/only.txt", "Generic story\r\ncolonial\r\n");
        put("data/text/news/plot/deep/12 MAR 2961_plot.txt", "Plot story\r\nshou de\r\n");
        reset();
    }
    void TearDown() override {
        reset();
        // The upgrades are cleared here and not in reset(), so a reset in the middle of a test
        // keeps the ones it has added.
        upgradeList.clear();
        you = nullptr;
        ShipTest::TearDown();
    }
    // Also called between the cases of the midnight test. Setting dayRollOver to 0 re-arms the
    // events, so the next case can fire although the clock has not left 23:59 in between, and the
    // emptied lists let that case count its own news and messages.
    void reset() {
        currentNews.clear();
        readNews.clear();
        missionAddPeople.clear();
        missionAddRoids.clear();
        overlord->plotMission.reset();
        overlord->dayRollOver = 0;
        storyVars.fill(0);
        clearInformation();
    }
    // The year is fixed at 2961 to agree with the file name of the plot article.
    static void setClock(int32_t day, int32_t month, int32_t hour, int32_t minute) {
        galacticTime->setDate(day, month, 2961);
        galacticTime->setTime(hour, minute, 0);
    }
    // Gives an empty string when there is no news, so a missing article shows up as a failed
    // comparison instead of a read from an empty list.
    static std::string headline() { return currentNews.empty() ? "" : currentNews.front()->subject; }
    // The list and the caller share the returned object, so a test sees what the director changes
    // in it.
    static std::shared_ptr<upgrade> addUpgrade(const std::string& name, int32_t cost) {
        auto made = std::make_shared<upgrade>();
        made->name = name;
        made->cost = cost;
        upgradeList.add(made);
        return made;
    }
    // Writes a plot script where the director looks for it, coded as the data build stores it.
    static void writePlot(const std::string& source) {
        put("data/missions/plot/overlord/overlord.lua", source);
        std::string error;
        // A failed ASSERT leaves only this helper, not the test that called it, and needs the
        // helper to return void.
        ASSERT_TRUE(encodeDataFile("data/missions/plot/overlord/overlord.lua",
                                   "data/missions/plot/overlord/overlord.ovl", error))
            << error;
    }

    std::shared_ptr<system> home_;
    std::shared_ptr<station> station_;
    std::shared_ptr<playerControlled> player_;
};

TEST_F(StoryDirectorTest, MidnightEventsRunOnceInTheMinuteAndAgeThePlayerOnDatesWith2Mar) {
    struct Case {
        int32_t day;
        int32_t ageAfter;
        const char* article;
    };
    // "12 MAR", "22 MAR" and "2 MAR" all contain the text "2 MAR", so the age goes from 30 to 31
    // on each of them; "13 MAR" does not contain it. The 12th alone has a dated article.
    const Case cases[] = {{12, 31, "Plot story"}, {22, 31, "Generic story"}, {2, 31, "Generic story"},
                          {13, 30, "Generic story"}};
    for (const Case& c : cases) {
        reset();
        you->age = 30;
        setClock(c.day, 3, 23, 59);
        // Five frames within one minute: events that ran on every frame would take the age to 35
        // and leave five messages.
        for (int frame = 0; frame < 5; ++frame) overlord->update();
        EXPECT_EQ(you->age, c.ageAfter) << c.day << " MAR";
        EXPECT_EQ(headline(), c.article) << c.day << " MAR";
        EXPECT_EQ(informationList.size(), 1u) << "one release in the minute, on " << c.day << " MAR";
    }

    // The next minute re-arms the events for the next midnight; a game loaded during 23:59 runs them again.
    setClock(13, 3, 0, 0);
    // The re-arming happens in update(), so a frame has to run outside 23:59 before the next
    // midnight can count.
    overlord->update();
    EXPECT_EQ(overlord->dayRollOver, 0);
    setClock(13, 3, 23, 59);
    overlord->update();
    // Nothing was reset after the last case of the loop, so its message is still there and the new
    // midnight brings the count to two.
    EXPECT_EQ(informationList.size(), 2u);
}

TEST_F(StoryDirectorTest, UpgradesTheExperienceEarnedAreReleasedToTheDockedStation) {
    player_->record.dockedTimes = 10;  // experience 10
    // The thresholds agree with the cost divided by 50 with the fraction dropped: 450 and 499 give
    // 9, 500 gives 10. Experience must be above the threshold, so 10 releases the first two and
    // not the third.
    const auto cheap = addUpgrade("Scanner", 450);         // threshold 9
    const auto dearer = addUpgrade("Bio Reader", 499);     // threshold 9
    const auto dear = addUpgrade("Cloak", 500);            // threshold 10: not exceeded
    const auto never = addUpgrade("Old Junk", 10);
    // A cost of 10 is far below what the experience covers, so this flag alone keeps the upgrade
    // back.
    never->everAvailable = 0;
    player_->docked = 1;
    overlord->releaseNewUpgradeBaby();
    EXPECT_EQ(cheap->avail, 1);
    EXPECT_EQ(cheap->newValue, 2);
    EXPECT_EQ(dearer->avail, 1);
    EXPECT_EQ(dear->avail, 0);
    EXPECT_EQ(never->avail, 0);
    ASSERT_EQ(station_->upgradesAvailableToBuy.size(), 2u);
    // Two upgrades released by one call share a single message in the plural; a lone upgrade is
    // named in capitals, as the Cloak is below.
    ASSERT_EQ(informationList.size(), 1u);
    EXPECT_EQ(informationList.last()->txt,
              "SOME NEW UPGRADE HAVE BECOME AVAILABLE. PLEASE VISIT A STATION TO SEE MORE INFORMATION ABOUT THEM.");

    // One more docking makes the experience 11, which is above the Cloak's 10. Being undocked does
    // not stop the release itself, it only leaves the station's list alone.
    player_->record.dockedTimes = 11;
    player_->docked = 0;
    overlord->releaseNewUpgradeBaby();
    EXPECT_EQ(dear->avail, 1);
    EXPECT_EQ(station_->upgradesAvailableToBuy.size(), 2u) << "undocked: no station's list grows";
    EXPECT_EQ(informationList.last()->txt,
              "A NEW UPGRADE HAS BECOME AVAILABLE. PLEASE VISIT A STATION TO SEE MORE INFORMATION ABOUT CLOAK.");
    overlord->releaseNewUpgradeBaby();
    EXPECT_EQ(informationList.size(), 2u) << "nothing new, nothing said";
}

TEST_F(StoryDirectorTest, ThePlotScriptRunsEveryFrameAndARestartResetsTheStory) {
    // The script counts its own runs in story variable 5, so the variable tells how many times
    // update() reached it.
    writePlot("function update() setStoryVar(5, getStoryVar(5) + 1) end");
    // The script file must be written before this call, which loads it.
    overlord->startPlotMission();
    for (int frame = 0; frame < 3; ++frame) overlord->update();
    EXPECT_EQ(storyVars[5], 3);

    // 100 is the last variable that a restart clears, and 150 lies beyond that range.
    storyVars[100] = 7;
    storyVars[150] = 9;
    overlord->missionAnswer = "yes";
    overlord->addPersonProtocol("Ada Keel", station_, "", "");
    player_->lastPersonYouSpokeTosName = "ada keel";
    overlord->restartPlotMissionScript();
    // Still 0 at this point because the restart does not run the script's update(); the next frame
    // does, and makes it 1.
    EXPECT_EQ(storyVars[5], 0);
    EXPECT_EQ(storyVars[100], 0);
    EXPECT_EQ(storyVars[150], 9) << "only 0 to 100 are the plot's";
    EXPECT_EQ(overlord->missionAnswer, "none");
    EXPECT_TRUE(missionAddPeople.empty());
    EXPECT_EQ(player_->lastPersonYouSpokeTosName, "");
    overlord->update();
    EXPECT_EQ(storyVars[5], 1) << "the restarted script runs";
}

TEST_F(StoryDirectorTest, AFailingOrMissingPlotScriptIsReportedAndTheGameGoesOn) {
    std::ostringstream out;
    // The reports go to std::cout, so its buffer is swapped for a local one. It has to be put back
    // before `out` is destroyed, or later output would go to a dead buffer.
    auto* const saved = std::cout.rdbuf(out.rdbuf());
    overlord->startPlotMission();  // no file
    writePlot("function update( broken");
    overlord->startPlotMission();
    std::cout.rdbuf(saved);
    // rfind with position 0 can match only at the start, so the output must open with a report.
    // The leading newline in the next check can belong only to a later one, which proves that both
    // failures were reported.
    EXPECT_EQ(out.str().rfind("Plot Mission Error: ", 0), 0u) << out.str();
    EXPECT_NE(out.str().find("\nPlot Mission Error: "), std::string::npos) << out.str();
    // Noon keeps the midnight events out of this frame.
    setClock(12, 3, 12, 0);
    overlord->update();
    EXPECT_EQ(galacticTime->getTime(0), "12:00");
}

TEST_F(StoryDirectorTest, StoryPeopleJoinOnceMoveChangeScriptsAndStandAtTheirStation) {
    put("data/people/ada.person", "x");
    overlord->addPersonProtocol("Ada Keel", station_, "", "data/people/ada.person");
    // Names are compared without regard to case, so this call adds nobody and Ada keeps Korva,
    // although no station is passed.
    overlord->addPersonProtocol("ADA KEEL", nullptr, "", "");
    overlord->addPersonProtocol("Bram Oste", station_, "", "data/people/none.person");
    ASSERT_EQ(missionAddPeople.size(), 2u);
    EXPECT_EQ(missionAddPeople[0].statName, "Korva");
    EXPECT_EQ(missionAddPeople[0].preImage, "data/people/ada.person");
    EXPECT_EQ(missionAddPeople[1].preImage, "") << "no such picture";

    station_->population = {"Ciro Dane"};
    station_->placeStoryPeople();
    // Story people go ahead of the residents, and the one who joined last stands first.
    EXPECT_EQ(station_->population, (std::vector<std::string>{"Bram Oste", "Ada Keel", "Ciro Dane"}));

    // Spaces and brackets are stripped and the rest is put in lower case before the name is
    // stored.
    overlord->setPersonProtocolLocation("bram oste", "  [Elsewhere] ");
    EXPECT_EQ(missionAddPeople[1].statName, "elsewhere");
    EXPECT_FALSE(missionAddPeople[1].station) << "no station has that name";
    overlord->setPersonProtocolScript_run("ada keel", "Data/Scripts/Ada.ovl");
    EXPECT_EQ(missionAddPeople[0].script, "data/scripts/ada.ovl");

    // Removal needs both the name and the station to match, each without regard to case.
    overlord->removeAddPersonProtocol("ADA KEEL", "elsewhere");
    EXPECT_EQ(missionAddPeople.size(), 2u) << "Ada is at Korva";
    overlord->removeAddPersonProtocol("ADA KEEL", "korva");
    ASSERT_EQ(missionAddPeople.size(), 1u);
    EXPECT_EQ(missionAddPeople[0].name, "Bram Oste");
}

TEST_F(StoryDirectorTest, TheMissionAnswerIsClearedOnlyWhenAskedTo) {
    overlord->setMissionAnswer(1);
    EXPECT_EQ(overlord->getMissionAnswer(0), "yes");
    // An argument of 1 clears the answer after reading it: this call still returns "yes", and the
    // next one finds "none".
    EXPECT_EQ(overlord->getMissionAnswer(1), "yes");
    EXPECT_EQ(overlord->getMissionAnswer(0), "none");
    overlord->setMissionAnswer(0);
    EXPECT_EQ(overlord->getMissionAnswer(1), "no");
}

TEST_F(StoryDirectorTest, StoryItemsBecomeAsteroidsOfABeltGeneratedNearThem) {
    asteroidPool.clear();
    for (int i = 0; i < 6; ++i) asteroidPool.add(TAsteroid::Create(0, 0));
    asteroidBelts.clear();
    asteroidPosition::Create(1000, 1000, 400, 5, 100);
    ASSERT_EQ(asteroidBelts.size(), 1u);
    const auto belt = asteroidBelts.first();
    belt->closestSystem = home_;
    // Belts of other systems, wide enough to reach the item, place nothing: an item by a shown belt takes one of
    // its rocks, not one for every belt of the galaxy.
    const auto elsewhere = system::New();
    for (int i = 0; i < 3; ++i) {
        asteroidPosition::Create(50000 + i, 0, 1200, 5, 100);
        asteroidBelts.last()->closestSystem = elsewhere;
    }
    // A fixed seed makes the random draws the same in every run.
    platform::seedRandom(4);
    // This item is about 224 units from the belt's centre at 1000, 1000, while the next one is
    // more than 11000 away. The third is there to be removed again by its exact position, which
    // leaves two.
    overlord->addRoidProtocol(1200, 1100, "Gold", 20);
    overlord->addRoidProtocol(9000, 9000, "Gold", 20);  // far from the belt
    overlord->addRoidProtocol(5, 5, "Iron", 1);
    overlord->removeAddRoidProtocol(5, 5);
    ASSERT_EQ(missionAddRoids.size(), 2u);

    belt->placeStoryItems(playerView());
    int placed = 0;
    for (std::size_t i = 1; i < asteroidPool.size(); ++i) {
        const TAsteroid& rock = *asteroidPool[i];
        if (rock.x != 1200 || rock.y != 1100) continue;
        ++placed;
        EXPECT_EQ(rock.visible, 1);
        EXPECT_EQ(rock.oreIndex, getGoodIndex("Gold"));
        EXPECT_GE(rock.mass, static_cast<int32_t>(25 * rock.size));
    }
    EXPECT_EQ(placed, 1);
    for (const auto& rock : asteroidPool) EXPECT_FALSE(rock->x == 9000) << "the far item stays hidden";
    // reset() does not cover these two global lists.
    asteroidBelts.clear();
    asteroidPool.clear();
}

TEST_F(StoryDirectorTest, TheDeveloperPanelShowsTheStoryStateAndItsButtonsWork) {
    platform::setFont(testing::monospacedFont());
    auto input = std::make_shared<platform::ScriptedInputSource>();
    platform::setInputSource(input);
    // The buttons are 18 units apart starting at 40, and the extra 8 puts the pointer inside the
    // row: index 6 gives 40 + 108 + 8 = 156.
    input->addFrame(testing::mouseAtFrame(600, 40 + 6 * 18 + 8));  // the seventh button: "Destroy cap"
    // A queued frame becomes the current mouse position only once it is sampled, so this must come
    // before the panel is drawn.
    platform::sampleInput();
    storyVars[100] = 7;
    overlord->addPersonProtocol("Ada Keel", station_, "", "");
    overlord->setPersonProtocolScript_run("Ada Keel", "data/scripts/ada.ovl");
    cleanerCapitalShipDestroyed = 0;
    mouseHit1 = 1;
    // Drops what was recorded earlier, so the text checks see this drawing alone.
    platform::recordingBackend()->clearCalls();
    overlord->drawPeopleAvailable();
    EXPECT_TRUE(testing::drewRecordedText("STORYVAR[100]= 7 - Main plot flag"));
    EXPECT_TRUE(testing::drewRecordedText("   Ada Keel at Korva - data/scripts/ada.ovl"));
    EXPECT_EQ(cleanerCapitalShipDestroyed, 1);
    EXPECT_EQ(mouseHit1, 0) << "the click is used";
    cleanerCapitalShipDestroyed = 0;

    // The eighth and ninth buttons switch the frame-rate graphs and the ship list on, and off again.
    const std::pair<int32_t*, int32_t> switches[] = {{&showDebugInfo, 7}, {&showShipList, 8}};
    for (const auto& [value, button] : switches) {
        // The same button is pressed twice, first to switch on and then off. Each press needs its
        // own mouseHit1, because the panel sets it back to 0 when it uses the click.
        for (const int32_t expected : {1, 0}) {
            input->addFrame(testing::mouseAtFrame(600, 40 + button * 18 + 8));
            platform::sampleInput();
            mouseHit1 = 1;
            overlord->drawPeopleAvailable();
            EXPECT_EQ(*value, expected) << "button " << button + 1;
        }
    }
    EXPECT_EQ(showDebugInfo + showShipList, 0);
    // The input source and the font are global and would otherwise carry over into later tests.
    platform::setInputSource(nullptr);
    platform::setFont(nullptr);
}

}  // namespace
}  // namespace game
