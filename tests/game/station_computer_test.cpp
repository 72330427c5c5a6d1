// The station computer stepped frame by frame with scripted input and a fake clock, the player docked at a
// station of the built data set's weapons and upgrades: the pages and tabs, leaving, the repair tab, and the
// equipment shop and goods market as a player uses them (clicks, held buttons, refusals), and the chat mode
// against a loopback chat service.
#include "game/base/player_readout.h"
#include "game/frontend/station_computer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "game/frontend/info_pages.h"
#include "game/frontend/pages.h"
#include "game/stations/message_posts.h"
#include "game/ui_kit/timed_texts.h"
#include "game/ui_kit/widgets.h"
#include "game/base/graphics_mode.h"
#include "game/base/input_sampling.h"
#include "game/base/resources.h"
#include "game/base/settings.h"
#include "game/base/text_helpers.h"
#include "game/ships/ship_kinds.h"
#include "game/ships/upgrades.h"
#include "game/ships/weapon_images.h"
#include "game/ships/weapons.h"
#include "game/frontend/equipment_shop.h"
#include "game/stations/availability_grants.h"
#include "game/stations/goods.h"
#include "game/frontend/goods_market.h"
#include "game/universe/news.h"
#include "game/frontend/shipyard.h"
#include "game/ships/station.h"
#include "game/stations/walker_base.h"
#include "game/stations/story_director.h"
#include "game/universe/star_system.h"
#include "platform/chat_client.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "platform/program.h"
#include "platform/recording_backend.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/scripted_input.h"
#include "tests/game/ship_fixture.h"
#include "tests/game/terminal_fixture.h"
#include "tests/platform/loopback_http_service.h"

namespace game {
namespace {

namespace key = platform::key;
using testing_support::LoopbackHttpService;

// Where the shop's first row stands: the page origin (80, 118), 20 below it the weapons bar, then the header.
constexpr int kShopX = 120;
constexpr int kFirstShopRow = 118 + 20 + 17 + 17;

class StationComputerTest : public testing::TerminalTest {
protected:
    void SetUp() override {
        TerminalTest::SetUp();
        const std::filesystem::path data = std::filesystem::path(std::getenv("GAME_DIR")) / "data";
        for (const char* folder : {"weapons", "upgrades", "images/weapons"})
            std::filesystem::copy(data / folder, std::filesystem::path("data") / folder,
                                  std::filesystem::copy_options::recursive);
        loadAllWeapons("data/weapons");
        loadUpgradeDefinitions("data/upgrades", nullptr);

        home_ = system::New();
        home_->name = "Andinti";
        home_->technology = 0.5f;
        station_ = station::Create("data/images/stations/station_a.png", "Korva", 0, 0, home_);
        player_ = makePlayer();
        player_->sys = home_;
        player_->nearestStation = station_;
        player_->docked = 1;
        player_->money = 100000;
        playerReadout.newMoneyValue = playerReadout.newMoneyValue2 = static_cast<float>(player_->money);
        player_->maxMissiles = 2;
        player_->turretPoint = 1;
        player_->actualCargoSize = 100;
        currentNews.clear();
        computerExit = 0;
        computerPage = "news";
        mouseHit1 = 0;
        clearKeyHits();
        restartEquipmentShop();
        restartGoodsMarket();
        lastTradeTime = platform::millisecs();
    }
    void TearDown() override {
        currentNews.clear();
        upgradeInfo = nullptr;
        weaponInfo = nullptr;
        weaponList.clear();
        deleteWeaponImages();
        upgradeList.clear();
        walkerBase = nullptr;
        activeScreen = kNoPage;
        onlineChatEnabled = 0;
        chatHandle.clear();
        clearMessagePosts();
        platform::unloadOlkaLibrary();
        storyVars[kStoryStage] = 0;
        restartShipyard();
        TerminalTest::TearDown();
    }

