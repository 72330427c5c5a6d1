// The online chat client against a loopback service: stubs until bound, replies split into lines, requests that
// never hold up the caller, and every kind of bad answer ending as a failed state instead of a crash or a hang.
#include "platform/chat_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "tests/platform/loopback_http_service.h"

namespace platform {
namespace {

using testing_support::LoopbackHttpService;

// The client is one global table, so a binding, delimiter or key set by one test could reach the
// next if TearDown did not unload the library.
class ChatClient : public ::testing::Test {
protected:
    void TearDown() override { unloadOlkaLibrary(); }

    // A failed ASSERT in here leaves only this helper; the calling test carries on. Loading comes
    // first because SetServer on the unbound table is just a stub.
    static void bindTo(const LoopbackHttpService& service) {
        ASSERT_TRUE(loadOlkaLibrary());
        chatLibrary.OLKA__SetServer(service.address());
    }
    // Pumps the client until the request under the id has finished; false after a generous wait.
    static bool finished(int32_t id) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            chatLibrary.OLKA_Update();
            // A finish is handed out once, so this call uses it up: after finished() returns true,
            // asking again for the same id gives 0.
            if (chatLibrary.OLKA_Receive(id) != 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // The check on finished() is an EXPECT, so after a timeout the state is still read and
    // returned, and the caller's own comparison runs too.
    static int32_t stateOf(int32_t id, const std::string& path) {
        chatLibrary.OLKA__Send(id, path, 0, 0);
        EXPECT_TRUE(finished(id));
        return chatLibrary.OLKA_GetState();
    }
};

// bindTo is left out on purpose here: every getter must answer 0 or an empty string with no
// library loaded.
TEST_F(ChatClient, UnboundCallsAreHarmlessStubs) {
    chatLibrary.OLKA__SetServer("http://127.0.0.1:1/");
    chatLibrary.OLKA__Send(2, "OLKA_Chat.php?option=getchat", 0, 0);
    chatLibrary.OLKA_Update();
    EXPECT_EQ(chatLibrary.OLKA_Receive(2), 0);
    EXPECT_EQ(chatLibrary.OLKA_GetState(), 0);
    EXPECT_EQ(chatLibrary.OLKA_GetNbOfLines(), 0);
    EXPECT_EQ(chatLibrary.OLKA__GetResult(1), "");
    EXPECT_EQ(chatLibrary.OLKA_GetNumberOfCommandsInQueue(), 0);
}

TEST_F(ChatClient, AReplyBecomesNumberedLinesOfTheRequestThatFinished) {
    // The reply mixes both line endings. \r\n and \n each end a line without leaving a \r behind,
    // and the final \n opens no fourth line.
    LoopbackHttpService service([](const std::string&) { return LoopbackHttpService::ok("ace\r\n12/05\r\nhello\n"); });
    bindTo(service);
    chatLibrary.OLKA__Send(2, "OLKA_Chat.php?option=getchat", 0, 0);
    ASSERT_TRUE(finished(2));
    EXPECT_EQ(chatLibrary.OLKA_Receive(2), 0) << "a finish is reported once";
    EXPECT_EQ(chatLibrary.OLKA_GetState(), kChatSuccess);
    ASSERT_EQ(chatLibrary.OLKA_GetNbOfLines(), 3);
    EXPECT_EQ(chatLibrary.OLKA__GetResult(1), "ace");
    EXPECT_EQ(chatLibrary.OLKA__GetResult(3), "hello");
    EXPECT_EQ(chatLibrary.OLKA__GetResult(4), "") << "lines past the end are empty";
    EXPECT_EQ(chatLibrary.OLKA__GetResult(0), "");
    EXPECT_EQ(service.requests().at(0), "GET /OLKA_Chat.php?option=getchat HTTP/1.1");

    // Another delimiter, and a receive key that must lead the reply.
    chatLibrary.OLKA__SetDelimiter("|");
    // The handler ignores the path, so x brings the same three-line text; only the delimiter has
    // changed.
    EXPECT_EQ(stateOf(2, "x"), kChatSuccess);
    EXPECT_EQ(chatLibrary.OLKA_GetNbOfLines(), 1) << "no | in the reply: one line";
    // The reply starts with ace rather than this key, so the very text accepted a moment ago is
    // now refused.
    chatLibrary.OLKA__SetKeyReceive("secret");
    EXPECT_EQ(stateOf(2, "x"), kChatBadReply) << "a reply without the receive key is refused";
}

TEST_F(ChatClient, ASlowServiceNeverHoldsUpTheCaller) {
    std::promise<void> release;
    // The handler takes its own copy of the shared future, since a plain future could not be
    // copied into a copyable callback.
    std::shared_future<void> released = release.get_future().share();
    LoopbackHttpService service([released](const std::string&) {
        released.wait();
        return LoopbackHttpService::ok("late\n");
    });
    bindTo(service);
    // The service answers only once the test lets it: a client that waited for it here would never get there.
    chatLibrary.OLKA__Send(2, "OLKA_Chat.php?option=getchat", 0, 0);
    chatLibrary.OLKA_Update();
    EXPECT_EQ(chatLibrary.OLKA_Receive(2), 0);
    // The request under way still counts as queued until its reply has come.
    EXPECT_EQ(chatLibrary.OLKA_GetNumberOfCommandsInQueue(), 1);
    // This has to come before finished(), which would otherwise poll for its full 30 seconds.
    release.set_value();
    ASSERT_TRUE(finished(2));
    EXPECT_EQ(chatLibrary.OLKA__GetResult(1), "late");
    EXPECT_EQ(chatLibrary.OLKA_GetNumberOfCommandsInQueue(), 0);
}

TEST_F(ChatClient, BadAnswersEndInAFailedState) {
    struct Case {
        const char* what;
        std::string answer;
        int32_t state;
    };
    // The expected states fall into two groups. A complete answer with unacceptable content, by
    // its bytes or its size, is kChatBadReply; a transfer that breaks off, is not HTTP or reports
    // a server error is kChatOffline. The garbage string is given its length 5 so that the zero
    // byte does not cut it to ab. Without a Content-Length the excess can only be noticed while
    // reading. The early close promises 100 bytes and sends 11.
    const Case cases[] = {
        {"garbage bytes", LoopbackHttpService::ok(std::string("ab\0\x01\x02", 5)), kChatBadReply},
        {"a body over 10 MB", LoopbackHttpService::ok(std::string(kMaxChatReplyBytes + 1, 'x')), kChatBadReply},
        {"a body over 10 MB of unstated length",
         "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(kMaxChatReplyBytes + 4096, 'x'), kChatBadReply},
        {"closed early", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly a part", kChatOffline},
        {"closed at once", "", kChatOffline},
        {"not HTTP", "hello there\r\n\r\n", kChatOffline},
        {"a server error", "HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n", kChatOffline},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackHttpService service([&c](const std::string&) { return c.answer; });
        bindTo(service);
        EXPECT_EQ(stateOf(2, "OLKA_Chat.php?option=getchat"), c.state);
        EXPECT_EQ(chatLibrary.OLKA_GetNbOfLines(), 0);
        // Each case starts from a newly loaded client, and the old one is let go while its service
        // still exists.
        unloadOlkaLibrary();
    }
    // No service at all.
    ASSERT_TRUE(loadOlkaLibrary());
    chatLibrary.OLKA__SetServer("http://127.0.0.1:1/");
    EXPECT_EQ(stateOf(1, "OLKA_Chat.php"), kChatOffline);
}

TEST_F(ChatClient, CancelDropsWhatIsNotTakenIn) {
    LoopbackHttpService service([](const std::string&) { return LoopbackHttpService::ok("x\n"); });
    bindTo(service);
    chatLibrary.OLKA__Send(2, "a", 0, 0);
    chatLibrary.OLKA__Send(1, "b", 0, 0);
    chatLibrary.OLKA_Cancel();
    // A transfer already under way is abandoned at its next progress report.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Update is deliberately not called while waiting, so the count has to fall without the
    // caller's help. The deadline keeps a stuck transfer from hanging the test.
    while (chatLibrary.OLKA_GetNumberOfCommandsInQueue() != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    chatLibrary.OLKA_Update();
    // The sum is 0 when neither id reports a finish, even after an Update that could have taken in
    // a late reply.
    EXPECT_EQ(chatLibrary.OLKA_Receive(2) + chatLibrary.OLKA_Receive(1), 0);
    EXPECT_EQ(stateOf(2, "c"), kChatSuccess) << "the client goes on after a cancel";
}

}  // namespace
}  // namespace platform
