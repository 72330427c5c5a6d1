// libFuzzer target for a chat reply on its way to the screen: the client's reading of a reply body (the first
// input byte picks the delimiter: line ends, "|" or CR LF), the message board filled from its lines and the board
// drawn on a recording screen. Every line must be free of the delimiter, the board must hold at most its share of
// posts, each field cut to length, and the drawing must cost no more than the posts it holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/stations/message_posts.h"
#include "platform/chat_client.h"
#include "platform/graphics.h"
#include "platform/recording_backend.h"

namespace {

constexpr int kScreenHeight = 600;

bool openScreen() {
    platform::setGraphicsDriver(platform::GraphicsDriver::Recording);
    return platform::openGraphics(800, kScreenHeight);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool screen = openScreen();
    if (!screen || size == 0) return 0;
    static constexpr std::string_view kDelimiters[] = {"", "|", "\r\n"};
    const std::string_view delimiter = kDelimiters[data[0] % 3];
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);

    const platform::ChatReply reply = platform::parseChatReply(body, delimiter, "");
    if (reply.state != platform::kChatSuccess) {
        if (reply.state != platform::kChatBadReply || reply.lineCount() != 0) std::abort();
        return 0;
    }
    const std::string_view separator = delimiter.empty() ? std::string_view("\n") : delimiter;
    size_t characters = 0;
    for (int32_t n = 1; n <= reply.lineCount(); ++n) {
        const std::string line = reply.line(n);
        if (line.find(separator) != std::string::npos) std::abort();
        characters += line.size();
    }
    if (characters > body.size() || !reply.line(reply.lineCount() + 1).empty()) std::abort();

    game::replaceMessagePosts(reply.lineCount(), [&reply](int32_t n) { return reply.line(n); });
    if (game::messagePosts.size() > game::kMaxMessagePosts) std::abort();
    for (const game::PostType& post : game::messagePosts)
        if (post.author.size() > game::kMaxPostLength || post.date.size() > game::kMaxPostLength ||
            post.msg.size() > game::kMaxPostLength)
            std::abort();

    platform::recordingBackend()->clearCalls();
    game::drawMessagePosts("ace", 10, 80);
    // Three texts a post, each with its shadow: every post the board keeps is drawn, below the screen too.
    if (platform::recordingBackend()->calls().size() > 6u * game::messagePosts.size()) std::abort();
    return 0;
}
