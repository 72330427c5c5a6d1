// Station arcade games: finding the modules under a folder, what the list shows and charges, and playing the
// authored game of the default data set frame by frame on the recording screen.
#include "game/scripthost/station_games.h"
#include "game/base/session.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/base/input_sampling.h"
#include "game/ships/player_ship.h"
#include "tests/game/script_host_fixture.h"
#include "tests/game/terminal_fixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Initialised at namespace scope, outside any fixture, so gameFolder() has to work before a SetUp
// has run.
const fs::path kAuthoredGame = fs::path(testing::gameFolder()) / "data/games/star_dodger.bbm";

// Tests write modules under relative paths such as games/, load them through KRLGame and then
// check the game's fields, the recorded draw calls and the draw state. Input is scripted: frames
// are queued on input_ beforehand and used up one per sampling. The list of games is static and
// yourShip is global, so each test sets up and clears both around itself.
class StationGames : public testing::TerminalTest {
protected:
    void SetUp() override {
        testing::TerminalTest::SetUp();
        testing::bindTestEngine();
        makePlayer();
    }
    void TearDown() override {
        // The list is static, so games left in it would carry over into the next test. It is
        // emptied while the script contexts still exist.
        KRLGame::clearAvailableGames();
        testing::endScriptContexts();
        testing::TerminalTest::TearDown();
    }
    // Lets a test source supply only getInfo$: a module without one of the other functions, such
    // as update, ends the program on loading.
    static constexpr const char* kEmptyGameFunctions =
        "Function init%()\nEnd Function\nFunction update%()\nEnd Function\nFunction deinit%()\nEnd Function\n";
    // Compiles the game source against the game's command set and saves it as the module file.
    static void saveGame(const std::string& path, const std::string& source) {
        fs::create_directories(fs::path(path).parent_path());
        const int32_t set = KRL_CreateCommandSet(KRL_MAIN_CMD_SET_DEF_());
        const int32_t module = KRL_CompileString(source, set, path, 0);
        // A fatal assertion leaves only this helper, not the calling test, and it needs a function
        // returning void.
        ASSERT_NE(module, 0) << KRL_GetLastErrorMsg();
        ASSERT_EQ(KRL_SaveModule(module), 1);
        // The module goes first, then the command set it was compiled against.
        KRL_ReleaseModule(module);
        KRL_DeleteCommandSet(set);
    }
    // One frame of the list at (0, 0), with input sampled as a station screen samples it.
    static void listFrame() {
        // Sampling comes first, because mouseHit reads what was sampled and the list then acts on
        // mouseHit1. Each call uses up one scripted input frame.
        platform::sampleInput();
        mouseHit1 = platform::mouseHit(1);
        KRLGame::drawStationGames(nullptr, 0, 0);
    }
    static std::vector<platform::DrawCall> callsOf(platform::DrawKind kind) { return testing::recordedCallsOf(kind); }
    // How often the text was drawn.
    static size_t countOf(const std::string& text) {
        size_t count = 0;
        // The whole text must match, so "SCORE 0" does not count "SCORE 01".
        for (const auto& call : callsOf(platform::DrawKind::Text)) count += call.text == text ? 1 : 0;
        return count;
    }
};

TEST_F(StationGames, InfoFieldsSplitAtCommasAndANegativePriceCountsAsFree) {
    const struct {
        const char* info;
        const char* name;
        const char* author;
        int32_t credits;
        const char* image;
    } cases[] = {
        {"Pong,Someone,250,pong.png", "Pong", "Someone", 250, "pong.png"},
        {"Solo", "Solo", "", 0, ""},
        {"a,,-500", "a", "", 0, ""},  // a sign is no digit: no number
    };
    for (const auto& c : cases) {
        const std::string path = "games/" + std::string(c.name) + ".bbm";  // a module name is loaded once
        // The info text is pasted between quotes in the script source, so a case must not contain
        // a quote itself.
        saveGame(path, std::string("Function getInfo$()\n Return \"") + c.info + "\"\nEnd Function\n" +
                           kEmptyGameFunctions);
        const KRLGame::Ref game = KRLGame::loadGame(path, 0);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->name, c.name) << c.info;
        EXPECT_EQ(game->author, c.author) << c.info;
        EXPECT_EQ(game->credits, c.credits) << c.info;
        EXPECT_EQ(game->gameImageFile, c.image) << c.info;
    }
}

