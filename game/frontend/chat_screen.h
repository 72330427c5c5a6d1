// The online chat as the player meets it, on the chat page (drawChatScreen, info_pages.h) and in the station
// computer's chat mode: a session of typing and fetching shared by both, and the page's own state.
#pragma once

#include <cstdint>
#include <string>

namespace game {

// The chat page's handle, asked at its first opening and kept for the run (the station computer asks for a
// handle of its own on every visit).
inline std::string chatHandle;

// One chat session: the line being typed and the traffic with the chat client.
struct ChatSession {
    std::string line;            // at most kMaxChatLine characters
    int32_t cursor = 0;          // the caret's index in line
    int32_t pollCountdown = 0;   // frames until the posts are fetched again
    std::string status;          // why the last fetch or send failed; empty when it worked
};

struct ChatPageState : ChatSession {
    std::string state = "begin";  // "begin" asks for the handle, "chat" runs the chat
};
inline ChatPageState chatPage;

inline constexpr size_t kMaxChatLine = 40;
// The request ids of the chat service: a fetch of the posts and a sent line.
inline constexpr int32_t kChatFetch = 2;
inline constexpr int32_t kChatSend = 1;

// The request that sends a line: the message and the author (the handle with the player's system, kills and
// experience), each percent-encoded so that no typed character changes the request.
std::string chatSendRequest(const std::string& message, const std::string& handle, const std::string& systemName,
                            int32_t kills, int32_t experience);

// One frame of the session's traffic: takes in finished requests (a successful fetch's reply lines become the
// message posts, three lines to a post: author, date, text, the newest kept; a failed fetch or send sets the
// status), then fetches the posts when the countdown has run out while no line is being typed, every 500 frames.
void pumpChat(ChatSession& session);
// One frame of typing: the typed character and the editing key (Home, End, Delete; no key moves the caret by one
// character) edit the line; Enter fetches the posts and sends the line with `handle` and the player's
// description, then empties it.
void typeIntoChat(ChatSession& session, const std::string& handle, int32_t typed, int32_t key);
// With `handle` empty, asks for it ("What is your handle?" with a proposal "anon_" + 1..9999); whatever the
// question answers ("cancel" on Escape) becomes the handle, and the session's typed line is emptied. True when
// it asked.
bool askChatHandleOnce(ChatSession& session, std::string& handle);

}  // namespace game