    // One frame of the computer with this input; true when it ended.
    bool frame(StationComputer& computer, platform::ScriptedFrame input = {}) {
        input_->addFrame(std::move(input));
        clock_.advance(20);
        return computer.step();
    }
    static platform::ScriptedFrame holdAt(int x, int y) {
        platform::ScriptedFrame f;
        f.mouseX = x, f.mouseY = y;
        f.mouseHeld = {1};
        return f;
    }
    static platform::ScriptedFrame tab(int slot, int width = 64) { return clickAt(100 + 66 * slot + width / 2, 105); }
    // The last homing weapon the game's data defines; none when it defines none.
    static std::shared_ptr<weapon> homingMissile() {
        std::shared_ptr<weapon> missile;
        for (const auto& w : weaponList)
            if (w->homing != 0) missile = w;
        return missile;
    }
    // The chat tab opened and its handle question answered with Enter.
    void openChat(StationComputer& computer) {
        frame(computer, tab(5));
        input_->addFrame({});
        input_->addFrame(testing::keyHitsFrame({key::kEnter}));
        computer.step();
    }
    // A chat reply of `bytes` bytes of one-letter lines: "a\nb\na\nb\n...".
    static std::string chatFlood(size_t bytes) {
        std::string flood;
        flood.reserve(bytes);
        while (flood.size() < bytes) flood += "a\nb\n";
        return flood;
    }
    // The computer on the equipment shop with every row revealed.
    void openShop(StationComputer& computer) {
        frame(computer, tab(2));
        for (int i = 0; i < 40; ++i) frame(computer, testing::mouseAtFrame(5, 5));
    }
    // A click on the button at column offset dx (from the page's x + 40) of the shop row whose top is y.
    bool clickShopAt(StationComputer& computer, int y, int dx) {
        return frame(computer, clickAt(kShopX + dx + 10, y + 8));
    }
    // The same on the row-th weapon.
    bool clickShop(StationComputer& computer, int row, int dx) {
        return clickShopAt(computer, kFirstShopRow + 17 * row, dx);
    }
    static std::vector<std::string> drawnTexts() {
        std::vector<std::string> found;
        for (const auto& call : testing::recordedCallsOf(platform::DrawKind::Text)) found.push_back(call.text);
        return found;
    }
    static bool drew(const std::string& text) {
        const auto texts = drawnTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // A caption too wide for its box (the test font is wide) is drawn cut, ending in "...".
    static bool drewStarting(const std::string& prefix) {
        const auto texts = drawnTexts();
        return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(prefix, 0) == 0; });
    }
    // An upgrade of the data set that can be fitted more than once, takes cargo room, costs money and clashes
    // with nothing; none when there is no such upgrade.
    static std::shared_ptr<upgrade> repeatableUpgrade() {
        std::shared_ptr<upgrade> many;
        for (const auto& u : upgradeList)
            if (u->once == 0 && u->cargoSpaceTaken > 0 && u->cost > 0 && u->incompat.empty()) many = u;
        return many;
    }
    static std::shared_ptr<weapon> gun(const char* name) {
        auto w = getWeaponByName(name);
        EXPECT_TRUE(w && w->homing == 0) << name;
        return w;
    }

