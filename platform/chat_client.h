// The online chat client: the calls the chat page makes on the chat library, which sends numbered requests to
// the chat service. No chat library exists for this platform, so the client is our own and connects to
// nothing: every request finishes at once in the state kChatOffline, which the page shows the player.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// The state of a finished request that got its reply.
inline constexpr int32_t kChatSuccess = 2;
// The state of a request made without a connection to the chat service.
inline constexpr int32_t kChatOffline = -1;

// Pumps the client; called once a frame by the chat pages.
void OLKA_Update();
// Starts a request under the id: a path with its query relative to the chat service. The two numbers are
// passed on unused.
void OLKA__Send(int32_t id, std::string_view path, int32_t, int32_t);
// Non-zero once the latest request under the id has finished (each finish is reported once).
int32_t OLKA_Receive(int32_t id);
// The state of the request last reported finished: kChatSuccess, or kChatOffline.
int32_t OLKA_GetState();

}  // namespace platform
