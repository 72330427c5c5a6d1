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

const fs::path kAuthoredGame = fs::path(testing::gameFolder()) / "data/games/star_dodger.bbm";

class StationGames : public testing::TerminalTest {
protected:
    void SetUp() override {
        testing::TerminalTest::SetUp();
        testing::bindTestEngine();
        makePlayer();
    }
    void TearDown() override {
        KRLGame::clearAvailableGames();
        testing::endScriptContexts();
        testing::TerminalTest::TearDown();
    }
    static constexpr const char* kEmptyGameFunctions =
        "Function init%()\nEnd Function\nFunction update%()\nEnd Function\nFunction deinit%()\nEnd Function\n";
    // Compiles the game source against the game's command set and saves it as the module file.
    static void saveGame(const std::string& path, const std::string& source) {
        fs::create_directories(fs::path(path).parent_path());
        const int32_t set = KRL_CreateCommandSet(KRL_MAIN_CMD_SET_DEF_());
        const int32_t module = KRL_CompileString(source, set, path, 0);
        ASSERT_NE(module, 0) << KRL_GetLastErrorMsg();
        ASSERT_EQ(KRL_SaveModule(module), 1);
        KRL_ReleaseModule(module);
        KRL_DeleteCommandSet(set);
    }
    // One frame of the list at (0, 0), with input sampled as a station screen samples it.
    static void listFrame() {
        platform::sampleInput();
        mouseHit1 = platform::mouseHit(1);
        KRLGame::drawStationGames(nullptr, 0, 0);
    }
    static std::vector<platform::DrawCall> callsOf(platform::DrawKind kind) { return testing::recordedCallsOf(kind); }
    // How often the text was drawn.
    static size_t countOf(const std::string& text) {
        size_t count = 0;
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
        {"a,,-500", "a", "", 0, ""},  // a negative price would pay the player
    };
    for (const auto& c : cases) {
        const std::string path = "games/" + std::string(c.name) + ".bbm";  // a module name is loaded once
        saveGame(path, std::string("Function getInfo$()\n Return \"") + c.info + "\"\nEnd Function\n" +
                           kEmptyGameFunctions);
        std::string error;
        const KRLGame::Ref game = KRLGame::loadGame(path, 0, error);
        ASSERT_NE(game, nullptr) << error;
        EXPECT_EQ(game->name, c.name) << c.info;
        EXPECT_EQ(game->author, c.author) << c.info;
        EXPECT_EQ(game->credits, c.credits) << c.info;
        EXPECT_EQ(game->gameImageFile, c.image) << c.info;
    }
}

TEST_F(StationGames, AnUpdateThatNeverReturnsEndsTheGameAndTheDrawingSettingsComeBack) {
    saveGame("games/hang.bbm",
             "Function getInfo$()\n Return \"Hang,Me,5\"\nEnd Function\n"
             "Function init%()\n setScale(2, 3)\n setAlpha(0.25)\nEnd Function\n"
             "Function update%()\n While 1\n Wend\nEnd Function\nFunction deinit%()\nEnd Function\n");
    std::string error;
    const KRLGame::Ref game = KRLGame::loadGame("games/hang.bbm", 0, error);
    ASSERT_NE(game, nullptr) << error;
    platform::setAlpha(0.5f);
    game->beginRun();
    EXPECT_EQ(platform::currentDrawState().scaleX, 2.0f);
    EXPECT_FALSE(game->runFrame());
    game->endRun();
    EXPECT_EQ(platform::currentDrawState().scaleX, 1.0f);
    EXPECT_EQ(platform::currentDrawState().scaleY, 1.0f);
    EXPECT_EQ(platform::currentDrawState().alpha, 0.5f);
}

TEST_F(StationGames, AStoppedUpdateLeavesNothingUnderTheNextCall) {
    // update goes 300 calls deep, then hangs while the left arrow is held: a stopped call kept on the stacks
    // would leave the next one too little room to go as deep.
    saveGame("games/deep.bbm",
             "Function getInfo$()\n Return \"Deep,Me,0\"\nEnd Function\n"
             "Function dive%(n%)\n If n > 0 Then Return dive(n - 1)\n While KeyDown(37)\n Wend\n"
             " DrawText(\"BOTTOM\", 0, 0)\n Return -1\nEnd Function\n"
             "Function init%()\nEnd Function\nFunction update%()\n Return dive(300)\nEnd Function\n"
             "Function deinit%()\n DrawText(\"DEINIT\", 0, 0)\nEnd Function\n");
    std::string error;
    const KRLGame::Ref game = KRLGame::loadGame("games/deep.bbm", 0, error);
    ASSERT_NE(game, nullptr) << error;
    platform::ScriptedFrame hold;
    hold.held = {37};
    input_->addFrame(hold);
    ASSERT_TRUE(game->beginRun());
    EXPECT_FALSE(game->runFrame());
    game->endRun();
    EXPECT_EQ(countOf("DEINIT"), 0u);  // its state went with the stopped call

    input_->addFrame(platform::ScriptedFrame{});
    ASSERT_TRUE(game->beginRun());
    EXPECT_FALSE(game->runFrame());  // update answered -1
    EXPECT_EQ(countOf("BOTTOM"), 1u);
    game->endRun();
    EXPECT_EQ(countOf("DEINIT"), 1u);
}