    std::shared_ptr<system> home_;
    std::shared_ptr<station> station_;
    std::shared_ptr<playerControlled> player_;
};

TEST_F(StationComputerTest, OpensOnTheNewsAndTheTabsSwitchPages) {
    auto article = composeNewsArticle("Pirates seen near Korva", "Stay docked.");
    currentNews.push_back(article);
    StationComputer computer;
    EXPECT_EQ(computerMode, "station");
    platform::recordingBackend()->clearCalls();
    EXPECT_FALSE(frame(computer));
    EXPECT_EQ(computerPage, "news");
    EXPECT_TRUE(drew("PIRATES SEEN NEAR KORVA"));
    EXPECT_TRUE(drew("KORVA / ANDINTI"));

    struct Case {
        int slot, width;
        const char* page;
    };
    for (const Case& c : {Case{0, 64, "goods"}, Case{1, 64, "ships"}, Case{2, 64, "upgrades"}, Case{5, 124, "system"},
                          Case{4, 64, "news"}}) {
        SCOPED_TRACE(c.page);
        EXPECT_FALSE(frame(computer, tab(c.slot, c.width)));
        EXPECT_EQ(computerPage, c.page);
    }

    // An in-game page over the computer takes the clicks.
    activeScreen = 1;
    frame(computer, tab(0));
    EXPECT_EQ(computerPage, "news");
}

TEST_F(StationComputerTest, ArrowKeysCycleThePagesAndSkipTheWantedListAtPirateStations) {
    const std::vector<std::string> lawful{"goods", "ships", "upgrades", "news", "system", "goods"};
    const std::vector<std::string> pirate{"goods", "ships", "upgrades", "news", "goods"};
    for (int isPirate : {0, 1}) {
        SCOPED_TRACE(isPirate);
        station_->pirateStation = isPirate;
        StationComputer computer;
        computerPage = "goods";
        std::vector<std::string> seen{computerPage};
        for (size_t i = 1; i < (isPirate ? pirate : lawful).size(); ++i) {
            frame(computer, testing::keyHitsFrame({key::kRight}));
            seen.push_back(computerPage);
        }
        EXPECT_EQ(seen, isPirate ? pirate : lawful);
        frame(computer, testing::keyHitsFrame({key::kLeft}));
        EXPECT_EQ(computerPage, isPirate ? "news" : "system");
        // The wanted-pirates tab is not shown at a pirate station.
        platform::recordingBackend()->clearCalls();
        frame(computer);
        EXPECT_EQ(drewStarting("WANTED PI"), isPirate == 0);
    }
}

TEST_F(StationComputerTest, TheShipsTabIgnoresClicksAtTheWalkerBase) {
    walkerBase = station::Create<tbase>("data/images/stations/station_a.png", "Walker", 0, 0, home_);
    player_->nearestStation = walkerBase;
    StationComputer computer;
    frame(computer, tab(1));
    EXPECT_EQ(computerPage, "news");
    frame(computer, tab(0));
    frame(computer, testing::keyHitsFrame({key::kRight}));
    EXPECT_EQ(computerPage, "ships");
}

TEST_F(StationComputerTest, LogoutAndEscapeCloseTheComputerWithoutPresentingThatFrame) {
    for (const platform::ScriptedFrame& leave : std::vector<platform::ScriptedFrame>{clickAt(658 + 30, 512 + 8), testing::keyHitsFrame({key::kEscape})}) {
        computerExit = 0;
        StationComputer computer;
        EXPECT_FALSE(frame(computer));
        const int presented = platform::recordingBackend()->framesPresented();
        EXPECT_TRUE(frame(computer, leave));
        EXPECT_EQ(platform::recordingBackend()->framesPresented(), presented);
        computer.finish();
        EXPECT_EQ(computerMode, "");
        EXPECT_EQ(computerExit, 1);
    }
}

TEST_F(StationComputerTest, InALargerWindowTheTerminalStaysAtTheTopLeftAsTheInteriorDoes) {
    platform::closeGraphics();
    ASSERT_TRUE(platform::openGraphics(1024, 768));
    StationComputer computer;
    frame(computer, tab(2));
    EXPECT_EQ(computerPage, "upgrades") << "the tab where the design screen puts it";
    EXPECT_TRUE(frame(computer, clickAt(658 + 30, 512 + 8))) << "LOGOUT";
    computer.finish();
}

TEST_F(StationComputerTest, TheChatTabFetchesPostsSendsTypedLinesAndStopsOnEscape) {
    LoopbackHttpService service([](const std::string& request) {
        if (request.find("option=getchat") != std::string::npos)
            return LoopbackHttpService::ok("zed\n12/05 10:01\nanyone docked at Korva?\n");
        return LoopbackHttpService::ok("ok\n");
    });
    ASSERT_TRUE(platform::loadOlkaLibrary());
    platform::chatLibrary.OLKA__SetServer(service.address());
    onlineChatEnabled = 1;
    StationComputer computer;
    frame(computer, tab(6, 124));
    EXPECT_EQ(computerPage, "system") << "the wanted pirates move one slot on for the chat tab";
    frame(computer, tab(5));
    ASSERT_EQ(computerMode, "chat");

    // The handle question, answered with its proposal.
    input_->addFrame({});
    input_->addFrame(testing::keyHitsFrame({key::kEnter}));
    computer.step();
    EXPECT_EQ(computer.chatHandle().rfind("anon_", 0), 0u) << computer.chatHandle();

    const auto until = [&](auto done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            frame(computer);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    };
    ASSERT_TRUE(until([] { return messagePosts.size() == 1; }));
    platform::recordingBackend()->clearCalls();
    frame(computer);
    EXPECT_TRUE(drew("anyone docked at Korva?"));
    EXPECT_TRUE(drewStarting("STOP")) << "STOP CHAT, cut to fit";
    EXPECT_FALSE(drewStarting("LOG"));

    // One typed character a frame, then Enter.
    for (const char c : std::string("hi\r")) {
        platform::ScriptedFrame typed;
        typed.typed = std::string(1, c);
        frame(computer, typed);
    }
    EXPECT_EQ(computer.chat().line, "");
    ASSERT_TRUE(until([&] { return service.requests().size() >= 3; }));
    EXPECT_EQ(service.requests()[2].rfind("GET /OLKA_Chat.php?option=setchat&msg=hi&author=anon_", 0), 0u)
        << service.requests()[2];

    frame(computer, testing::keyHitsFrame({key::kEscape}));
    EXPECT_EQ(computerMode, "station");
    EXPECT_EQ(computerExit, 0) << "Escape leaves the chat, not the computer";
    frame(computer, tab(5));
    frame(computer, clickAt(658 + 30, 512 + 8));
    EXPECT_EQ(computerMode, "station") << "STOP CHAT";
    EXPECT_EQ(computerExit, 0);
}

// The computer's chat asks for a handle on every visit, whatever the chat page's handle is: the question takes
// the typed "x" and the Escape queued for it, and answers "cancel".
TEST_F(StationComputerTest, TheComputerAsksForAChatHandleOnEveryVisit) {
    onlineChatEnabled = 1;
    chatHandle = "ace";
    for (int visit = 1; visit <= 2; ++visit) {
        StationComputer computer;
        frame(computer, tab(5));
        ASSERT_EQ(computerMode, "chat");
        platform::ScriptedFrame typed;
        typed.typed = "x";
        input_->addFrame(typed);
        input_->addFrame(testing::keyHitsFrame({key::kEscape}));
        computer.step();
        EXPECT_EQ(computer.chatHandle(), "cancel") << visit;
        EXPECT_EQ(computer.chat().line, "") << visit;
        computer.finish();
    }
    EXPECT_EQ(chatHandle, "ace") << "the chat page keeps its own";
}

// A typed letter arrives both as a character and as a key hit; the chat line takes it and the HUD's shortcuts
// (P personal page, M map, S ship page, R arm a missile) must not see it.
TEST_F(StationComputerTest, LettersTypedIntoTheChatOpenNoPageAndArmNoMissile) {
    onlineChatEnabled = 1;
    const std::shared_ptr<weapon> missile = homingMissile();
    ASSERT_TRUE(missile);
    player_->missilesOnBoard.add(missile);
    StationComputer computer;
    frame(computer, tab(5));
    ASSERT_EQ(computerMode, "chat");
    input_->addFrame({});
    input_->addFrame(testing::keyHitsFrame({key::kEnter}));
    computer.step();
    ASSERT_FALSE(computer.chatHandle().empty());

    for (const char c : std::string("pmsr")) {
        platform::ScriptedFrame typed = testing::keyHitsFrame({key::letter(static_cast<char>(std::toupper(c)))});
        typed.typed = std::string(1, c);
        frame(computer, typed);
        EXPECT_EQ(activeScreen, kNoPage) << c;
    }
    EXPECT_EQ(computer.chat().line, "pmsr");
    EXPECT_FALSE(player_->armedMissile);
    // The terminal still takes clicks: STOP CHAT leaves the chat.
    frame(computer, clickAt(658 + 30, 512 + 8));
    EXPECT_EQ(computerMode, "station");
    player_->missilesOnBoard.clear();
}

// A reply of millions of short lines (from the service or anything between it and the player) once became one
// post a line, each drawn every frame: a megabyte stopped the game for a minute and a half. The reply is read and
// split off the frame, the board keeps the newest posts and the frame draws those: every frame, while the reply
// comes and is taken in and then with the full board, stays well under 50 ms.
TEST_F(StationComputerTest, AChatReplyOfMillionsOfLinesKeepsTheFramesShort) {
    constexpr int kFramesWithTheBoard = 100;
    for (const size_t bytes : {size_t{1} << 20, platform::kMaxChatReplyBytes}) {
        SCOPED_TRACE(bytes);
        const std::string flood = chatFlood(bytes);
        LoopbackHttpService service([&flood](const std::string&) { return LoopbackHttpService::ok(flood); });
        ASSERT_TRUE(platform::loadOlkaLibrary());
        platform::chatLibrary.OLKA__SetServer(service.address());
        onlineChatEnabled = 1;
        StationComputer computer;
        openChat(computer);
        ASSERT_EQ(computerMode, "chat");

        // Each frame starts with nothing recorded, as a screen starts blank: the recorder's own growth over
        // hundreds of frames is no part of a frame's cost.
        auto slowest = std::chrono::steady_clock::duration::zero();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int withTheBoard = 0;
        while (withTheBoard < kFramesWithTheBoard && std::chrono::steady_clock::now() < deadline) {
            platform::recordingBackend()->clearCalls();
            const auto started = std::chrono::steady_clock::now();
            frame(computer);
            slowest = std::max(slowest, std::chrono::steady_clock::now() - started);
            if (!messagePosts.empty()) ++withTheBoard;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(messagePosts.size(), kMaxMessagePosts) << "the newest posts only";
        // The reply's last post comes first: line n of the flood reads "a" for odd n, "b" for even n.
        const size_t lines = bytes / 2, last = (lines - 1) / 3 * 3 + 1;
        const auto line = [lines](size_t n) { return n > lines ? "" : n % 2 == 1 ? "a" : "b"; };
        EXPECT_EQ(messagePosts.front().author, line(last));
        EXPECT_EQ(messagePosts.front().date, line(last + 1));
        EXPECT_EQ(messagePosts.front().msg, line(last + 2));

        // The last frame: each post kept draws its author, date and text with a shadow.
        const auto texts = drawnTexts();
        const auto postTexts = std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t == "a" || t == "b"; });
        EXPECT_GT(postTexts, 0);
        EXPECT_LE(postTexts, static_cast<std::ptrdiff_t>(6 * kMaxMessagePosts));
        // The worst frame of all, none left out. The sanitized debug build runs the same frame many times slower
        // (its worst was 74 ms on a loaded machine); there the bound only tells seconds from milliseconds.
#if defined(__SANITIZE_ADDRESS__)
        EXPECT_LT(slowest, std::chrono::milliseconds(500));
#else
        EXPECT_LT(slowest, std::chrono::milliseconds(50));
#endif
        RecordProperty("slowest_frame_ms_" + std::to_string(bytes),
                       std::to_string(std::chrono::duration<double, std::milli>(slowest).count()));
        clearMessagePosts();
        platform::unloadOlkaLibrary();
    }
}

