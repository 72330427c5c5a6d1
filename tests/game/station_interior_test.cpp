// The station interior as a docked player meets it, on a fake clock with scripted input and the built data
// set's pictures: the scene a visit builds, walking within the walk limit, the trade console, leaving through
// the blast door with the scene torn down and the ship undocked, the officer who stops a player with fines, the
// scene staying the same on a second visit with the same people, the bio reader's scan, the teller of a nearby
// space battle and a scene a mission starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/app/requests_acted_on.h"
#include "game/base/diagnostics.h"
#include "game/base/graphics_mode.h"
#include "game/base/session.h"
#include "game/base/settings.h"
#include "game/frontend/cut_scenes.h"
#include "game/ui_kit/timed_texts.h"
#include "game/ships/space_battles.h"
#include "game/stations/bar_life.h"
#include "game/stations/conversations.h"
#include "game/stations/interior_figures.h"
#include "game/stations/interior_population.h"
#include "game/stations/missions.h"
#include "game/stations/station_interior.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/frontend/station_computer.h"
#include "game/ships/speech_queue.h"
#include "game/ships/wanted_list.h"
#include "game/frontend/station_visit.h"
#include "game/universe/star_system.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "platform/random.h"
#include "platform/text.h"
#include "tests/game/audible_mixer.h"
#include "tests/game/interior_fixture.h"
#include "tests/game/scripted_input.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

using platform::key::kEnter;
using platform::key::kEscape;
using platform::key::kLeft;
using platform::key::kRight;

// Plays the frames queued by the test, one a poll; a poll with none queued (a modal screen the interior opened,
// such as the station computer) gets Escape, which closes it.
class QueuedFramesThenEscape final : public platform::InputSource {
public:
    void addFrame(platform::ScriptedFrame frame) {
        frames_.addFrame(std::move(frame));
        ++queued_;
    }
    void poll(platform::InputEvents& events) override {
        if (queued_ == 0) {
            events.keyDown(kEscape, false);
            events.keyUp(kEscape);
            return;
        }
        --queued_;
        frames_.poll(events);
    }
    std::string clipboardText() override { return ""; }

private:
    platform::ScriptedInputSource frames_;
    int queued_ = 0;
};

class StationInteriorTest : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        testing::copyInteriorData();
        platform::setInputSource(input_);
        home_ = system::New();
        home_->name = "Andinti";
        home_->technology = 0.6f;
        station_ = station::Create("data/images/stations/station_a.png", "Korva", 0, 0, home_);
        player_ = makePlayer();
        player_->sys = home_;
        player_->nearestStation = station_;
        you = std::make_shared<man>();
        you->name = "JOHN TAMBER";
        station_->population = {"ADA KEEL", "BRAM OSTE", "CIRO DANE", "DELLA FROM", "EZRA GUNN"};
        station_->dock(player_, 1);  // docked, the visit not yet begun
    }
    void TearDown() override {
        clearStationScene();
        hintTexties.clear();
        speechQueue.clear();
        spaceBattleList.clear();
        platform::setInputSource(nullptr);
        you = nullptr;
        ShipTest::TearDown();
    }

    // One frame of the visit with this input; true while the visit goes on.
    bool frame(StationVisit& visit, platform::ScriptedFrame input = {}) {
        input_->addFrame(std::move(input));
        return visit.step();
    }
    // Enter in front of the door, where the player arrives, ends the visit; the ship docks again for the next one,
    // with the same people aboard the station (undocking forgets them).
    void leaveAndDockAgain(StationVisit& visit) {
        EXPECT_FALSE(frame(visit, testing::keyHitsFrame({kEnter})));
        const auto people = station_->population;
        visit.leave();
        station_->population = people;
        station_->dock(player_, 1);
    }
    static platform::ScriptedFrame holding(int key) {
        platform::ScriptedFrame f;
        f.held = {key};
        return f;
    }
    // The names of the standing figures, by place (not the teller of a battle the docking may have started).
    static std::vector<std::string> standers() {
        std::vector<std::pair<int32_t, std::string>> found;
        for (const auto& p : stationPeople)
            if (p->position == "normal" && p->spaceBattleTeller == 0) found.emplace_back(p->x, p->name);
        std::sort(found.begin(), found.end());
        std::vector<std::string> names;
        for (const auto& [x, name] : found) names.push_back(platform::intToText(x) + " " + name);
        return names;
    }

    // The lines of the posted bio panel, top to bottom, left column first.
    static std::vector<std::string> bioPanel() {
        std::vector<std::string> lines;
        for (const auto& line : hintTexties) lines.push_back(line->txt);
        return lines;
    }

    std::shared_ptr<QueuedFramesThenEscape> input_ = std::make_shared<QueuedFramesThenEscape>();
    std::shared_ptr<system> home_;
    std::shared_ptr<station> station_;
    std::shared_ptr<playerControlled> player_;
};

