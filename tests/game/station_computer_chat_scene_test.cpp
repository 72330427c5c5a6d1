// The station computer's chat mode drawn in a real window (the test run provides a virtual display) with the
// game's fonts and HUD pictures, its posts fetched from a loopback chat service, in the design screen's size and
// in the game's wider windows. Play never switches the chat on; the test sets its flag and binds the client. The chat mode flushes every key
// hit, the screenshot key's too, so the window is captured from outside; with VOIDREND_SCENE_SHOTS naming a
// folder the capture is also copied there.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include "game/base/graphics_mode.h"
#include "game/base/resources.h"
#include "game/frontend/info_pages.h"
#include "game/frontend/station_computer.h"
#include "game/ships/station.h"
#include "game/stations/message_posts.h"
#include "game/universe/star_system.h"
#include "platform/chat_client.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "tests/game/scripted_input.h"
#include "tests/game/terminal_scene_fixture.h"
#include "tests/platform/loopback_http_service.h"

namespace game {
namespace {

using testing_support::LoopbackHttpService;

// The window's width and height.
using WindowSize = std::pair<int, int>;

class StationChatSceneTest : public testing::TerminalSceneTest, public ::testing::WithParamInterface<WindowSize> {
protected:
    StationChatSceneTest() : TerminalSceneTest({"images/stations"}, GetParam().first, GetParam().second) {}
    void TearDown() override {
        onlineChatEnabled = 0;
        chatHandle.clear();
        clearMessagePosts();
        platform::unloadOlkaLibrary();
        TerminalSceneTest::TearDown();
    }
};

// In every window the terminal stands on the design screen at the window's top left, as the interior does.
TEST_P(StationChatSceneTest, TheChatTabShowsThePostsOfTheService) {
    const auto [width, height] = GetParam();
    LoopbackHttpService service([](const std::string&) {
        return LoopbackHttpService::ok(
            "zed | Sys: Tolv | K: 3 | XP: 40\n12/05 10:01\nanyone docked at Korva? prices are mad here\n"
            "ivy | Sys: Andinti | K: 0 | XP: 5\n12/05 10:04\nsold ore at Tolv for 90 a tonne\n"
            "zed | Sys: Tolv | K: 3 | XP: 40\n12/05 10:06\nthanks ivy\n");
    });
    ASSERT_TRUE(platform::loadOlkaLibrary());
    platform::chatLibrary.OLKA__SetServer(service.address());
    onlineChatEnabled = 1;

    dockAtKorva();
    computerExit = 0;

    StationComputer computer;
    const auto step = [&](platform::ScriptedFrame input) {
        input_->addFrame(std::move(input));
        clock_.advance(20);
        ASSERT_FALSE(computer.step());
    };
    step(testing::clickFrame(100 + 66 * 5 + 32, 105));  // the CHAT tab
    // The handle question, answered with its proposal.
    input_->addFrame(testing::mouseAtFrame(5, 5));
    input_->addFrame(testing::keyHitsFrame({platform::key::kEnter}));
    clock_.advance(20);
    ASSERT_FALSE(computer.step());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (messagePosts.size() < 3 && std::chrono::steady_clock::now() < deadline) {
        step(testing::mouseAtFrame(5, 5));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(messagePosts.size(), 3u);
    for (const char c : std::string("good luck")) {
        platform::ScriptedFrame typed = testing::mouseAtFrame(5, 5);
        typed.typed = std::string(1, c);
        step(typed);
    }
    const auto shot = capturedWindow(width == 800 ? std::string("station-chat.png")
                                                  : "station-chat-" + std::to_string(width) + "x" +
                                                        std::to_string(height) + ".png");
    computer.finish();

    ASSERT_TRUE(shot);
    const auto white = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
    EXPECT_GT(pixels(*shot, 106, 80 + 18, 300, 10, white), 15) << "the newest post's text";
    EXPECT_GT(pixels(*shot, 106, 80 + 66 + 18, 300, 10, white), 15) << "the oldest post's text";
    EXPECT_GT(pixels(*shot, 109, 470, 200, 12, white), 12) << "the typed line";
    EXPECT_GT(pixels(*shot, 658, 512, 64, 16, [](int r, int g, int b) { return g > r + 60 && g > b + 60; }), 300)
        << "the STOP CHAT button";
}

INSTANTIATE_TEST_SUITE_P(Windows, StationChatSceneTest,
                         ::testing::Values(WindowSize{800, 600}, WindowSize{1024, 768}, WindowSize{1280, 720}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace game