// SIGTERM while a 10 MB reply of short lines is on its way in or being taken in (the signal goes this many ms after
// the request came): the next frame ends the game through its exit handlers (status 0), and the transfer in flight
// does not hold the end up. The game runs in a fresh process, which notes when the signal went (the monotonic clock
// is the machine's) in a file named in the environment it inherits.
class ChatSigtermTest : public StationComputerTest, public ::testing::WithParamInterface<int> {};

TEST_P(ChatSigtermTest, SigtermDuringAFloodOfAChatReplyEndsTheGamePromptly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr const char* kSignalTimeFile = "VOIDREND_TEST_SIGNAL_TIME_FILE";
    setenv(kSignalTimeFile, (std::filesystem::current_path() / "signal_time").c_str(), 0);
    const std::string signalTimeFile = std::getenv(kSignalTimeFile);
    const int delayMs = GetParam();
    std::filesystem::remove(signalTimeFile);
    EXPECT_EXIT(
        {
            platform::catchEndSignals();
            const std::string flood = chatFlood(platform::kMaxChatReplyBytes);
            LoopbackHttpService service([&](const std::string&) {
                std::thread([&signalTimeFile, delayMs] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                    std::ofstream(signalTimeFile) << std::chrono::steady_clock::now().time_since_epoch().count();
                    kill(getpid(), SIGTERM);
                }).detach();
                return LoopbackHttpService::ok(flood);
            });
            platform::loadOlkaLibrary();
            platform::chatLibrary.OLKA__SetServer(service.address());
            onlineChatEnabled = 1;
            StationComputer computer;
            openChat(computer);
            // The frames go on as the game's do; returning from here fails the test.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (std::chrono::steady_clock::now() < deadline) {
                frame(computer);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        },
        ::testing::ExitedWithCode(0), "");
    std::ifstream stamp(signalTimeFile);
    std::chrono::steady_clock::rep signalled = 0;
    const bool sent = static_cast<bool>(stamp >> signalled);
    std::filesystem::remove(signalTimeFile);
    unsetenv(kSignalTimeFile);
    ASSERT_TRUE(sent) << "no signal was sent";
    const auto took = std::chrono::steady_clock::now() -
                      std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(signalled));
    // A frame, the exit handlers, the transfer abandoned and the process reaped; generous for a loaded machine and
    // the sanitizers (the game once went 30 s unanswered).
    EXPECT_LT(took, std::chrono::seconds(5));
    RecordProperty("sigterm_to_end_ms", std::to_string(std::chrono::duration<double, std::milli>(took).count()));
}