TEST_F(StationInteriorTest, AVisitBuildsTheSceneWalksUsesTheTradeConsoleAndLeavesThroughTheDoor) {
    StationVisit visit(station_);
    ASSERT_TRUE(playerPerson);
    EXPECT_EQ(playerPerson->x, 160);
    EXPECT_EQ(playerPerson->name, "JOHN TAMBER");
    ASSERT_TRUE(visit.cast().tradeConsole);
    EXPECT_EQ(visit.cast().tradeConsole->x, 436);
    ASSERT_TRUE(visit.cast().jobConsole);
    EXPECT_EQ(visit.cast().jobConsole->x, 540);
    EXPECT_TRUE(monitorImage);
    EXPECT_GE(stationLayers.size(), 10u);
    EXPECT_EQ(standers().size(), station_->population.size()) << "each of the station's people stands at the bar";
    for (std::size_t i = 1; i < stationPeople.size(); ++i)
        EXPECT_GE(stationPeople[i - 1]->z, stationPeople[i]->z) << "deepest first";

    // The player arrives in front of the door: nobody is faced there.
    EXPECT_TRUE(frame(visit));
    EXPECT_FALSE(hoverPerson);

    // Right walks the player up to the trade console (met at x 218); the console is faced.
    while (playerPerson->x < 222) ASSERT_TRUE(frame(visit, holding(kRight)));
    EXPECT_LE(playerPerson->x, 223);
    EXPECT_EQ(playerPerson->direction, 1);
    EXPECT_TRUE(frame(visit));
    EXPECT_EQ(hoverPerson, visit.cast().tradeConsole);

    // Enter at the console opens the station computer on its news page; Escape closes it again.
    computerExit = 7;
    computerMode = "not opened";
    computerPage = "goods";
    EXPECT_TRUE(frame(visit, testing::keyHitsFrame({kEnter})));
    EXPECT_EQ(computerPage, "news");
    EXPECT_EQ(computerMode, "") << "the computer ran and closed";
    EXPECT_EQ(computerExit, 1);

    // Walking on stops at the walk limit.
    for (int i = 0; i < 700; ++i) ASSERT_TRUE(frame(visit, holding(kRight)));
    EXPECT_GE(playerPerson->x, visit.walkLimit() - 1);
    EXPECT_LE(playerPerson->x, visit.walkLimit() + 1);

    // Back to the door; Enter there ends the visit.
    while (playerPerson->x > 150) ASSERT_TRUE(frame(visit, holding(kLeft)));
    EXPECT_FALSE(frame(visit, testing::keyHitsFrame({kEnter})));
    EXPECT_EQ(autosaved, 0);
    visit.leave();
    EXPECT_EQ(player_->docked, 0) << "undocked";
    EXPECT_TRUE(stationPeople.empty());
    EXPECT_TRUE(stationLayers.empty());
    EXPECT_FALSE(playerPerson);
    EXPECT_FALSE(monitorImage);
    EXPECT_FALSE(shadowImage);
    EXPECT_FALSE(hoverPerson);
    EXPECT_EQ(stationChannels, (std::array<platform::ChannelId, 3>{}));
}

