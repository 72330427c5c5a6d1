// The online chat page on the recording screen: the handle asked once, the typed line's editing, the line sent
// with the player's description as a safe request, and the chat shown offline (there is no chat service).
#include <gtest/gtest.h>

#include <regex>

#include "game/frontend/chat_screen.h"
#include "platform/chat_client.h"
#include "tests/game/info_pages_fixture.h"

namespace game {
namespace {

class ChatScreen : public testing::InfoPagesTest {
protected:
    ChatScreen() : InfoPagesTest(kChatPage) {}
    void TearDown() override {
        chatPage = {};
        InfoPagesTest::TearDown();
    }
    // The page past its handle question, chatting.
    void startChatting() {
        chatPage.handle = "ace";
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
    EXPECT_TRUE(std::regex_match(chatPage.handle, std::regex("anon_[1-9][0-9]{0,3}"))) << chatPage.handle;
    EXPECT_EQ(chatPage.state, "chat");

    // Closed with its "X" and opened again: no second question.
    clickAt(269 + 8, kTop + 7 + 8);
    EXPECT_EQ(activeScreen, kNoPage);
    EXPECT_EQ(chatPage.state, "begin");
    const std::string handle = chatPage.handle;
    activeScreen = kChatPage;
    frame();
    EXPECT_EQ(chatPage.handle, handle);
    EXPECT_EQ(chatPage.state, "chat");

    chatPage = {};
    queue(testing::keyHitsFrame({platform::key::kEscape}));
    frame();
    EXPECT_EQ(chatPage.handle, "cancel");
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
    holdFrame(37);  // Left
    type("x");
    EXPECT_EQ(chatPage.line, "abxc");
}

TEST_F(ChatScreen, PostsAreFetchedOnlyWhileNoLineIsTypedAndTheChatShowsOffline) {
    startChatting();
    EXPECT_EQ(chatPage.pollCountdown, 0);
    frame();  // the first fetch
    EXPECT_EQ(chatPage.pollCountdown, 500);
    frame();  // its answer: no chat service
    EXPECT_EQ(chatPage.fetchState, platform::kChatOffline);
    EXPECT_EQ(textAt(11, kTop + 40), "THE CHAT IS OFFLINE.");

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

TEST_F(ChatScreen, ASentLineCannotChangeItsRequest) {
    EXPECT_EQ(chatSendRequest("hi & bye=1", "ace", "Chej", 3, 12),
              "OLKA_Chat.php?option=setchat&msg=hi%20%26%20bye%3D1&author=ace%20%7C%20Sys%3A%20Chej%20%7C%20K%3A%203%20"
              "%7C%20XP%3A%2012");
}

}  // namespace
}  // namespace game