INSTANTIATE_TEST_SUITE_P(AtTimesDuringTheReply, ChatSigtermTest, ::testing::Values(0, 100, 300));

TEST_F(StationComputerTest, EachVisitLowersTheNewMarkOfTheStationsUpgrades) {
    station_->upgradesAvailableToBuy.add(upgradeList[0]);
    station_->upgradesAvailableToBuy.add(upgradeList[1]);
    upgradeList[0]->newValue = 2;
    upgradeList[1]->newValue = 0;
    for (int expected : {1, 0, 0}) {
        StationComputer computer;
        EXPECT_EQ(upgradeList[0]->newValue, expected);
        EXPECT_EQ(upgradeList[1]->newValue, 0);
    }
}

TEST_F(StationComputerTest, AConsoleTitleIsTheUnrotatedHudPieceWithItsTextInWhite) {
    const platform::ImagePtr kept = hudPieceImage;
    hudPieceImage = platform::createImage(64, 16, 2);
    platform::setColor(255, 0, 0);
    platform::setRotation(45);
    platform::recordingBackend()->clearCalls();
    drawConsoleTitle("GOODS");

    const auto images = testing::recordedCallsOf(platform::DrawKind::Image);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].image, hudPieceImage);
    EXPECT_EQ(images[0].frame, 0);
    EXPECT_EQ(std::make_pair(images[0].x, images[0].y), std::make_pair(0.0f, 0.0f));
    EXPECT_EQ(images[0].state.rotation, 0);
    const auto texts = testing::recordedCallsOf(platform::DrawKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "GOODS");
    EXPECT_EQ(std::make_pair(texts[0].x, texts[0].y), std::make_pair(6.0f, 6.0f));
    EXPECT_EQ(texts[0].state.red + texts[0].state.green + texts[0].state.blue, 765);
    hudPieceImage = kept;
}

TEST_F(StationComputerTest, WelcomeLinesNameTheStation) {
    for (int i = 0; i < 20; ++i) {
        const std::string line = pickWelcomeLine(*station_);
        EXPECT_TRUE(line.find("Korva") != std::string::npos || line.find("please") == 0 ||
                    line.find("welcome, welcome") == 0)
            << line;
    }
}

TEST_F(StationComputerTest, RepairAnswersForAWholeShipAndRefusesWithoutMoney) {
    // Enter answers each question with its first answer.
    player_->repair();
    ASSERT_EQ(player_->getDamageQuote(), 0);
    StationComputer computer;
    platform::recordingBackend()->clearCalls();
    input_->addFrame(tab(3));
    input_->addFrame(testing::keyHitsFrame({key::kEnter}));
    clock_.advance(20);
    computer.step();
    EXPECT_TRUE(drewStarting("YOUR SHIP IS NOT"));  // the dialog draws its question wrapped in lines

    player_->hull = 40;
    ASSERT_GT(player_->getDamageQuote(), 0);
    player_->money = 1;
    platform::recordingBackend()->clearCalls();
    input_->addFrame(tab(3));
    input_->addFrame(testing::keyHitsFrame({key::kEnter}));
    input_->addFrame(testing::keyHitsFrame({key::kEnter}));
    computer.step();
    EXPECT_TRUE(drewStarting("YOU COULDN'T AFFORD"));
    EXPECT_EQ(player_->money, 1);
    EXPECT_GT(player_->getDamageQuote(), 0);

    player_->money = 100000;
    const int32_t cost = player_->getDamageCost();
    input_->addFrame(tab(3));
    for (int i = 0; i < 3; ++i) input_->addFrame(testing::keyHitsFrame({key::kEnter}));
    computer.step();
    EXPECT_EQ(player_->money, 100000 - cost);
    EXPECT_EQ(player_->getDamageQuote(), 0);
}