// A mission's script starts a scene while the player is in the interior: the scene plays within the interior's
// frame, the visit goes on, and the station's sounds that the scene paused play again.
TEST_F(StationInteriorTest, ASceneAMissionStartsPlaysWithinTheFrameAndTheVisitGoesOn) {
    testing::AudibleMixer audible;
    const int32_t soundEffects = settingsInts[kSettingSoundEffects];
    settingsInts[kSettingSoundEffects] = 1;
    put("data/scene.txt", "text\r\n{\r\nOn board\r\n}\r\n");
    put("data/missions/scene.lua", "played = false "
                                   "function update() if not played then played = true "
                                   "startCutScene('data/scene.txt', 'docked scene') end return 0 end");
    playerMissions.add(LUAMission::fromScript("data/missions/scene.lua"));
    answerSceneRequests();
    StationVisit visit(station_);
    stationChannels[0] = audible.mixer.play(audible.sound);  // the arrival sound, which no frame resumes
    clock_.advance(401);
    EXPECT_TRUE(frame(visit)) << "the scene ends on the Escape of the next poll; the visit goes on";
    EXPECT_EQ(player_->record.plotPoint, "DOCKED SCENE");
    EXPECT_EQ(cutSceneRunning, 0);
    EXPECT_EQ(player_->docked, 1);
    EXPECT_TRUE(audible.mixer.isPlaying(stationChannels[0]));
    EXPECT_TRUE(frame(visit));
    visit.leave();
    playerMissions.clear();
    settingsInts[kSettingSoundEffects] = soundEffects;
}

// Docking autosaves; when that fails (here a folder stands where the file goes) the player is told why, the
// error log has the reason, and what was there stays.
TEST_F(StationInteriorTest, AFailedAutosaveTellsThePlayerWhy) {
    const auto told = [] {
        return std::any_of(informationList.begin(), informationList.end(), [](const auto& line) {
            return platform::upper(line->txt).find(
                       "COULD NOT BE AUTOSAVED (CANNOT PUT THE NEW FILE IN PLACE (IS A DIRECTORY))") !=
                   std::string::npos;
        });
    };
    informationList.clear();
    {
        StationVisit visit(station_);
        visit.leave();
    }
    EXPECT_TRUE(std::filesystem::is_regular_file("save/autosave.2961"));
    EXPECT_FALSE(told());

    std::filesystem::remove("save/autosave.2961");
    std::filesystem::create_directories("save/autosave.2961/in the way");
    station_->dock(player_, 1);
    StationVisit visit(station_);
    EXPECT_TRUE(told());
    EXPECT_NE(get(kErrorLogPath).find("Could not write the save game save\\autosave.2961: cannot put the new file "
                                      "in place (Is a directory)"),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory("save/autosave.2961/in the way"));
    visit.leave();
    informationList.clear();
}

TEST_F(StationInteriorTest, EnterCountsInFrontOfTheDoorAndNotWhileAConversationHoldsThePlayer) {
    StationVisit visit(station_);
    while (playerPerson->x < 200) ASSERT_TRUE(frame(visit, holding(kRight)));
    EXPECT_TRUE(frame(visit, testing::keyHitsFrame({kEnter}))) << "x 200 is past the door";
    while (playerPerson->x > 184) ASSERT_TRUE(frame(visit, holding(kLeft)));

    conversationHold = 1;
    EXPECT_TRUE(frame(visit, testing::keyHitsFrame({kEnter})));  // the last step of the walk is drawn here
    const int32_t x = playerPerson->x;
    EXPECT_TRUE(frame(visit, holding(kLeft)));
    EXPECT_EQ(playerPerson->x, x) << "held in place";
    conversationHold = 0;
    EXPECT_TRUE(frame(visit)) << "the Enter of the held frames is not seen afterwards";
    EXPECT_FALSE(frame(visit, testing::keyHitsFrame({kEnter})));
    visit.leave();
}

