// The death screen: the report (cause of death, losses, career figures, quip) and its choices, a new game and a
// save loaded without the usual question.
#include "game/frontend/death_screen.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/frontend/pages.h"
#include "game/base/conversation_active.h"
#include "game/base/graphics_mode.h"
#include "game/base/session.h"
#include "game/app/new_game.h"
#include "game/app/requests_acted_on.h"
#include "game/app/save_games.h"
#include "game/frontend/save_load_screens.h"
#include "game/base/text_helpers.h"
#include "game/ships/player_death.h"
#include "game/ships/sentry_guns.h"
#include "game/ships/weapons.h"
#include "game/ships/station.h"
#include "game/ships/system_stations.h"
#include "game/universe/star_system.h"
#include "platform/recording_backend.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/game_start_fixture.h"
#include "tests/game/hud_fixture.h"

namespace game::testing {
namespace {

class DeathReportTest : public HudTest {
protected:
    // The y of the first drawn text that starts with `prefix` (the shadow is drawn one pixel lower), or -1.
    static float yOf(const std::string& prefix) {
        for (const auto& call : callsOf(platform::DrawKind::Text))
            if (call.text.rfind(prefix, 0) == 0) return call.y - 1;
        return -1;
    }
    static float xOf(const std::string& text) {
        for (const auto& call : callsOf(platform::DrawKind::Text))
            if (call.text == text) return call.x - 1;
        return -1;
    }
};

TEST_F(DeathReportTest, TheCauseOfDeathNamesTheKillerAndTheCargoBayWinsOverAnyKiller) {
    auto killer = shipAt<smallShip>("PX-1", 0, 0);
    killer->crew_captain = "Zed Kaan";
    killer->currentWeapon = std::make_shared<weapon>();
    killer->currentWeapon->name = "Pulse laser";
    auto unarmed = shipAt<smallShip>("PX-2", 0, 0);
    unarmed->crew_captain = "Ida Vey";
    auto hub = shipAt<station>("Kora Hub", 0, 0);
    auto gun = std::make_shared<normalSentry>();
    gun->s = hub;
    auto loneGun = std::make_shared<sentryGun>();

    const struct {
        const char* what;
        Shooter killer;
        int32_t cargo;
        std::vector<std::string> lines;  // from y = 73, 8 apart
        float shipLineY;
    } cases[] = {
        {"nobody", nullptr, 0, {}, 73},
        {"a gun that is no station's sentry", loneGun, 0, {}, 73},
        {"the cargo bay", killer, 1, {"YOU WERE KILLED BY AN EXPLOSION IN YOUR CARGO BAY."}, 81},
        {"an armed ship", killer, 0,
         {"YOU WERE KILLED BY ZED KAAN WHO WAS FLYING THE PX-1", "HE KILLED YOU WITH A PULSE LASER."}, 97},
        {"a ship without a weapon", unarmed, 0, {"YOU WERE KILLED BY IDA VEY WHO WAS FLYING THE PX-2"}, 97},
        {"a station's sentry", gun, 0, {"YOU WERE KILLED BY KORA HUB'S TURRETS."}, 81},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearDrawing();
        drawDeathReport(c.killer, c.cargo, "'Oh boy...'");
        EXPECT_TRUE(drewText("OH DEAR, YOU DIED..."));
        EXPECT_EQ(yOf("YOU WERE KILLED"), c.lines.empty() ? -1.0f : 73.0f);
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(yOf(c.lines[i]), 73.0f + 8.0f * i) << c.lines[i];
        EXPECT_EQ(yOf("HE KILLED YOU"), c.lines.size() == 2 ? 81.0f : -1.0f);
        EXPECT_EQ(yOf("YOUR SHIP:"), c.shipLineY);
    }
}

TEST_F(DeathReportTest, TheLossesListEachUpgradeAndTheFiguresFollowWithTheQuipBelow) {
    ship->shipLoaderName = "Lochu Detra";
    ship->money = 1234;
    ship->record.WarpedTimes = 4, ship->record.minedFor = 12, ship->record.dockedTimes = 9;
    drawDeathReport(nullptr, 0, deathQuip(1));
    EXPECT_TRUE(drewText("YOU LOST YOUR LOCHU DETRA"));
    EXPECT_EQ(yOf("YOUR UPGRADES:"), 97.0f);
    EXPECT_EQ(yOf("YOU LOST " + formatMoney(1234)), 97.0f + 28) << "no upgrades: the money line 28 lower";

    ship->upgrades = {"shield booster", "Fuel scoop"};
    clearDrawing();
    drawDeathReport(nullptr, 0, deathQuip(1));
    EXPECT_EQ(yOf("YOU LOST: SHIELD BOOSTER"), 105.0f);
    EXPECT_EQ(xOf("YOU LOST: SHIELD BOOSTER"), 60.0f);
    EXPECT_EQ(yOf("YOU LOST: FUEL SCOOP"), 113.0f);
    const float money = yOf("YOU LOST " + formatMoney(1234));
    EXPECT_EQ(money, 141.0f);
    EXPECT_EQ(yOf("YOU LOOTED: 0 DERELICT(S)"), money + 8);
    EXPECT_EQ(yOf("YOU SPLIT: 4 TIME(S)."), money + 32);
    EXPECT_EQ(yOf("YOU MINED: 12 TONNE(S)."), money + 40);
    EXPECT_EQ(yOf("YOU DOCKED: 9 TIME(S)."), money + 48);
    EXPECT_EQ(yOf("'FOR YOU HUMON, THE GAME IS OVER.'"), money + 76) << "the quip, upper-cased, 28 below";
    EXPECT_EQ(deathQuip(22), "'Power converters? power converters? what the hell are they?'");
}

TEST_F(DeathReportTest, AccuracyShowsOnlyOnceSomethingWasFiredAndHit) {
    const struct {
        int32_t fired, hit;
        const char* bullets;
    } cases[] = {
        {0, 0, "YOU FIRED: 0 BULLET(S)"},
        {3, 0, "YOU FIRED: 3 BULLET(S)"},
        {3, 1, "YOU FIRED: 3 BULLET(S) WITH AN ACCURACY OF 33%"},
        {7, 2, "YOU FIRED: 7 BULLET(S) WITH AN ACCURACY OF 28%"},
        {4, 4, "YOU FIRED: 4 BULLET(S) WITH AN ACCURACY OF 100%"},
    };
    for (const auto& c : cases) {
        ship->record.bulletsFired = c.fired, ship->record.bulletsHit = c.hit;
        ship->record.missilesFired = c.fired, ship->record.missilesHit = c.hit;
        clearDrawing();
        drawDeathReport(nullptr, 0, "");
        EXPECT_TRUE(drewText(c.bullets)) << c.bullets;
        std::string missiles = c.bullets;
        missiles.replace(missiles.find("BULLET"), 6, "MISSILE");
        EXPECT_TRUE(drewText(missiles)) << missiles;
    }
}

// The page itself, in a started game with a save on disk.
class DeathScreenTest : public GameStartTest {
protected:
    void SetUp() override {
        GameStartTest::SetUp();
        smallFont = monospacedFont();
        bigFont = monospacedFont(20, 24);
        startNewGame(1);
        ASSERT_TRUE(yourShip);
        pendingLoadFile.clear();
        loadWithoutAsking = 0;
        input_ = std::make_shared<platform::ScriptedInputSource>();
        platform::setInputSource(input_);
    }
    void TearDown() override {
        platform::setInputSource(nullptr);
        pendingLoadFile.clear();
        loadWithoutAsking = 0;
        activeScreen = kNoPage;
        saveGameList.clear();
        invalidSaveList.clear();
        smallFont.reset();
        bigFont.reset();
        GameStartTest::TearDown();
    }
    void click(int x, int y) {
        platform::ScriptedFrame frame;
        frame.mouseX = x, frame.mouseY = y;
        frame.mouseHits = {1};
        input_->addFrame(frame);
    }

