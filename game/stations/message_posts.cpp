// Message posts and line input.
#include "game/stations/message_posts.h"

#include <algorithm>

#include "game/base/draw_text.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/program.h"
#include "platform/text.h"

namespace game {

namespace {

// Author, date and text start 0, 8 and 18 pixels below a post's y, so the text has 15 pixels
// before the next post begins.
constexpr float kPostHeight = 33;
constexpr float kInputLineY = 480;
constexpr int kEnter = 13, kBackspace = 8, kDeleteBack = 4;

}  // namespace

// Shared by all callers of Text, readLine and readNonEmptyLine: characters typed before Enter stay
// here and show up under the next prompt.
std::string TInput::line;

void addMessagePost(const std::string& author, const std::string& date, const std::string& msg) {
    messagePosts.insert(messagePosts.begin(), PostType{author.substr(0, kMaxPostLength),
                                                       date.substr(0, kMaxPostLength), msg.substr(0, kMaxPostLength)});
    // One post enters per call, so a single pop_back is enough to restore the limit.
    if (messagePosts.size() > kMaxMessagePosts) messagePosts.pop_back();
}

void clearMessagePosts() { messagePosts.clear(); }

void replaceMessagePosts(int32_t lineCount, const std::function<std::string(int32_t)>& lineAt) {
    clearMessagePosts();
    const int32_t posts = lineCount <= 0 ? 0 : (lineCount - 1) / 3 + 1;
    const int32_t first = std::max(0, posts - static_cast<int32_t>(kMaxMessagePosts));
    // Walks from oldest to newest because addMessagePost inserts at the front. The three lineAt
    // calls of a post may run in any order, so lineAt must not rely on being called in sequence.
    for (int32_t post = first; post < posts; ++post)
        addMessagePost(lineAt(3 * post + 1), lineAt(3 * post + 2), lineAt(3 * post + 3));
}

void drawMessagePosts(const std::string& name, float x, float y) {
    // Only the case of the name is folded here, while authors are trimmed too, so the name has to
    // come without blanks around it.
    const std::string you = platform::lower(name);
    for (const PostType& post : messagePosts) {
        platform::setAlpha(0.5f);
        platform::setColor(200, 200, 210);
        drawShadowText(post.author, x, y);
        drawShadowText(post.date, x, y + 8);
        platform::setAlpha(1);
        if (platform::lower(platform::trim(post.author)) == you) platform::setColor(0, 255, 0);
        else platform::setColor(255, 255, 255);
        drawShadowText(post.msg, x, y + 18);
        y += kPostHeight;
    }
    platform::setColor(255, 255, 255);
}

void drawMessagePostsWithInput(const std::string& text, float x, float y) {
    drawMessagePosts(text, x, y);
    if (text.empty()) return;
    platform::setColor(255, 0, 0);
    platform::drawText(text, x, kInputLineY);
    platform::setColor(255, 255, 255);
}

std::string TInput::Text(const std::string& prompt, float x, float y, int32_t mask) {
    const int code = platform::getChar();
    if (code == kEnter) {
        // The blank stands for an empty line because "" already means that Enter has not come yet;
        // readNonEmptyLine needs it to leave its loop.
        std::string result = line.empty() ? " " : line;
        line.clear();
        platform::flushKeys();
        return result;
    }
    if (code == kBackspace || code == kDeleteBack) {
        if (!line.empty()) line.pop_back();
    } else if (code > 0) {
        line.push_back(static_cast<char>(code));  // control codes too: whatever was typed
    }
    platform::drawText(prompt + (mask != 0 ? std::string(line.size(), '*') : line), x, y);
    return "";
}

std::string readLine(const std::string& prompt, float x, float y, int32_t mask) {
    return TInput::Text(prompt, x, y, mask);
}

std::string readNonEmptyLine(const std::string& prompt, float x, float y, int32_t mask) {
    // Drops waiting keys only; TInput::line keeps what it held.
    platform::flushKeys();
    std::string result;
    while (result.empty()) {
        platform::endProgramIfAsked();
        platform::sampleInput();
        result = TInput::Text(prompt, x, y, mask);
        platform::flip(-1);
        platform::cls();
    }
    // Trimming also turns the " " of an empty line back into "".
    return platform::trim(result);
}

}  // namespace game