// An officer on duty stops a player with unpaid fines walking up from the door at x 195, or one step beyond: there
// the player faces him within reach, and Enter starts his talk, the visit going on and his name showing. He is
// within reach from x 185 on; short of it the player stands in front of the blast door, which Enter leaves by.
TEST_F(StationInteriorTest, WhereTheOfficerStopsThePlayerEnterStartsHisTalkAndShortOfHisReachItLeaves) {
    you->crim_record = {"FAILURE TO PAY DOCKING FEE. FINE: $250"};
    std::unique_ptr<StationVisit> visit;
    for (int i = 0; i < 40 && !visit; ++i) {  // one visit in two has an officer on duty for these fines
        visit = std::make_unique<StationVisit>(station_);
        if (visit->cast().officer) continue;
        leaveAndDockAgain(*visit);
        visit.reset();
        clock_.advance(1000);
    }
    ASSERT_TRUE(visit) << "no officer on duty";
    const auto officer = visit->cast().officer;

    const struct {
        int32_t from;  // where the player stands, facing right
        bool walks;    // then walks right until stopped
        bool talks;    // Enter there starts his talk (else it leaves)
    } cases[] = {
        {160, true, true}, {170, true, true}, {178, true, true}, {183, true, true}, {184, true, true},
        {185, false, true}, {184, false, false},
    };
    std::set<int32_t> stops;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        playerPerson->x = c.from;
        for (int32_t was = -1; c.walks && was != playerPerson->x;) {
            was = playerPerson->x;
            for (int i = 0; i < 2; ++i) ASSERT_TRUE(frame(*visit, holding(kRight)));
        }
        if (c.walks) stops.insert(playerPerson->x);
        ASSERT_TRUE(frame(*visit));  // the frame after a talk ends still counts it as running
        platform::recordingBackend()->clearCalls();
        ASSERT_TRUE(frame(*visit));
        EXPECT_EQ(hoverPerson == officer, c.talks);
        EXPECT_EQ(testing::drewRecordedText(platform::upper(officer->name)), c.talks) << "his name label";
        EXPECT_EQ(frame(*visit, testing::keyHitsFrame({kEnter})), c.talks) << "the visit goes on";
        EXPECT_EQ(!topicQueue.empty() && topicQueue.first()->drone == officer, c.talks);
        endCurrentConversation();
    }
    EXPECT_EQ(stops, (std::set<int32_t>{195, 196})) << "the places he stops the player at";
    visit->leave();
}

// Escape does one thing a frame: with banter going on it stops the banter, and the options menu stays shut.
TEST_F(StationInteriorTest, EscapeStopsTheBanterWithoutOpeningTheOptionsMenu) {
    StationVisit visit(station_);
    std::shared_ptr<station_person> figure;
    for (const auto& p : stationPeople)
        if (p->position == "normal" && !figure) figure = p;
    ASSERT_TRUE(figure);
    ASSERT_TRUE(topic::Create("", nullptr, figure, "none", 0, -1, 0));
    EXPECT_TRUE(frame(visit));
    ASSERT_EQ(conversationActive, 1);
    // The options menu covers the screen in black as it opens (screenFadeAlpha 1).
    screenFadeAlpha = 0;
    EXPECT_TRUE(frame(visit, testing::keyHitsFrame({kEscape})));
    EXPECT_TRUE(topicQueue.empty()) << "the banter stopped";
    EXPECT_EQ(screenFadeAlpha, 0) << "the options menu opened too";
    // With nothing else to take it, Escape opens the options menu (closed by the Escape of the next poll).
    EXPECT_TRUE(frame(visit, testing::keyHitsFrame({kEscape})));
    EXPECT_EQ(screenFadeAlpha, 1);
    screenFadeAlpha = 0;
    visit.leave();
}

