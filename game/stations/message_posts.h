// Message posts (the entries of a message board: author, date, text), kept newest first and drawn as a column,
// and line input (`TInput`): a one-line text editor fed by the typed-character queue.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {

struct PostType {
    std::string author;
    std::string date;
    std::string msg;
};

// The posts, newest first. Not saved: the board's owner fills it again. A chat service (or anything between it
// and the player) decides what the board is filled with, so the board keeps only the newest kMaxMessagePosts
// posts and cuts an author, date or text after kMaxPostLength characters.
inline std::vector<PostType> messagePosts;
inline constexpr size_t kMaxMessagePosts = 100;
inline constexpr size_t kMaxPostLength = 200;

// A post put at the front of messagePosts; the oldest post goes when there are more than kMaxMessagePosts.
void addMessagePost(const std::string& author, const std::string& date, const std::string& msg);
void clearMessagePosts();
// Every post replaced by those of a reply of `lineCount` lines (`lineAt` gives line 1..), three lines a post
// (author, date, text) oldest first; only the lines of the newest kMaxMessagePosts posts are read.
void replaceMessagePosts(int32_t lineCount, const std::function<std::string(int32_t)>& lineAt);
// Every post from (x, y) down, 33 pixels apart: author and date dimmed, the text white, or green for the posts
// whose author (blanks around it dropped, any case) is `name`.
void drawMessagePosts(const std::string& name, float x, float y);
// The posts drawn with `text` as the name, then `text` itself in red at (x, 480) when it is not empty.
void drawMessagePostsWithInput(const std::string& text, float x, float y);

class TInput {
public:
    // One step of line input: takes one typed character (Backspace and code 4 remove the last one, any other
    // code, a control code too, is appended) and draws prompt + the line (one "*" per character when `mask` is
    // set) at (x, y). Enter returns the line (" " when it is empty), empties it and flushes the
    // keyboard without drawing; otherwise "".
    static std::string Text(const std::string& prompt, float x, float y, int32_t mask);
    // The line typed so far.
    static std::string line;
};

// One step of TInput::Text.
std::string readLine(const std::string& prompt, float x, float y, int32_t mask);
// Flushes the keyboard, then steps TInput::Text frame by frame (sampling the input first, presenting and
// clearing the screen after each step) until Enter, and returns the line trimmed of blanks ("" for an empty line).
std::string readNonEmptyLine(const std::string& prompt, float x, float y, int32_t mask);

}  // namespace game
