// The title and options menus frame by frame in a started game world: NEW GAME, LOAD from a save written here,
// the options' switches, their saving, leaving by BACK or Escape, the new game from the options, and the
// scrolling credits.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "game/app/requests_acted_on.h"
#include "game/frontend/cockpit.h"
#include "game/frontend/credits.h"
#include "game/frontend/cut_scenes.h"
#include "game/frontend/menus.h"
#include "game/ships/system_stations.h"
#include "game/ui_kit/notifications.h"
#include "game/frontend/options_menu.h"
#include "game/frontend/pages.h"
#include "game/frontend/title_menu.h"
#include "game/base/dialogue_script.h"
#include "game/base/encoded_data.h"
#include "game/base/graphics_mode.h"
#include "game/base/requests.h"
#include "game/base/save_game_file.h"
#include "game/base/session.h"
#include "game/base/music.h"
#include "game/base/requests.h"
#include "game/app/new_game.h"
#include "game/app/save_games.h"
#include "game/frontend/save_load_screens.h"
#include "game/base/settings.h"
#include "game/ships/derelict.h"
#include "game/ships/player_ship.h"
#include "game/ships/station.h"
#include "game/frontend/station_visit.h"
#include "game/stations/interior_figures.h"
#include "game/stations/police_fines_dialogue.h"
#include "game/ui_kit/timed_texts.h"
#include "game/universe/star_system.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/game_data.h"
#include "tests/game/game_start_fixture.h"
#include "tests/game/interior_fixture.h"
#include "tests/game/scripted_input.h"
#include "tests/platform/temp_folder.h"

namespace game::testing {
namespace {

class MenuTest : public GameStartTest {
protected:
    void SetUp() override {
        GameStartTest::SetUp();
        useMonospacedFonts();
        startNewGame(1);
        ASSERT_TRUE(yourShip);
        input_ = std::make_shared<platform::ScriptedInputSource>();
        platform::setInputSource(input_);
        defaultSettings();
        ASSERT_TRUE(saveSettings(kSettingsFile));
        pendingLoadFile.clear();
        gameStartedFromMenu = 0;
    }
    void TearDown() override {
        platform::setInputSource(nullptr);
        pendingLoadFile.clear();
        gameStartedFromMenu = titleMenuOpen = cutSceneRunning = newGameRequested = 0;
        activeScreen = kNoPage;
        saveGameList.clear();
        invalidSaveList.clear();
        scrollerCreditList.clear();
        scrollVX = scrollVY = 0;
        dropFonts();
        GameStartTest::TearDown();
    }
    void click(int x, int y) { input_->addFrame(clickFrame(x, y)); }
    void key(int code) { input_->addFrame(keyHitsFrame({code})); }

