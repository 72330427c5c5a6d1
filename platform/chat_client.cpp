// The online chat client without a chat service: requests finish at once, offline.
#include "platform/chat_client.h"

#include <set>

namespace platform {
namespace {

std::set<int32_t> finishedRequests;  // ids whose finish is not reported yet

}  // namespace

void OLKA_Update() {}

void OLKA__Send(int32_t id, std::string_view /*path*/, int32_t, int32_t) { finishedRequests.insert(id); }

int32_t OLKA_Receive(int32_t id) { return finishedRequests.erase(id) != 0 ? 1 : 0; }

int32_t OLKA_GetState() { return kChatOffline; }

}  // namespace platform
