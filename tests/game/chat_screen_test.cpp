// The online chat page on the recording screen: the handle asked once, the typed line's editing, and, against a
// loopback chat service, the posts fetched and shown, a line sent with the player's description as a safe
// request, and nonsense answered by keeping the posts, the page showing nothing of the failed fetch.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#include "game/frontend/chat_screen.h"
#include "game/stations/message_posts.h"
#include "platform/chat_client.h"
#include "tests/game/info_pages_fixture.h"
#include "tests/platform/loopback_http_service.h"

namespace game {
namespace {

using testing_support::LoopbackHttpService;

class ChatScreen : public testing::InfoPagesTest {
protected:
    ChatScreen() : InfoPagesTest(kChatPage) {}
    void TearDown() override {
        chatPage = {};
        chatHandle.clear();
        clearMessagePosts();
        platform::unloadOlkaLibrary();
        InfoPagesTest::TearDown();
    }
    static void bindChat(const LoopbackHttpService& service) {
        ASSERT_TRUE(platform::loadOlkaLibrary());
        platform::chatLibrary.OLKA__SetServer(service.address());
    }
    // Runs frames until the condition holds (the chat client answers on a thread of its own).
    template <class Condition>
    void frameUntil(Condition done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(done());
    }
    // The page past its handle question, chatting.
    void startChatting() {
        chatHandle = "ace";
        frame();
        ASSERT_EQ(chatPage.state, "chat");
    }
    // Types the text, one character a frame as the page reads them.
    void type(const std::string& text) {
        platform::ScriptedFrame typed;
        typed.typed = text;
        sample(typed);
        for (size_t i = 0; i < text.size(); ++i) frame();
    }
    // A frame with the key held down.
    void holdFrame(int key) {
        platform::ScriptedFrame held;
        held.held = {key};
        sample(held);
        frame();
        sample();
    }
};

TEST_F(ChatScreen, TheHandleIsAskedOnceWithAProposalAndEscapeGivesCancel) {
    queue(testing::keyHitsFrame({platform::key::kEnter}));
    frame();
    EXPECT_TRUE(std::regex_match(chatHandle, std::regex("anon_[1-9][0-9]{0,3}"))) << chatHandle;
    EXPECT_EQ(chatPage.state, "chat");

    // Closed with its "X" and opened again: no second question.
    clickAt(269 + 8, kTop + 7 + 8);
    EXPECT_EQ(activeScreen, kNoPage);
    EXPECT_EQ(chatPage.state, "begin");
    const std::string handle = chatHandle;
    activeScreen = kChatPage;
    frame();
    EXPECT_EQ(chatHandle, handle);
    EXPECT_EQ(chatPage.state, "chat");

    chatPage = {};
    chatHandle.clear();
    queue(testing::keyHitsFrame({platform::key::kEscape}));
    frame();
    EXPECT_EQ(chatHandle, "cancel");
}

TEST_F(ChatScreen, TheLineTakesFortyCharactersAndEditsAtTheCaret) {
    startChatting();
    type(std::string(45, 'a'));
    EXPECT_EQ(chatPage.line, std::string(40, 'a')) << "the 41st character is ignored";

    chatPage.line.clear(), chatPage.cursor = 0;
    type("bc~d");
    EXPECT_EQ(chatPage.line, "bcd") << "~ cannot be typed";
    holdFrame(36);  // Home
    type("a");
    EXPECT_EQ(chatPage.line, "abcd");
    holdFrame(35);  // End
    holdFrame(46);  // Delete at the end
    EXPECT_EQ(chatPage.line, "abcd");
    type("\b");
    EXPECT_EQ(chatPage.line, "abc");
    EXPECT_TRUE(drewText("> abc"));
    holdFrame(37);  // Left: no key moves the caret by one character
    type("x");
    EXPECT_EQ(chatPage.line, "abcx");
}

TEST_F(ChatScreen, PostsAreFetchedOnlyWhileNoLineIsTyped) {
    startChatting();
    EXPECT_EQ(chatPage.pollCountdown, 0);
    frame();  // the first fetch
    EXPECT_EQ(chatPage.pollCountdown, 500);
    type("h");
    chatPage.pollCountdown = 1;
    type("i");
    frame();
    EXPECT_LT(chatPage.pollCountdown, 0) << "no fetch while a line is typed";
    hitKeys({platform::key::kEnter});
    frame();
    EXPECT_EQ(chatPage.line, "");
    EXPECT_EQ(chatPage.cursor, 0);
    frame();
    EXPECT_EQ(chatPage.pollCountdown, 500) << "fetched again once the line is sent";
}

TEST_F(ChatScreen, TheServicesPostsAreShownAndATypedLineArrivesThere) {
    LoopbackHttpService service([](const std::string& request) {
        if (request.find("option=getchat") != std::string::npos)
            return LoopbackHttpService::ok("zed\n12/05 10:01\nfirst!\n ACE \n12/05 10:02\nhello zed\n");
        return LoopbackHttpService::ok("ok\n");
    });
    bindChat(service);
    startChatting();
    frameUntil([] { return messagePosts.size() == 2; });
    EXPECT_EQ(messagePosts[0].msg, "hello zed") << "the newest post first";
    EXPECT_EQ(messagePosts[1].author, "zed");
    EXPECT_TRUE(drewText("first!"));
    const platform::DrawCall own = textCall("hello zed");
    EXPECT_EQ(own.state.green, 255) << "the player's own post is green";
    EXPECT_EQ(own.state.red, 0);

    type("hi & bye");
    hitKeys({platform::key::kEnter});
    frame();
    frameUntil([&] { return service.requests().size() == 3; });
    EXPECT_EQ(service.requests()[1], "GET /OLKA_Chat.php?option=getchat HTTP/1.1") << "sending fetches first";
    EXPECT_EQ(service.requests()[2].rfind("GET /OLKA_Chat.php?option=setchat&msg=hi%20%26%20bye&author=ace%20%7C", 0),
              0u)
        << service.requests()[2];
}

// A failed fetch leaves the posts as they were; the page shows nothing for it (the session still records it for
// the station computer's chat mode, which words it).
TEST_F(ChatScreen, AServiceThatAnswersNonsenseLeavesThePostsAndThePageShowsNothingOfIt) {
    addMessagePost("zed", "12/05", "kept");
    LoopbackHttpService service([](const std::string&) { return std::string("HTTP/1.1 200 OK\r\n\r\n\x01\x02"); });
    bindChat(service);
    startChatting();
    frameUntil([] { return !chatPage.status.empty(); });
    frame();
    EXPECT_EQ(chatPage.status, "Unable to update the Chat! Error = " + std::to_string(platform::kChatBadReply));
    EXPECT_FALSE(drewText(chatPage.status));
    ASSERT_EQ(messagePosts.size(), 1u);
    EXPECT_TRUE(drewText("kept"));
}

TEST_F(ChatScreen, ASentLineCannotChangeItsRequest) {
    EXPECT_EQ(chatSendRequest("hi & bye=1", "ace", "Chej", 3, 12),
              "OLKA_Chat.php?option=setchat&msg=hi%20%26%20bye%3D1&author=ace%20%7C%20Sys%3A%20Chej%20%7C%20K%3A%203%20"
              "%7C%20XP%3A%2012");
}

}  // namespace
}  // namespace game