    std::shared_ptr<platform::ScriptedInputSource> input_;
};

// On the 800 x 600 screen the title menu's row starts at (157, 330), the options menu's at (12, 330).
constexpr int kTitleRow = 335, kNewGameX = 170, kLoadGameX = 300, kOptionsX = 430;
constexpr int kOptionsRow = 335, kGraphics = 20, kSound = 150, kGameplay = 280, kOther = 410, kBack = 540;

TEST_F(MenuTest, NewGamePreparesTheCaptainWhateverGenerateDrew) {
    you->money = 9, you->age = 60, you->gender = 1, you->job = "pilot";
    input_->addFrame({});  // a frame without a click keeps the menu open
    click(kNewGameX, kTitleRow);
    titleMenu();
    EXPECT_EQ(titleMenuOpen, 0);
    EXPECT_EQ(gameStartedFromMenu, 0);
    EXPECT_TRUE(pendingLoadFile.empty());
    ASSERT_TRUE(you);
    EXPECT_EQ(you->name, "JOHN TAMBER");
    EXPECT_EQ(you->money, 250);
    EXPECT_EQ(you->age, 26);
    EXPECT_EQ(you->gender, 0);
    EXPECT_EQ(you->job, "captain");
}

TEST_F(MenuTest, LoadGameEndsTheMenuInTheFrameASaveIsChosenForTheFrameLoopToLoad) {
    yourShip->stationDockedName = platform::lower(compileStationsHere(*yourShip->sys.lock(), 1).front()->name);
    ASSERT_TRUE(writeSaveGame("save/before.2961"));
    yourShip = nullptr;  // as at start-up: no game yet, so choosing a save asks nothing
    click(kLoadGameX, kTitleRow);  // the load page opens and runs
    click(570, 405);               // the first row's LOAD
    TitleMenu menu;
    EXPECT_FALSE(menu.step()) << "the menu ends in the frame the save is chosen";
    EXPECT_FALSE(drewRecordedText("v" + versionText)) << "that frame stops before the version label";
    menu.finish();
    EXPECT_EQ(pendingLoadFile, "save/before.2961");
    EXPECT_EQ(gameStartedFromMenu, 1);
    EXPECT_EQ(titleMenuOpen, 0);
}

// The version labels at the bottom left stand at (4, height - 8) in the game's small font: the title's always, the
// options menu's while the mouse is within the bottom 10 pixels.
TEST_F(MenuTest, TheVersionLabelsStandInTheSmallFontOnTheBottomEdge) {
    useGameFonts();
    const auto labelAt = [](const std::string& label) {
        bool drawn = false;
        for (const auto& call : testing::recordedCallsOf(platform::DrawKind::Text)) {
            if (call.text != label || call.x != 4) continue;  // the label, not its shadow one pixel right
            drawn = true;
            EXPECT_EQ(call.y, 600 - 8);
            EXPECT_EQ(call.font, smallFont);
        }
        EXPECT_TRUE(drawn) << label;
    };
    input_->addFrame({});
    TitleMenu menu;
    platform::recordingBackend()->clearCalls();
    EXPECT_TRUE(menu.step());
    labelAt("v" + versionText);
    menu.finish();

    platform::recordingBackend()->clearCalls();
    input_->addFrame(mouseAtFrame(300, 595));
    key(platform::key::kEscape);
    optionsMenu(0);
    labelAt("DAZEVA: " + versionText);
}

TEST_F(MenuTest, EscapeEndsTheProgramFromTheTitleMenu) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            input_->addFrame({});
            key(platform::key::kEscape);
            titleMenu();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(MenuTest, TheRingSpeedStaysWithinItsBoundsHoweverLongAnArrowIsHeld) {
    MenuBackdrop backdrop;
    for (const int arrow : {platform::key::kRight, platform::key::kLeft}) {
        platform::ScriptedFrame held;
        held.held = {arrow};
        for (int i = 0; i < 1000; ++i) {
            input_->addFrame(held);
            platform::sampleInput();
            backdrop.turn(true);
            ASSERT_GE(backdrop.ringSpeed, MenuBackdrop::kSlowestRing);
            ASSERT_LE(backdrop.ringSpeed, MenuBackdrop::kFastestRing);
        }
        EXPECT_FLOAT_EQ(backdrop.ringSpeed,
                        arrow == platform::key::kRight ? MenuBackdrop::kFastestRing : MenuBackdrop::kSlowestRing);
    }
    backdrop.turn(false);
    EXPECT_FLOAT_EQ(backdrop.ringSpeed, MenuBackdrop::kSlowestRing);
}

// The options change the settings in memory only: the program's end writes them (ProgramEnd), not the menu.
TEST_F(MenuTest, ASwitchChangedInTheOptionsChangesTheSettingsInMemoryOnly) {
    const std::string before = get(kSettingsFile);
    ASSERT_EQ(settingsInts[kSettingLightning], 1);
    click(kGameplay, kOptionsRow);
    click(20, 382);  // LIGHTNING
    click(kBack, kOptionsRow);
    EXPECT_EQ(optionsMenu(0), 0);
    EXPECT_EQ(settingsInts[kSettingLightning], 0);
    EXPECT_EQ(get(kSettingsFile), before) << "the settings file is left as it was";
}

TEST_F(MenuTest, EscapeFromAConfirmationRestoresScrollingAndResumesNotifications) {
    scrollVX = 3, scrollVY = -2;
    const auto note = std::make_shared<notification>();
    notificationList.add(note);
    note->active = 1;
    click(540, 375);  // NEW GAME: its confirmation page
    OptionsMenu menu(0);
    EXPECT_EQ(scrollVX, 0);
    EXPECT_EQ(note->active, 0) << "paused while the menu runs";
    EXPECT_EQ(menu.step(), OptionsMenu::Step::Running);
    EXPECT_EQ(menu.page, "newgame");
    key(platform::key::kEscape);
    EXPECT_EQ(menu.step(), OptionsMenu::Step::Closed);
    menu.finish();
    EXPECT_EQ(scrollVX, 3);
    EXPECT_EQ(scrollVY, -2);
    EXPECT_EQ(note->active, 1);
    notificationList.clear();
}

TEST_F(MenuTest, NewGameFromTheOptionsStartsInSpaceAndIsOnlyRequestedWhileDocked) {
    answerSceneRequests();  // as the program does at start-up
    for (const int32_t docked : {0, 1}) {
        SCOPED_TRACE(docked ? "docked" : "in space");
        const auto before = yourShip;
        yourShip->docked = docked;
        newGameRequested = 0;
        click(540, 375);  // NEW GAME
        click(20, 375);   // YES
        key(platform::key::kEscape);  // skips the intro of the game started in space
        EXPECT_EQ(optionsMenu(0), -1);
        EXPECT_EQ(newGameRequested, docked);
        EXPECT_EQ(yourShip == before, docked == 1) << "in space the new game has begun before the menu returns";
        EXPECT_TRUE(gameRequests.empty()) << "nothing is left for the frame loop to act on";
    }
}

TEST_F(MenuTest, LoadAndNewGameShowByWhereTheMenuWasOpenedWaitDuringACutSceneAndHideAboardADerelict) {
    const struct {
        int32_t fromTitle, cutScene, aboard;
        bool newGameShown, loadShown, loadOpens;
    } cases[] = {{0, 0, 0, true, true, true},
                 {1, 0, 0, false, true, true},
                 {0, 1, 0, true, true, false},
                 {0, 0, 1, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from title " << c.fromTitle << ", cut scene " << c.cutScene
                                          << ", aboard a derelict " << c.aboard);
        cutSceneRunning = c.cutScene;
        insideDerelict = c.aboard;
        input_ = std::make_shared<platform::ScriptedInputSource>();
        platform::setInputSource(input_);
        platform::recordingBackend()->clearCalls();
        click(540, 355);              // LOAD
        if (c.loadOpens) key(platform::key::kEscape);  // closes the load page
        OptionsMenu menu(c.fromTitle);
        menu.step();
        EXPECT_EQ(menu.page == "load", c.loadOpens);
        input_->addFrame(mouseAtFrame(0, 0));  // the captions in their own alpha, with no mouse over them
        platform::recordingBackend()->clearCalls();
        menu.step();
        EXPECT_EQ(drewRecordedText("NEW GAME"), c.newGameShown);
        EXPECT_EQ(drewRecordedText("LOAD"), c.loadShown);
        for (const auto& call : recordedCallsOf(platform::DrawKind::Text)) {
            if (call.text != "LOAD") continue;
            EXPECT_FLOAT_EQ(call.state.alpha, c.cutScene ? 0.3f : 1.0f);
        }
        menu.finish();
    }
    insideDerelict = 0;
}

TEST_F(MenuTest, ASaveChosenInTheOptionsMenuInsideAStationEndsTheVisitAndTheLoadedGameGoesOnInSpaceWithTheHud) {
    copyInteriorData();
    const auto here = yourShip->sys.lock();
    ASSERT_TRUE(here);
    const auto stations = compileStationsHere(*here, 1);
    ASSERT_FALSE(stations.empty());
    const auto at = stations.front();
    yourShip->nearestStation = at;
    at->dock(yourShip, 1);  // docked, the visit not yet begun
    ASSERT_EQ(yourShip->docked, 1);
    loadWithoutAsking = 1;
    StationVisit visit(at);
    key(platform::key::kEscape);  // the options menu
    click(540, 355);               // LOAD
    click(570, 405);               // the first row's LOAD
    EXPECT_FALSE(visit.step()) << "the visit ends in the frame the save is chosen";
    EXPECT_EQ(pendingLoadFile.rfind("save/", 0), 0u) << "a save of the first row (the arrival's autosave)";
    const int presented = platform::recordingBackend()->framesPresented();
    visit.leave();
    EXPECT_EQ(yourShip->docked, 0) << "the player is back in space for the frame loop to load the save";
    EXPECT_LT(platform::recordingBackend()->framesPresented() - presented, 100) << "no launch animation";
    clearStationScene();

    // The frame loop's next pass loads the save: the loaded game docks at its station, whose door the player
    // takes at once, and the game goes on in space with the HUD shown.
    platform::setInputSource(std::make_shared<EnterEveryFrame>());
    answerSceneRequests();  // the loaded game's docking visits the station at once
    processPendingLoad();
    EXPECT_TRUE(pendingLoadFile.empty());
    ASSERT_TRUE(yourShip);
    EXPECT_EQ(yourShip->docked, 0);
    EXPECT_EQ(yourShip->dockedWith, "");
    platform::recordingBackend()->clearCalls();
    drawHud();
    EXPECT_TRUE(drewRecordedText(yourShip->name)) << "the HUD's status row shows the ship";
    loadWithoutAsking = loadQueued = autosaved = 0;
}

// A save edited by hand with line breaks in the criminal record, the first entry ending in a dialogue command on a
// line of its own: whichever LOAD page loads it, the player's record comes back one line an entry, so the police
// officer's fines talk quotes the entry as speech and runs nothing of it.
TEST_F(MenuTest, LineBreaksInASavedRecordLoadAsBlanksThroughEitherLoadPage) {
    copyInteriorData();
    const auto at = compileStationsHere(*yourShip->sys.lock(), 1).front();
    yourShip->stationDockedName = platform::lower(at->name);
    you->crim_record = {"SPEEDING\nchangeship NoSuchKind", "DUMPING\r\nfixship"};
    ASSERT_TRUE(writeSaveGame("save/edited.2961"));
    std::filesystem::last_write_time("save/edited.2961",
                                     std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
    const auto recordCameBackOnOneLineEach = [](const char* page) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(you);
        EXPECT_EQ(you->crim_record, (platform::TextList{"SPEEDING changeship NoSuchKind", "DUMPING  fixship"}));
        const auto lines = readScriptLines(writePoliceFinesScript("Officer Dane"));
        EXPECT_TRUE(platform::contains(lines, "other:Amongst other things, SPEEDING changeship NoSuchKind:return"));
        for (const auto& line : lines) EXPECT_NE(platform::lower(line).rfind("changeship", 0), 0u) << line;
    };
    // The loaded game docks at its station and leaves it at once.
    const auto load = [] {
        platform::setInputSource(std::make_shared<EnterEveryFrame>());
        answerSceneRequests();
        processPendingLoad();
        gameRequests.setSceneRunner(nullptr);
    };
    loadWithoutAsking = 1;

    // The title menu's LOAD GAME, its first row (the edited save, the newest).
    click(kLoadGameX, kTitleRow);
    click(570, 405);
    TitleMenu menu;
    EXPECT_FALSE(menu.step());
    menu.finish();
    ASSERT_EQ(pendingLoadFile, "save/edited.2961");
    load();
    recordCameBackOnOneLineEach("the title menu");

    // The station's LOAD GAME, its first row.
    you->crim_record.clear();
    platform::setInputSource(input_);
    yourShip->nearestStation = at;
    at->dock(yourShip, 1);
    ASSERT_EQ(yourShip->docked, 1);
    loadWithoutAsking = 1;
    StationVisit visit(at);
    click(300, 10);   // LOAD GAME in the top bar
    click(570, 405);  // the first row's LOAD
    EXPECT_FALSE(visit.step());
    ASSERT_EQ(pendingLoadFile, "save/edited.2961");
    visit.leave();
    clearStationScene();
    load();
    recordCameBackOnOneLineEach("the station");
    loadWithoutAsking = loadQueued = autosaved = 0;
}

// A save cut short is listed like a good one, as its header is whole; chosen on either LOAD page it is refused
// there, and the game that opened the page goes on as it was: docked at the same station with the same money and
// cargo and the interior running, or the title menu still open, the message on the ticker.
TEST_F(MenuTest, ASaveCutShortIsRefusedOnEitherLoadPageAndTheGameGoesOnAsItWas) {
    copyInteriorData();
    const auto at = compileStationsHere(*yourShip->sys.lock(), 1).front();
    yourShip->stationDockedName = platform::lower(at->name);
    ASSERT_TRUE(writeSaveGame("save/whole.2961"));
    const std::string whole = get("save/whole.2961");
    int64_t headerEnd = 0;
    {
        const auto in = platform::Stream::open("save/whole.2961", platform::OpenMode::Read);
        SaveGameHeader header;
        ASSERT_TRUE(readSaveGameHeader(*in, header));
        headerEnd = in->position();
    }
    std::filesystem::remove("save/whole.2961");
    const auto refusedOnTheTicker = [] {
        ASSERT_EQ(informationList.size(), 1u);
        const std::string& message = informationList.first()->txt;
        EXPECT_EQ(message.rfind("LOAD FAILED: CUT.2961 (", 0), 0u) << message;
        EXPECT_NE(message.find(" IS DAMAGED OR CUT SHORT)"), std::string::npos) << message;
        EXPECT_TRUE(pendingLoadFile.empty());
        EXPECT_EQ(loadQueued, 0);
    };

    const struct {
        const char* where;
        int64_t length;
    } cuts[] = {{"cut just after its header", headerEnd}, {"cut halfway", static_cast<int64_t>(whole.size()) / 2}};
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.where);
        put("save/cut.2961", whole.substr(0, static_cast<size_t>(cut.length)));
        std::filesystem::last_write_time("save/cut.2961",
                                         std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
        loadWithoutAsking = 1;  // the question is not what is tried here

        // The station's LOAD GAME, its first row: the cut save, the newest.
        {
            SCOPED_TRACE("the station's load page");
            const auto ship = yourShip;
            ship->money = 4321;
            ship->cargo.fill(0);
            ship->cargo[3] = 7;
            at->dock(ship, 1);
            ASSERT_EQ(ship->docked, 1);
            StationVisit visit(at);
            informationList.clear();
            platform::recordingBackend()->clearCalls();
            click(300, 10);   // LOAD GAME in the top bar
            click(570, 405);  // the first row's LOAD
            EXPECT_TRUE(visit.step()) << "the visit goes on";
            EXPECT_TRUE(drewRecordedText("CUT")) << "the cut save is listed";
            refusedOnTheTicker();
            EXPECT_EQ(activeScreen, kNoPage) << "the interior is back";
            EXPECT_EQ(yourShip, ship);
            EXPECT_EQ(ship->docked, 1);
            EXPECT_EQ(ship->dockedWith, at->name);
            EXPECT_EQ(ship->money, 4321);
            EXPECT_EQ(ship->cargo[3], 7);
            input_->addFrame({});
            EXPECT_TRUE(visit.step()) << "and runs its next frame";
            visit.leave();
            clearStationScene();
        }

        // The title menu's LOAD GAME, its first row, with no game yet as at start-up.
        {
            SCOPED_TRACE("the title's load page");
            const auto ship = std::exchange(yourShip, nullptr);
            informationList.clear();
            platform::recordingBackend()->clearCalls();
            click(kLoadGameX, kTitleRow);
            click(570, 405);
            TitleMenu menu;
            EXPECT_TRUE(menu.step()) << "the title menu goes on";
            refusedOnTheTicker();
            EXPECT_EQ(titleMenuOpen, 1);
            EXPECT_EQ(gameStartedFromMenu, 0);
            const auto texts = recordedTexts();
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                    [](const std::string& text) { return text.find("LOAD FAILED") != std::string::npos; }))
                << "the message shows on the menu's frame";
            menu.finish();
            yourShip = ship;
        }
    }
    loadWithoutAsking = autosaved = 0;
}