TEST_F(StationInteriorTest, AFigureThatWillNotTalkSaysSoOnEnter) {
    station_->name = "Frija";
    StationVisit visit(station_);
    ASSERT_TRUE(findStationPerson("iska dorr"));
    EXPECT_EQ(findStationPerson("iska dorr")->convoFile, "mute");
    while (playerPerson->x < 745) ASSERT_TRUE(frame(visit, holding(kRight)));
    EXPECT_TRUE(frame(visit));
    EXPECT_EQ(hoverPerson, findStationPerson("iska dorr"));
    clearInformation();
    EXPECT_TRUE(frame(visit, testing::keyHitsFrame({kEnter})));
    ASSERT_FALSE(informationList.empty());
    EXPECT_EQ(informationList.last()->txt, "WELL. THE CHEEK. THEY DON'T WANT TO TALK TO YOU.");
    visit.leave();
}

TEST_F(StationInteriorTest, ASecondVisitWithTheSamePeopleShowsTheSameLayersConsolesAndStanders) {
    struct Seen {
        std::vector<std::string> standers;
        std::vector<int32_t> layerDepths;
        int32_t sitters = 0;
        float tradeFrame = 0;
    };
    auto look = [this] {
        StationVisit visit(station_);
        Seen seen{standers(), {}, 0, visit.cast().tradeConsole->frame};
        for (const auto& layer : stationLayers) seen.layerDepths.push_back(layer->z);
        for (const auto& p : stationPeople) seen.sitters += p->position == "sitting" ? 1 : 0;
        leaveAndDockAgain(visit);
        return seen;
    };
    const Seen first = look();
    clock_.advance(123457);  // another clock: the rest of the crowd may differ
    const Seen second = look();
    EXPECT_EQ(first.standers, second.standers);
    EXPECT_EQ(first.layerDepths, second.layerDepths);
    EXPECT_EQ(first.sitters, second.sitters);
    EXPECT_EQ(first.tradeFrame, second.tradeFrame);
}

// The wanted board drifts once on arrival, drawing on from the station's own seed: two arrivals at one station
// from a board alike drift it alike, whatever the generator held before. The board is long enough that an
// arrival moves some of its entries (each with a chance of 1 in 450).
TEST_F(StationInteriorTest, TheWantedBoardDriftsOnArrivalFromTheStationsSeed) {
    platform::TextList board;
    for (int32_t i = 0; i < 2000; ++i)
        board.push_back("PIRATE " + platform::intToText(i) + ", " + platform::intToText(900000 - i) + ", 3, AB-" +
                        platform::intToText(i) + ", Andinti");
    const auto arrive = [&](int32_t seed) {
        wantedList.wanted = board;
        platform::seedRandom(seed);
        StationVisit visit(station_);
        const platform::TextList drifted = wantedList.wanted;
        leaveAndDockAgain(visit);
        return drifted;
    };
    const platform::TextList first = arrive(1);
    EXPECT_NE(first, board) << "the arrival drifted the board";
    EXPECT_EQ(arrive(987654), first);
}

TEST_F(StationInteriorTest, TwelvePeopleGiveTenStandersAndOneFigureThatIsNeverDrawn) {
    station_->population.clear();
    for (int i = 1; i <= 12; ++i) station_->population.push_back("PERSON " + platform::intToText(i));
    StationVisit visit(station_);
    EXPECT_EQ(standers().size(), 10u);
    EXPECT_TRUE(findStationPerson("person 11")) << "made without a place";
    EXPECT_EQ(findStationPerson("person 11")->z, 0);
    EXPECT_FALSE(findStationPerson("person 11")->images[1]);
    EXPECT_FALSE(findStationPerson("person 12"));
    EXPECT_FALSE(frame(visit, testing::keyHitsFrame({kEnter})));
    visit.leave();
}