TEST_F(StationComputerTest, BuyingAGunTakesTheMoneyAndFitsItSellingPaysItBack) {
    const auto pulse = gun("pulse laser");
    station_->weaponsAvailable.add(pulse);
    StationComputer computer;
    openShop(computer);
    ASSERT_EQ(computerPage, "upgrades");

    clickShop(computer, 0, 337);  // FRONT
    EXPECT_EQ(player_->currentWeapon, pulse);
    EXPECT_EQ(player_->money, 100000 - pulse->cost);
    EXPECT_EQ(player_->weaponSpeed, pulse->ticker);
    EXPECT_EQ(player_->weaponticker, pulse->ticker);
    EXPECT_EQ(testing::lastInformation(), "THE PULSE LASER IS BEING FITTED TO THE SHIP'S FRONT MOUNTING.");

    clickShop(computer, 0, 383);  // TURRET
    EXPECT_EQ(player_->turretWeapon, pulse);
    frame(computer, testing::mouseAtFrame(5, 5));
    EXPECT_TRUE(drewStarting("FNT/"));

    // Sold from the front first, then from the turret, each for the full price.
    clickShop(computer, 0, 429);
    EXPECT_EQ(player_->currentWeapon, nullptr);
    EXPECT_EQ(player_->turretWeapon, pulse);
    EXPECT_EQ(player_->weaponSpeed, 0);
    EXPECT_EQ(player_->money, 100000 - pulse->cost);
    EXPECT_EQ(testing::lastInformation(), "YOUR PULSE LASER IS BEING REMOVED FROM THE SHIP'S FRONT MOUNTING.");
    clickShop(computer, 0, 429);
    EXPECT_EQ(player_->turretWeapon, nullptr);
    EXPECT_EQ(player_->money, 100000);
    clickShop(computer, 0, 429);
    EXPECT_EQ(player_->money, 100000);
}

// The status bar's money counts down to what a purchase left within the computer's own frames.
TEST_F(StationComputerTest, TheStatusBarShowsTheMoneyLeftAfterAPurchase) {
    const int32_t animated = settingsInts[kSettingAnimateMoney];
    settingsInts[kSettingAnimateMoney] = 1;
    const auto pulse = gun("pulse laser");
    station_->weaponsAvailable.add(pulse);
    StationComputer computer;
    openShop(computer);
    EXPECT_TRUE(drew(formatMoney(100000)));
    clickShop(computer, 0, 337);  // FRONT
    ASSERT_EQ(player_->money, 100000 - pulse->cost);
    for (int i = 0; i < 120; ++i) frame(computer, testing::mouseAtFrame(5, 5));
    platform::recordingBackend()->clearCalls();
    frame(computer, testing::mouseAtFrame(5, 5));
    EXPECT_TRUE(drew(formatMoney(player_->money))) << "the money left is shown";
    EXPECT_FALSE(drew(formatMoney(100000)));
    settingsInts[kSettingAnimateMoney] = animated;
}

TEST_F(StationComputerTest, AGunIsRefusedWithoutMoneyAnOccupiedMountingOrATurretPoint) {
    const auto pulse = gun("pulse laser"), ion = gun("ion cannon");
    station_->weaponsAvailable.add(pulse);
    StationComputer computer;
    openShop(computer);

    player_->money = pulse->cost - 1;
    player_->turretPoint = 0;
    clickShop(computer, 0, 337);
    clickShop(computer, 0, 383);
    EXPECT_EQ(player_->currentWeapon, nullptr);
    EXPECT_EQ(player_->money, pulse->cost - 1);

    player_->money = 100000;
    clickShop(computer, 0, 383);
    EXPECT_EQ(player_->turretWeapon, nullptr);
    player_->currentWeapon = ion;
    clickShop(computer, 0, 337);
    EXPECT_EQ(player_->currentWeapon, ion);
    EXPECT_EQ(player_->money, 100000);
}

TEST_F(StationComputerTest, MissilesFillTheLauncherAndAreSoldOneAtATime) {
    const std::shared_ptr<weapon> missile = homingMissile();
    ASSERT_TRUE(missile);
    station_->weaponsAvailable.clear();  // the missile's row alone
    station_->weaponsAvailable.add(missile);
    StationComputer computer;
    openShop(computer);
    // The FITTED column: the number carried, or "NO" while the launcher holds none of it.
    const auto fittedShown = [&](const std::string& text) {
        platform::recordingBackend()->clearCalls();
        frame(computer, testing::mouseAtFrame(5, 5));
        return drew(text);
    };
    EXPECT_TRUE(fittedShown("NO"));
    EXPECT_FALSE(drew("0"));

    for (int i = 0; i < 3; ++i) clickShop(computer, 0, 337);
    EXPECT_EQ(player_->missilesOnBoard.size(), 2u);  // the launcher holds two
    EXPECT_TRUE(fittedShown("2"));
    EXPECT_FALSE(drew("NO"));
    EXPECT_EQ(player_->money, 100000 - 2 * missile->cost);
    clickShop(computer, 0, 429);
    EXPECT_EQ(player_->missilesOnBoard.size(), 1u);
    EXPECT_EQ(player_->money, 100000 - missile->cost);
}

TEST_F(StationComputerTest, HeldBuyFitsAnUpgradeEvery160msAndSellPaysBackItsCost) {
    const auto many = repeatableUpgrade();
    ASSERT_TRUE(many);
    station_->upgradesAvailableToBuy.add(many);
    StationComputer computer;
    openShop(computer);
    // No weapons: a gap, the upgrades bar and header, then the upgrade's row.
    const int row = kFirstShopRow + 3 * 17;
    // A frame takes 25 ms of the clock (20 here, 5 asleep): six frames hold the button for 125 ms.
    for (int i = 0; i < 6; ++i) frame(computer, holdAt(kShopX + 337 + 10, row + 8));
    EXPECT_EQ(player_->countUpgradesOwned(many->name), 1);
    EXPECT_EQ(player_->money, 100000 - many->cost);
    clock_.advance(200);
    frame(computer, holdAt(kShopX + 337 + 10, row + 8));
    EXPECT_EQ(player_->countUpgradesOwned(many->name), 2);

    clock_.advance(200);
    clickShopAt(computer, row, 383);
    EXPECT_EQ(player_->countUpgradesOwned(many->name), 1);
    EXPECT_EQ(player_->money, 100000 - many->cost);
}