TEST(ResolutionCycle, StepsOnlyToSizesTheDesktopCanShow) {
    const struct {
        int32_t desktopW, desktopH;
        std::vector<int32_t> cycle;  // codes after each click, from 1024768
        bool firstRefused;
    } cases[] = {
        {1280, 800, {1280720, 1280800, 1024768}, false},
        {1440, 960, {1280720, 1280800, 1280960, 1440900, 1024768}, false},
        {1440, 900, {1280720, 1280800, 1024768}, false},
        {1024, 768, {1024768}, true},
    };
    for (const auto& c : cases) {
        int32_t code = 1024768;
        bool refused = false;
        for (size_t i = 0; i < c.cycle.size(); ++i) {
            code = nextResolution(code, c.desktopW, c.desktopH, refused);
            EXPECT_EQ(code, c.cycle[i]) << c.desktopW << "x" << c.desktopH << " click " << i + 1;
            if (i == 0) {
                EXPECT_EQ(refused, c.firstRefused);
            }
        }
    }
}

TEST_F(MenuTest, TheMusicSwitchesSilenceRestartAndChangeTheBackgroundTrack) {
    testing::copyGameData("data/sounds/music");
    initFmod();
    ASSERT_EQ(settingsInts[kSettingMusic], 1);
    gameMusic::startMusicFromFile("data/sounds/music/background/longhaul.ogg", 2.0f, kMusicFadeUpAndRandom, 100);
    ASSERT_NE(getCurrentMusicStream(), 0);
    musicPlayer->vol = 60;  // halfway up its fade

    OptionsMenu menu(0);
    const auto clickThenStep = [&](int x, int y) {
        click(x, y);
        menu.step();
    };
    clickThenStep(kSound, kOptionsRow);
    clickThenStep(20, 402);  // MUSIC off
    EXPECT_EQ(settingsInts[kSettingMusic], 0);
    for (int frame = 0; frame < 30; ++frame) updateMusic();
    EXPECT_EQ(musicPlayer->vol, 0) << "silent, and no fade-in raises it again";

    clickThenStep(20, 402);  // MUSIC on during play: a background track at volume 100
    EXPECT_EQ(settingsInts[kSettingMusic], 1);
    ASSERT_TRUE(musicPlayer);
    EXPECT_NE(getCurrentMusicStream(), 0);
    EXPECT_EQ(musicPlayer->vol, 100);
    EXPECT_EQ(musicPlayer->filename.rfind("data/sounds/music/background/", 0), 0u) << musicPlayer->filename;

    const std::string before = currentMusicName;
    platform::recordingBackend()->clearCalls();
    clickThenStep(40, 422);  // NEXT TRACK
    EXPECT_NE(currentMusicName, before);
    EXPECT_EQ(musicPlayer->vol, 100) << "the next track keeps the volume";
    EXPECT_TRUE(drewRecordedText(platform::upper(currentMusicName))) << "the track's name beside the button";
    menu.finish();
    musicPlayer.reset();
    currentMusicName.clear();
    closeFmod();
}

class CreditsTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        folder_.emplace();
        std::filesystem::create_directories("data/text");
    }
    void TearDown() override {
        scrollerCreditList.clear();
        folder_.reset();
        DrawingTest::TearDown();
    }
    static void writeCredits(const std::string& plain) {
        std::ofstream("credits.txt", std::ios::binary) << plain;
        std::string error;
        ASSERT_TRUE(encodeDataFile("credits.txt", kCreditsFile, error)) << error;
    }
    std::optional<ScopedTempFolder> folder_;
};

TEST_F(CreditsTest, LinesTakeTheirColourAndRowAndAnEmptyFileStillShowsTitleAndClosingLine) {
    // The screen is 800 x 600: the list starts at (16, 380), the file's rows from 380 + 32, 8 apart.
    writeCredits("");
    scrollerCredit::loadScrollerCreditsUp();
    ASSERT_EQ(scrollerCreditList.size(), 2u);
    EXPECT_EQ(scrollerCreditList[0]->txt, "2961 Voidrend");
    EXPECT_EQ(scrollerCreditList[0]->huge, 1);
    EXPECT_FLOAT_EQ(scrollerCreditList[0]->y, 380);
    EXPECT_EQ(scrollerCreditList[1]->txt, "Thanks for playing!");
    EXPECT_FLOAT_EQ(scrollerCreditList[1]->y, 380 + 40);

    writeCredits("Pilots!10#20#30\r\n\r\nNo colour\r\nHalf!255\r\n");
    scrollerCredit::loadScrollerCreditsUp();
    ASSERT_EQ(scrollerCreditList.size(), 6u);
    const struct {
        const char* text;
        int32_t r, g, b;
        float y;
    } rows[] = {{"Pilots", 10, 20, 30, 412}, {"", 0, 0, 0, 420}, {"No colour", 0, 0, 0, 428}, {"Half", 255, 0, 0, 436}};
    for (size_t i = 0; i < 4; ++i) {
        const auto& line = *scrollerCreditList[i + 1];
        EXPECT_EQ(line.txt, rows[i].text);
        EXPECT_EQ(std::make_tuple(line.r, line.g, line.b), std::make_tuple(rows[i].r, rows[i].g, rows[i].b));
        EXPECT_FLOAT_EQ(line.y, rows[i].y);
        EXPECT_FLOAT_EQ(line.x, 16);
    }
    EXPECT_FLOAT_EQ(scrollerCreditList[5]->y, 452) << "one row left empty before the closing line";
}