// Room is made around a special figure: every figure within 38 pixels of it moves 30 pixels right, the player's
// figure too (its screen x is measured against the others' scene places).
TEST_F(StationInteriorTest, EveryoneWithin38PixelsOfASpecialFigureStepsAsideThePlayerToo) {
    const auto placed = [](int32_t x, const char* position) {
        auto figure = station_person::New();
        figure->x = x;
        figure->position = position;
        return figure;
    };
    playerPerson = placed(160, "");
    const auto dealer = placed(150, "well special");
    const auto near = placed(113, "normal");
    const auto far = placed(112, "normal");
    makeRoomAroundSpecialFigures();
    EXPECT_EQ(playerPerson->x, 190);
    EXPECT_EQ(near->x, 143);
    EXPECT_EQ(far->x, 112);
    EXPECT_EQ(dealer->x, 150);
}

TEST_F(StationInteriorTest, TheBioReaderPostsTheFacedPersonsBioOnceAndOnlyWithTheUpgrade) {
    StationVisit visit(station_);
    while (playerPerson->x < 350) ASSERT_TRUE(frame(visit, holding(kRight)));
    const auto ada = findStationPerson("ADA KEEL");
    ASSERT_TRUE(ada);
    ada->x = 2 * playerPerson->x + 20;  // faced, 20 pixels from the player
    ASSERT_TRUE(frame(visit));
    ASSERT_EQ(hoverPerson, ada);

    ASSERT_TRUE(frame(visit, testing::keyHitsFrame({platform::key::kSpace})));
    EXPECT_FALSE(bioPerson) << "no bio reader fitted";
    EXPECT_TRUE(hintTexties.empty());

    player_->upgrades.push_back("BIO READER");
    ASSERT_TRUE(frame(visit, testing::keyHitsFrame({platform::key::kSpace})));
    EXPECT_EQ(bioPerson, ada);
    const std::vector<std::string> panel = bioPanel();
    ASSERT_GE(panel.size(), 14u);
    EXPECT_EQ(panel[0], "Bio for ADA KEEL");
    EXPECT_EQ(panel[1].rfind("AGE: ", 0), 0u);
    EXPECT_EQ(std::count(panel.begin(), panel.end(), " CRIMINAL RECORD:"), 1);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(frame(visit));
    EXPECT_EQ(bioPanel(), panel) << "posted once";

    // Walking away (the player turns to the consoles) ends the scan and takes the panel away; coming back
    // does not bring it back.
    while (playerPerson->x > 330) ASSERT_TRUE(frame(visit, holding(kLeft)));
    ASSERT_TRUE(frame(visit));
    EXPECT_FALSE(bioPerson);
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(frame(visit));
    EXPECT_TRUE(hintTexties.empty());
    while (playerPerson->x < 350) ASSERT_TRUE(frame(visit, holding(kRight)));
    ASSERT_TRUE(frame(visit));
    EXPECT_EQ(hoverPerson, ada);
    EXPECT_TRUE(hintTexties.empty()) << "not again without a new scan";

    // A new scan posts the same bio.
    ASSERT_TRUE(frame(visit, testing::keyHitsFrame({platform::key::kSpace})));
    EXPECT_EQ(bioPanel(), panel);
    visit.leave();
}