TEST_F(StationGames, RefreshFindsModulesInSubfoldersInAnyCase) {
    ASSERT_TRUE(fs::exists(kAuthoredGame)) << kAuthoredGame;
    fs::create_directories("games/more");
    fs::copy_file(kAuthoredGame, "games/a.bbm");
    fs::copy_file(kAuthoredGame, "games/more/B.BBM");
    put("games/notes.txt", "not a game");
    // The link's target is relative to games/more, so it leads to games. Following it would find
    // the same modules again and push the count past two.
    fs::create_directory_symlink("..", "games/more/up");  // a link back up the tree is not followed

    for (int pass = 0; pass < 2; ++pass) {  // a second refresh starts from an empty list
        KRLGame::refresh("games", 1000);
        // A refresh that added to the old list would give four games on the second pass.
        ASSERT_EQ(KRLGame::availableGames.size(), 2u);
    }
    const KRLGame& game = *KRLGame::availableGames[0];
    EXPECT_EQ(game.name, "Star Dodger");
    EXPECT_EQ(game.author, "Voidrend crew");
    EXPECT_EQ(game.credits, 250);
    EXPECT_EQ(game.gameImageFile, "star_dodger.png");
    EXPECT_EQ(game.filename, "games/a.bbm");
    // The 1000 passed to refresh covers the price of 250.
    EXPECT_EQ(game.playable, 1);
    EXPECT_EQ(KRLGame::availableGames[1]->filename, "games/more/B.BBM");

    const std::string log = get("debugfiles/load games.txt");
    EXPECT_NE(log.find("Adding 'a.bbm' to games list.\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Adding 'B.BBM' to games list.\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("notes"), std::string::npos) << log;
}

TEST_F(StationGames, AModuleThatCannotBeLoadedOrLacksAFunctionEndsTheProgramWithTheEnginesReason) {
    // In this style each death test starts the program again and reruns this test up to its
    // EXPECT_EXIT, so the module files are written again in that process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    put("games/broken.bbm", "not a module");
    // The pattern is matched against the error output; ".+" only asks that some reason is printed.
    EXPECT_EXIT(KRLGame::refresh("games", 1000), ::testing::ExitedWithCode(1), ".+");
    fs::remove("games/broken.bbm");

    saveGame("games/no_update.bbm",
             "Function getInfo$()\n Return \"x\"\nEnd Function\nFunction init%()\nEnd Function\n"
             "Function deinit%()\nEnd Function\n");
    EXPECT_EXIT(KRLGame::loadGame("games/no_update.bbm", 0), ::testing::ExitedWithCode(1), "update");

    // A missing file is the milder case: the caller gets null and the program goes on.
    EXPECT_EQ(KRLGame::loadGame("games/missing.bbm", 0), nullptr);
}

TEST_F(StationGames, TheAuthoredGamePlaysFrameByFrameInTheGameAreaUntilEscape) {
    const KRLGame::Ref game = KRLGame::loadGame(kAuthoredGame.string(), 1000);
    ASSERT_NE(game, nullptr);

    game->beginRun();
    EXPECT_EQ(platform::currentDrawState().viewport, (platform::Viewport{86, 54, 639, 479}));
    EXPECT_FALSE(platform::recordingBackend()->cursorVisible());
    // Drops what beginRun drew, so the counts below cover just the three frames.
    platform::recordingBackend()->clearCalls();
    platform::ScriptedFrame steerLeft;
    steerLeft.held = {37};
    input_->addFrame(steerLeft);
    for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(game->runFrame());
    EXPECT_EQ(platform::recordingBackend()->framesPresented(), 3);
    EXPECT_EQ(callsOf(platform::DrawKind::Oval).size(), 3u * 8u);  // eight rocks a frame
    EXPECT_EQ(countOf("SCORE 0"), 3u);
    const auto clears = callsOf(platform::DrawKind::Clear);
    ASSERT_FALSE(clears.empty());
    // The origin matches the viewport's left edge, so the game's own x of 0 falls on screen column
    // 86.
    EXPECT_EQ(clears[0].state.originX, 86);

    platform::ScriptedFrame escape;
    escape.hits = {27};
    input_->addFrame(escape);
    // The false result tells the caller to stop; endRun is still the caller's job, and the screen
    // and cursor are checked after it.
    EXPECT_FALSE(game->runFrame());
    game->endRun();
    EXPECT_TRUE(platform::recordingBackend()->cursorVisible());
    EXPECT_EQ(platform::currentDrawState().viewport, (platform::Viewport{0, 0, 800, 600}));
    EXPECT_EQ(platform::currentDrawState().originX, 0);
}

TEST_F(StationGames, AGameThatEndsOnItsFirstUpdateStillRunsItsDeinit) {
    saveGame("games/quick.bbm",
             "Function getInfo$()\n Return \"Quick,Me,5\"\nEnd Function\nFunction init%()\nEnd Function\n"
             "Function update%()\n Return -1\nEnd Function\nFunction deinit%()\n SetClsColor(7, 8, 9)\nEnd Function\n");

    const KRLGame::Ref game = KRLGame::loadGame("games/quick.bbm", 0);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->gameImageFile, "");
    // The price is 5 and the money given is 0. run() plays the game all the same, as paying is the
    // list's concern.
    EXPECT_EQ(game->playable, 0);
    game->run();
    // Only deinit sets this colour, so the 9 shows that it ran after update had returned -1.
    EXPECT_EQ(platform::currentDrawState().clsBlue, 9);
}

TEST_F(StationGames, AFailingUpdateGoesOnUntilEscapeAndTheScreenComesBackWithAlphaBlending) {
    // A script error makes the call wrapper answer 0: the game goes on. What the game set stays but for the
    // viewport and the origin.
    saveGame("games/failing.bbm",
             "Function getInfo$()\n Return \"Failing,Me,5\"\nEnd Function\n"
             "Function init%()\n setScale(2, 3)\nEnd Function\n"
             "Function update%()\n Local a% = 0\n Return 1 / a\nEnd Function\nFunction deinit%()\nEnd Function\n");
    const KRLGame::Ref game = KRLGame::loadGame("games/failing.bbm", 0);
    ASSERT_NE(game, nullptr);
    // Starts from another blend mode, so finding alpha blending at the end proves that the run set
    // it.
    platform::setBlend(platform::kSolidBlend);
    game->beginRun();
    input_->addFrame({});
    input_->addFrame({});
    EXPECT_TRUE(game->runFrame());
    EXPECT_TRUE(game->runFrame());
    platform::ScriptedFrame escape;
    escape.hits = {27};
    input_->addFrame(escape);
    EXPECT_FALSE(game->runFrame());
    game->endRun();
    const platform::DrawState& state = platform::currentDrawState();
    EXPECT_EQ(state.blend, platform::kAlphaBlend);
    // The scale set by the script's init outlives endRun.
    EXPECT_EQ(state.scaleX, 2.0f);
    EXPECT_EQ(state.viewport, (platform::Viewport{0, 0, 800, 600}));
    EXPECT_EQ(state.originX, 0);
    EXPECT_TRUE(platform::recordingBackend()->cursorVisible());
}

TEST_F(StationGames, PlayChargesThePriceAndRunsTheGameOnlyWhenThePlayerCanPay) {
    fs::create_directories("data/games");
    fs::copy_file(kAuthoredGame, "data/games/star_dodger.bbm");
    // One credit short of the price of 250.
    yourShip->money = 249;
    // The list's REFRESH button fills the list from data/games/.
    input_->addFrame(clickAt(40 + 462 + 10, 5));
    listFrame();
    ASSERT_EQ(KRLGame::availableGames.size(), 1u);
    EXPECT_EQ(KRLGame::availableGames[0]->playable, 0);

    platform::recordingBackend()->clearCalls();
    input_->addFrame(clickAt(40 + 462 + 10, 25));
    listFrame();
    EXPECT_EQ(yourShip->money, 249);
    EXPECT_EQ(countOf("STAR DODGER"), 1u);
    EXPECT_EQ(countOf("$250"), 1u);

    yourShip->money = 1000;
    // The game was listed as not playable at 249, yet this click works without another refresh, so
    // the new money must be taken into account.
    input_->addFrame(clickAt(40 + 462 + 10, 25));
    platform::ScriptedFrame escape;
    escape.hits = {27};
    input_->addFrame({});
    input_->addFrame(escape);
    // This one call plays the whole game. The list takes the click, the first game frame takes the
    // empty input and is presented, and the second sees Escape and ends the run.
    listFrame();
    EXPECT_EQ(yourShip->money, 750);
    EXPECT_EQ(yourShip->record.moneyHistory.front(), "GAME,-250");
    EXPECT_EQ(platform::recordingBackend()->framesPresented(), 1);  // one frame of the game before Escape
}

TEST_F(StationGames, AnEmptyListSaysSo) {
    listFrame();
    EXPECT_EQ(countOf("THERE DON'T SEEM TO BE ANY GAMES AVAILABLE"), 1u);
}

}  // namespace
}  // namespace game