TEST_F(CreditsTest, TheCreditsRiseAFixedStepPerFrameAndStartAgainOnceAllHavePassed) {
    writeCredits("Pilots!10#20#30\r\n");
    scrollerCredit::updateScrollerCredits();
    ASSERT_EQ(scrollerCreditList.size(), 3u);
    const auto title = scrollerCreditList[0];
    EXPECT_FLOAT_EQ(title->y, 380 - 0.18f);
    const auto drawn = texts();
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "PILOTS"), drawn.end()) << "upper-cased";
    EXPECT_EQ(platform::currentDrawState().viewport, (platform::Viewport{0, 0, 800, 600})) << "clip reset";

    int frames = 1;
    while (scrollerCreditList.contains(title) && frames < 5000) scrollerCredit::updateScrollerCredits(), ++frames;
    EXPECT_NEAR(frames, 1834, 1) << "the title leaves once below y 50: (380 - 50) / 0.18 frames";
    do {
        scrollerCredit::updateScrollerCredits(), ++frames;
    } while ((scrollerCreditList.empty() || scrollerCreditList.first()->txt != "2961 Voidrend") && frames < 9000);
    ASSERT_FALSE(scrollerCreditList.empty());
    EXPECT_FLOAT_EQ(scrollerCreditList.first()->y, 380 - 0.18f) << "read again from the top";
}

}  // namespace
}  // namespace game::testing