TEST_F(StationGames, AGameWhoseInfoOrInitNeverFinishesIsNeitherListedNorPlayed) {
    saveGame("games/mute.bbm", std::string("Function getInfo$()\n While 1\n Wend\nEnd Function\n") +
                                   kEmptyGameFunctions);
    std::string error;
    EXPECT_EQ(KRLGame::loadGame("games/mute.bbm", 0, error), nullptr);
    EXPECT_FALSE(error.empty());

    saveGame("games/stuck.bbm",
             "Function getInfo$()\n Return \"Stuck,Me,0\"\nEnd Function\nFunction init%()\n While 1\n Wend\n"
             "End Function\nFunction update%()\n DrawText(\"UPDATE\", 0, 0)\n Return -1\nEnd Function\n"
             "Function deinit%()\n DrawText(\"DEINIT\", 0, 0)\nEnd Function\n");
    const KRLGame::Ref game = KRLGame::loadGame("games/stuck.bbm", 0, error);
    ASSERT_NE(game, nullptr) << error;
    game->run();
    EXPECT_EQ(countOf("UPDATE"), 0u);
    EXPECT_EQ(countOf("DEINIT"), 0u);
    EXPECT_TRUE(platform::recordingBackend()->cursorVisible());  // the screen is given back
}

TEST_F(StationGames, RefreshFindsModulesInSubfoldersInAnyCaseAndSkipsABrokenOneInsteadOfEndingTheGame) {
    ASSERT_TRUE(fs::exists(kAuthoredGame)) << kAuthoredGame;
    fs::create_directories("games/more");
    fs::copy_file(kAuthoredGame, "games/a.bbm");
    fs::copy_file(kAuthoredGame, "games/more/B.BBM");
    put("games/notes.txt", "not a game");
    put("games/broken.bbm", "not a module");
    fs::create_directory_symlink("..", "games/more/up");  // a link back up the tree is not followed

    for (int pass = 0; pass < 2; ++pass) {  // a second refresh starts from an empty list
        KRLGame::refresh("games", 1000);
        ASSERT_EQ(KRLGame::availableGames.size(), 2u);
    }
    const KRLGame& game = *KRLGame::availableGames[0];
    EXPECT_EQ(game.name, "Star Dodger");
    EXPECT_EQ(game.author, "Voidrend crew");
    EXPECT_EQ(game.credits, 250);
    EXPECT_EQ(game.gameImageFile, "star_dodger.png");
    EXPECT_EQ(game.filename, "games/a.bbm");
    EXPECT_EQ(game.playable, 1);
    EXPECT_EQ(KRLGame::availableGames[1]->filename, "games/more/B.BBM");

    const std::string log = get("debugfiles/load games.txt");
    EXPECT_NE(log.find("Adding 'a.bbm' to games list.\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Adding 'B.BBM' to games list.\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Skipping 'broken.bbm': "), std::string::npos) << log;
    EXPECT_EQ(log.find("notes"), std::string::npos) << log;
}

TEST_F(StationGames, TheAuthoredGamePlaysFrameByFrameInTheGameAreaUntilEscape) {
    std::string error;
    const KRLGame::Ref game = KRLGame::loadGame(kAuthoredGame.string(), 1000, error);
    ASSERT_NE(game, nullptr) << error;

    game->beginRun();
    EXPECT_EQ(platform::currentDrawState().viewport, (platform::Viewport{86, 54, 639, 479}));
    EXPECT_FALSE(platform::recordingBackend()->cursorVisible());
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
    EXPECT_EQ(clears[0].state.originX, 86);

    platform::ScriptedFrame escape;
    escape.hits = {27};
    input_->addFrame(escape);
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

    std::string error;
    const KRLGame::Ref game = KRLGame::loadGame("games/quick.bbm", 0, error);
    ASSERT_NE(game, nullptr) << error;
    EXPECT_EQ(game->gameImageFile, "");
    EXPECT_EQ(game->playable, 0);
    game->run();
    EXPECT_EQ(platform::currentDrawState().clsBlue, 9);
}

TEST_F(StationGames, PlayChargesThePriceAndRunsTheGameOnlyWhenThePlayerCanPay) {
    fs::create_directories("data/games");
    fs::copy_file(kAuthoredGame, "data/games/star_dodger.bbm");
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
    input_->addFrame(clickAt(40 + 462 + 10, 25));
    platform::ScriptedFrame escape;
    escape.hits = {27};
    input_->addFrame({});
    input_->addFrame(escape);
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
