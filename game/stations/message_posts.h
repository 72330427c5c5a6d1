// Message posts (the entries of a message board: author, date, text), kept newest first and drawn as a column,
// and line input (`TInput`): a one-line text editor fed by the typed-character queue.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct PostType {
    std::string author;
    std::string date;
    std::string msg;
};

// The posts, newest first. Not saved: the board's owner fills it again.
inline std::vector<PostType> messagePosts;

// A post put at the front of messagePosts.
void addMessagePost(const std::string& author, const std::string& date, const std::string& msg);
void clearMessagePosts();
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