TEST_F(StationInteriorTest, TheTellerOfANearbyBattleCallsForPilotsAndLeavesWhenItEnds) {
    spaceBattleList.clear();  // the docking may have started one elsewhere
    const auto battle = createSpaceBattle(home_);
    ASSERT_TRUE(battle);
    StationVisit visit(station_);
    const auto teller = visit.cast().battleTeller;
    ASSERT_TRUE(teller);
    EXPECT_EQ(teller->x, 200);
    EXPECT_EQ(teller->position, "normal");
    EXPECT_EQ(teller->spaceBattleTeller, 1);
    EXPECT_FALSE(teller->convoFile.empty()) << "a conversation about the battle";

    speechQueue.clear();
    conversationActive = 1;
    for (int i = 0; i < 3000; ++i) updateBattleTeller(visit.cast(), *station_);
    EXPECT_TRUE(speechQueue.empty()) << "never while a conversation runs";
    conversationActive = 0;
    for (int i = 0; i < 3000 && speechQueue.empty(); ++i) updateBattleTeller(visit.cast(), *station_);
    ASSERT_EQ(speechQueue.size(), 1u);
    EXPECT_EQ(speechQueue.first()->droneSpeaking, teller);
    EXPECT_NE(speechQueue.first()->txt.find("Andinti"), std::string::npos) << speechQueue.first()->txt;
    EXPECT_EQ(speechQueue.first()->toYourself, 1);

    spaceBattleList.clear();
    ASSERT_TRUE(frame(visit));
    EXPECT_EQ(teller->fadeOut, 1) << "the battle is over";
    speechQueue.clear();
    for (int i = 0; i < 3000; ++i) updateBattleTeller(visit.cast(), *station_);
    EXPECT_TRUE(speechQueue.empty()) << "a leaving teller calls no more";
    for (int i = 0; i < 110; ++i) ASSERT_TRUE(frame(visit));
    EXPECT_FALSE(stationPeople.contains(teller)) << "faded out and gone";
    visit.leave();
}

// A battle's life counts undocked frames only: an interior frame takes none of it, and a battle whose life has run
// out goes in the visit's frame, at the docking after (the frame loop never meets the player docked).
TEST_F(StationInteriorTest, AnInteriorFrameAgesNoBattleAndOneRunOutGoes) {
    spaceBattleList.clear();  // the docking may have started one elsewhere
    const auto lasting = createSpaceBattle(home_);
    const auto ending = createSpaceBattle(system::New());
    ASSERT_TRUE(lasting && ending);
    lasting->life = 100;
    ending->life = -1;
    StationVisit visit(station_);
    ASSERT_TRUE(frame(visit));
    ASSERT_TRUE(frame(visit));
    EXPECT_EQ(lasting->life, 100);
    EXPECT_TRUE(spaceBattleList.contains(lasting));
    EXPECT_FALSE(spaceBattleList.contains(ending));
    visit.leave();
}

// In a real window (the test run provides a virtual display): F12 saves the interior as the player sees it.
// With VOIDREND_INTERIOR_SHOT set, the picture is also copied to that path.
TEST_F(StationInteriorTest, F12SavesThePictureOfTheInteriorAsThePlayerSeesIt) {
    namespace fs = std::filesystem;
    platform::closeGraphics();
    platform::setGraphicsDriver(platform::GraphicsDriver::OpenGL);
    ASSERT_TRUE(platform::openGraphics(800, 600)) << platform::graphicsError();
    fs::copy(fs::path(std::getenv("GAME_DIR")) / "data/fonts", "data/fonts");
    loadGameFonts();

    StationVisit visit(station_);
    while (playerPerson->x < 300) ASSERT_TRUE(frame(visit, holding(kRight)));
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(frame(visit));
    ASSERT_TRUE(frame(visit, testing::keyHitsFrame({platform::key::kF12})));
    visit.leave();
    platform::setFont(nullptr);
    bigFont = smallFont = nullptr;

    const auto shot = platform::loadPixmap("screenshots/station000.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 800);
    std::set<platform::Pixel> colours;
    for (int y = 0; y < shot->height(); y += 4)
        for (int x = 0; x < shot->width(); x += 4) colours.insert(shot->readPixel(x, y));
    EXPECT_GT(colours.size(), 200u) << "a drawn scene, not a cleared screen";
    if (const char* out = std::getenv("VOIDREND_INTERIOR_SHOT"))
        fs::copy_file("screenshots/station000.png", out, fs::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace game