TEST_F(StationComputerTest, UnderAnOpenPageTheUpgradeButtonsActAndTheMarketButtonsDoNot) {
    const auto many = repeatableUpgrade();
    ASSERT_TRUE(many);
    station_->upgradesAvailableToBuy.add(many);
    home_->stock_BaseCost.fill(10);
    home_->stock_BaseAvail.fill(50);
    StationComputer computer;
    openShop(computer);
    activeScreen = kShipInfoPage;
    const int row = kFirstShopRow + 3 * 17;
    clock_.advance(200);
    clickShopAt(computer, row, 337);
    EXPECT_EQ(player_->countUpgradesOwned(many->name), 1) << "BUY";
    clock_.advance(200);
    clickShopAt(computer, row, 383);
    EXPECT_EQ(player_->countUpgradesOwned(many->name), 0) << "SELL";
    EXPECT_EQ(player_->money, 100000);

    activeScreen = kNoPage;
    frame(computer, tab(0));
    for (int i = 0; i < 40; ++i) frame(computer, testing::mouseAtFrame(5, 5));
    activeScreen = kShipInfoPage;
    clock_.advance(200);
    frame(computer, clickAt(120 + 348 + 10, 118 + 20 + 8));  // BUY of the first good
    EXPECT_EQ(player_->cargo[0], 0);
    EXPECT_EQ(player_->money, 100000);
}

TEST_F(StationComputerTest, DataDiscsCostTheSystemsTechnologyAndAreBoughtOnce) {
    station_->dataDiscAvailable = {"data/discs/old maps.disc"};
    StationComputer computer;
    openShop(computer);
    EXPECT_TRUE(drew("DTDSC::/OLD MAPS//"));
    EXPECT_TRUE(drew("$175"));
    // No weapons or upgrades: a gap, the short "no upgrades" bar, a gap, the discs' bar and header, the disc.
    const int row = kFirstShopRow + 17 + 8 + 17 + 17 + 17;
    clickShopAt(computer, row, 472);
    clickShopAt(computer, row, 472);
    EXPECT_EQ(player_->record.ownedDataDiscs, std::vector<std::string>{"data/discs/old maps.disc"});
    EXPECT_EQ(player_->money, 100000 - 175);
    EXPECT_TRUE(drew("THERE ARE CURRENTLY NO UPGRADES AVAILABLE"));
}

TEST_F(StationComputerTest, TheGoodsMarketBuysAndSellsOneUnitPerClickAndRefuels) {
    const int32_t fuel = getGoodIndex("hydrogen fuel");
    home_->stock_BaseCost.fill(10);
    home_->stock_BaseAvail.fill(50);
    home_->stock_BaseCost[0] = 40;
    player_->fuel = 2.5f;
    player_->fuelcells = 3;
    StationComputer computer;
    frame(computer, tab(0));
    for (int i = 0; i < 40; ++i) frame(computer, testing::mouseAtFrame(5, 5));
    const int firstRow = 118 + 20;
    clock_.advance(200);
    frame(computer, clickAt(120 + 348 + 10, firstRow + 8));  // BUY titanium
    EXPECT_EQ(player_->cargo[0], 1);
    EXPECT_EQ(player_->money, 100000 - 40);
    clock_.advance(200);
    frame(computer, clickAt(120 + 414 + 10, firstRow + 8));  // SELL it
    EXPECT_EQ(player_->cargo[0], 0);
    EXPECT_EQ(player_->money, 100000);

    frame(computer, clickAt(630, 168));  // REFUEL: one tonne, capped at the tank
    EXPECT_EQ(player_->fuel, 3.0f);
    EXPECT_EQ(player_->money, 100000 - home_->stock_BaseCost[fuel]);
    frame(computer, clickAt(630, 168));
    EXPECT_EQ(player_->money, 100000 - home_->stock_BaseCost[fuel]);
}

TEST_F(StationComputerTest, BuyingAShipTradesTheOldOneInForAFreshShip) {
    ASSERT_GE(shipKinds.size(), 2u);
    const auto kind = shipKinds[0];
    kind->randomID = "KX-42";
    station_->shipsAvailableToBuy.add(kind);
    player_->cost = 1000;
    player_->currentWeapon = gun("pulse laser");
    player_->cargo[3] = 7;
    const platform::ScriptedFrame buy = clickAt(177 + 20, 220 + 8);  // the first cell's BUY

    struct Case {
        const char* what;
        int32_t money, stage;
        bool bought;
    };
    for (const Case& c : {Case{"one dollar short", kind->cost - 1000 - 1, 0, false},
                          Case{"a stolen ship at plot stage 2", kind->cost, 2, false},
                          Case{"exactly the difference", kind->cost - 1000, 0, true}}) {
        SCOPED_TRACE(c.what);
        player_->money = c.money;
        storyVars[kStoryStage] = c.stage;
        StationComputer computer;
        frame(computer, tab(1));
        for (int i = 0; i < 3; ++i) frame(computer, testing::mouseAtFrame(5, 5));
        // The purchase asks first; Enter takes the first answer ("buy", or "Alright" for the stolen ship).
        input_->addFrame(buy);
        input_->addFrame(testing::keyHitsFrame({key::kEnter}));
        clock_.advance(20);
        computer.step();
        EXPECT_EQ(station_->shipsAvailableToBuy.contains(kind), !c.bought);
        EXPECT_EQ(player_->name == "KX-42", c.bought);
    }
    EXPECT_EQ(player_->money, 0);
    EXPECT_EQ(player_->currentWeapon, nullptr);
    EXPECT_EQ(player_->cargo[3], 0);
    EXPECT_EQ(player_->cargo[getGoodIndex("hydrogen fuel")], 2);
    EXPECT_EQ(player_->fuel, static_cast<float>(player_->fuelcells));
    EXPECT_EQ(testing::lastInformation(), "A NEW SHIP HAS BEEN BOUGHT AND IS DOCKED IN THE STATION HANGAR. IT'S FUELLED UP!");
}

