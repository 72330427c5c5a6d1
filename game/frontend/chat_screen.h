// The online chat page's state: the player's handle, asked once a run, and the line being typed. The page
// itself is drawChatScreen (info_pages.h).
#pragma once

#include <cstdint>
#include <string>

namespace game {

struct ChatPageState {
    std::string state = "begin";  // "begin" asks for the handle, "chat" runs the chat
    std::string handle;
    std::string line;              // at most kMaxChatLine characters
    int32_t cursor = 0;            // the caret's index in line
    int32_t pollCountdown = 0;     // frames until the posts are fetched again
    int32_t fetchState = 0;        // the chat client's state of the last finished fetch; 0 before the first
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

}  // namespace game