    std::shared_ptr<platform::ScriptedInputSource> input_;
};

TEST_F(DeathScreenTest, NewGameStartsAFreshGame) {
    const auto lost = yourShip;
    yourShip->record.bulletsFired = 40;
    input_->addFrame({});  // a frame without a click keeps the page open
    click(40, 550);        // NEW GAME
    input_->addFrame(keyHitsFrame({platform::key::kEscape}));  // skips the new game's intro
    EXPECT_EQ(deathScreen(nullptr, 0), 0);
    actOnGameRequests();  // as the frame loop does
    ASSERT_TRUE(yourShip);
    EXPECT_NE(yourShip, lost);
    EXPECT_EQ(yourShip->record.bulletsFired, 0);
    EXPECT_TRUE(pendingLoadFile.empty());
    // The Escape that skipped the intro is spent: the frame loop that follows does not open the options menu.
    platform::sampleInput();
    EXPECT_EQ(platform::keyHit(platform::key::kEscape), 0);
}

// The player's ship destroyed by a station's guns: the page names the station, as it names a killing ship.
TEST_F(DeathScreenTest, AStationsGunsThatDestroyTheShipAreNamedAsTheCause) {
    const auto hub = smallShip::New<station>();
    hub->name = "Kora Hub";
    const auto gun = std::make_shared<normalSentry>();
    gun->s = hub;
    yourShip->shield = 0;
    yourShip->hull = 1;
    input_->addFrame({});
    click(40, 550);  // NEW GAME
    input_->addFrame(keyHitsFrame({platform::key::kEscape}));
    platform::recordingBackend()->clearCalls();
    answerSceneRequests();
    yourShip->damage(gun, 10, 0, 0);  // the death screen runs within the blow
    EXPECT_TRUE(drewRecordedText("YOU WERE KILLED BY KORA HUB'S TURRETS."));
    actOnGameRequests();  // the new game chosen there starts as the frame loop acts on requests
}

// A new game chosen on the death screen starts where the frame acts on its requests, never inside the step that
// destroyed the ship and ran the screen: that step may be a mission script's bomb, whose script is still running
// and which a new game would drop.
TEST_F(DeathScreenTest, ANewGameChosenThereWaitsUntilTheStepThatDestroyedTheShipHasReturned) {
    answerSceneRequests();
    const auto lost = yourShip;
    input_->addFrame({});
    click(40, 550);  // NEW GAME
    input_->addFrame(keyHitsFrame({platform::key::kEscape}));
    reportPlayerDeath(Shooter(), 1);  // as a mission's bomb reports it
    EXPECT_EQ(loadWithoutAsking, 1) << "the death screen ran";
    EXPECT_EQ(yourShip, lost) << "the game the step belongs to is still in place";
    actOnGameRequests();
    EXPECT_NE(yourShip, lost);
}

// In a window larger than 800 x 600 the page stays at the top-left corner: the picture at (0, 0), the buttons
// where the page places them.
TEST_F(DeathScreenTest, InALargerWindowThePictureIsDrawnFromTheTopLeftCorner) {
    copyGameData("data/images/hud/youdied.png");
    const auto picture = platform::loadImage("data/images/hud/youdied.png");
    ASSERT_TRUE(picture);
    platform::closeGraphics();
    ASSERT_TRUE(platform::openGraphics(1280, 720));
    platform::recordingBackend()->clearCalls();
    click(40, 550);    // NEW GAME at the top left
    click(280, 610);   // where it would stand on a centred page, so that the page ends either way
    input_->addFrame(keyHitsFrame({platform::key::kEscape}));
    EXPECT_EQ(deathScreen(nullptr, 0), 0);
    bool drawn = false;
    for (const auto& call : recordedCallsOf(platform::DrawKind::Image)) {
        if (call.width != static_cast<float>(picture->width()) || call.height != static_cast<float>(picture->height()))
            continue;
        drawn = true;
        EXPECT_EQ(call.x + call.state.originX, 0);
        EXPECT_EQ(call.y + call.state.originY, 0);
    }
    EXPECT_TRUE(drawn) << "the picture was drawn";
    actOnGameRequests();
}

// A ship destroyed while a conversation runs: the page's buttons are its only way on, so they stay usable. (A
// hidden QUIT GAME would leave the page waiting: the alarm then ends it with a signal instead of the exit code.)
TEST_F(DeathScreenTest, TheButtonsStayUsableDuringAConversation) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(20);
            conversationActive = 1;
            input_->addFrame({});
            click(300, 550);  // QUIT GAME
            deathScreen(nullptr, 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(DeathScreenTest, AChosenSaveIsLoadedWithoutTheQuestion) {
    yourShip->stationDockedName = platform::lower(compileStationsHere(*yourShip->sys.lock(), 1).front()->name);
    ASSERT_TRUE(writeSaveGame("save/before.2961"));
    click(170, 550);  // LOAD A SAVE GAME: the load page opens and runs
    click(570, 405);  // the first row's LOAD; a question would wait here for an answer that never comes
    titleMenuOpen = 1;
    EXPECT_EQ(deathScreen(nullptr, 1), 0);
    EXPECT_EQ(titleMenuOpen, 0);
    EXPECT_EQ(pendingLoadFile, "save/before.2961");
    EXPECT_EQ(gameStartedFromMenu, 1);
    EXPECT_EQ(activeScreen, kNoPage);
    gameStartedFromMenu = 0;
}

}  // namespace
}  // namespace game::testing