TEST_F(StationComputerTest, HoldingInfoShowsThePanelAndLettingGoDropsItsPicture) {
    const auto pulse = gun("pulse laser");
    station_->weaponsAvailable.add(pulse);
    pulse->image2 = nullptr;
    StationComputer computer;
    openShop(computer);
    const auto holdInfo = holdAt(kShopX + 475 + 20, kFirstShopRow + 8);
    frame(computer, holdInfo);
    EXPECT_EQ(weaponInfo, pulse);
    EXPECT_TRUE(pulse->image2);  // loaded now, drawn from the next frame on
    platform::recordingBackend()->clearCalls();
    frame(computer, holdInfo);
    EXPECT_TRUE(drew("PULSE LASER"));

    frame(computer, testing::mouseAtFrame(kShopX + 475 + 20, kFirstShopRow + 8));
    EXPECT_EQ(weaponInfo, nullptr);
    EXPECT_FALSE(pulse->image2);
    frame(computer, holdInfo);
    EXPECT_TRUE(pulse->image2);
}

// The upgrade panel's picture is dropped at the start of every frame and loaded again while INFO is held.
TEST_F(StationComputerTest, AHeldUpgradeInfoLoadsItsPictureAnewEveryFrameAndLettingGoDropsIt) {
    ASSERT_FALSE(upgradeList.empty());
    const auto u = upgradeList.first();
    station_->upgradesAvailableToBuy.add(u);
    ASSERT_TRUE(platform::savePixmapPNG(platform::Pixmap(8, 8), "info.png"));
    u->upgradeImageFile = "info.png";
    u->image = nullptr;
    StationComputer computer;
    openShop(computer);
    const auto holdInfo = holdAt(kShopX + 475 + 20, kFirstShopRow + 3 * 17 + 8);
    frame(computer, holdInfo);
    ASSERT_EQ(upgradeInfo, u);
    const auto picture = u->image;
    ASSERT_TRUE(picture);
    frame(computer, holdInfo);
    ASSERT_TRUE(u->image);
    EXPECT_NE(u->image, picture) << "loaded again";
    frame(computer, testing::mouseAtFrame(kShopX + 475 + 20, kFirstShopRow + 3 * 17 + 8));
    EXPECT_FALSE(u->image) << "dropped once let go";
}

TEST_F(StationComputerTest, TheBasicTractorBeamIsPutOnSaleOnce) {
    auto beam = std::make_shared<upgrade>();
    beam->name = "M2 WINCHESTER BASIC TRACTOR BEAM";
    upgradeList.add(beam);
    ensureBasicTractorBeam();
    ensureBasicTractorBeam();
    EXPECT_EQ(station_->upgradesAvailableToBuy.size(), 1u);
    EXPECT_TRUE(station_->upgradesAvailableToBuy.contains(beam));
}

TEST_F(StationComputerTest, SellAllEmptiesTheHoldAtTheLocalPrices) {
    home_->stock_BaseCost.fill(10);
    home_->stock_BaseCost[2] = 0;
    player_->cargo[1] = 3;
    player_->cargo[2] = 4;
    StationComputer computer;
    frame(computer, tab(0));
    frame(computer, clickAt(630, 186));
    EXPECT_EQ(player_->cargo[1], 0);
    EXPECT_EQ(player_->cargo[2], 0);
    EXPECT_EQ(player_->money, 100000 + 30);
}

TEST_F(StationComputerTest, TheShipyardsDetailViewTurnsTheShipWithTheArrowsUntilBack) {
    const auto kind = shipKinds[0];
    ASSERT_GT(kind->turnSpeed, 0);
    kind->previous = describeUsedShip(*kind);
    station_->shipsAvailableToBuy.add(kind);
    StationComputer computer;
    frame(computer, tab(1));
    frame(computer);
    frame(computer, clickAt(101 + 20, 220 + 8));  // the first cell's VIEW
    ASSERT_EQ(shipyardSelection, kind);
    platform::recordingBackend()->clearCalls();
    platform::ScriptedFrame left;
    left.hits = left.held = {key::kLeft};
    frame(computer, left);
    EXPECT_EQ(computerPage, "ships");
    EXPECT_EQ(shipyardHeading, -kind->turnSpeed);
    EXPECT_TRUE(drew("DEALER COMMENTS:"));
    frame(computer, clickAt(620 + 20, 444 + 8));  // BACK
    EXPECT_EQ(shipyardSelection, nullptr);
}

}  // namespace
}  // namespace game
