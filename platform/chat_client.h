// The online chat client: the thirteen calls of the chat library, which sends numbered requests to the chat
// service and keeps the reply lines of the last finished one. The calls go through a table of function pointers
// that starts at do-nothing stubs (0, or an empty text), so that the chat is offline until loadOlkaLibrary binds
// the table to the HTTP client in chat_client.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The states of a finished request.
inline constexpr int32_t kChatSuccess = 2;   // the service answered with text
inline constexpr int32_t kChatOffline = 3;   // no answer: unreachable, an HTTP error, closed early or timed out
inline constexpr int32_t kChatBadReply = 4;  // an answer that is not text, or larger than kMaxChatReplyBytes

inline constexpr std::size_t kMaxChatReplyBytes = 10u << 20;

// A finished request: its state and, for a successful one, the reply's text with where each line starts (a reply
// of millions of short lines is kept as one text and one number a line, and a line is copied out only when asked
// for).
struct ChatReply {
    int32_t state = 0;
    std::string body;
    std::string delimiter;             // "" splits at line ends, a CR before one dropped
    std::vector<uint32_t> lineStarts;  // the offset in body of each line

    int32_t lineCount() const;
    // Line 1.. of the reply; "" beyond its end.
    std::string line(int32_t number) const;
};

// A reply's body as the client takes it in: refused (kChatBadReply) unless it is text (no control bytes but tab,
// CR and LF) of at most kMaxChatReplyBytes and, when a receive key is set, its first line is that key (then
// dropped); otherwise split into lines at the delimiter, which ends a line rather than separating lines, so that
// a closing one adds no empty line. Runs on the client's worker, off the frame.
ChatReply parseChatReply(std::string body, std::string_view delimiter, std::string_view keyReceive);

// The library's calls: name, result, parameters.
#define CHAT_LIBRARY_CALLS(X)                                                                                  \
    X(OLKA__SetServer, void, (std::string_view address))       /* base address of the service */              \
    X(OLKA__SetDelimiter, void, (std::string_view delimiter))  /* splits replies into lines; "" is a line end */ \
    X(OLKA__SetKey, void, (std::string_view key))              /* access key, sent with every request */      \
    X(OLKA__SetKeySend, void, (std::string_view key))          /* sent in place of the access key when set */ \
    X(OLKA__SetKeyReceive, void, (std::string_view key))       /* when set, every reply must start with it */ \
    X(OLKA_Update, void, ())                                   /* takes in the finished requests, each frame */ \
    X(OLKA__Send, void, (int32_t id, std::string_view path, int32_t, int32_t)) /* path + query after the      \
                                                                  address; the two numbers are unused */     \
    X(OLKA_GetNumberOfCommandsInQueue, int32_t, ())            /* requests sent and not yet taken in */       \
    X(OLKA_Cancel, void, ())                                   /* drops every request not yet taken in */     \
    X(OLKA_Receive, int32_t, (int32_t id))                     /* 1 once per finished request of the id; its \
                                                                  state and lines become the current ones */  \
    X(OLKA_GetState, int32_t, ())                              /* state of the current reply */               \
    X(OLKA__GetResult, std::string, (int32_t line))            /* line 1.. of it; "" beyond its end */         \
    X(OLKA_GetNbOfLines, int32_t, ())                          /* its number of lines */

struct ChatLibrary {
#define CHAT_LIBRARY_POINTER(name, result, params) result(*name) params;
    CHAT_LIBRARY_CALLS(CHAT_LIBRARY_POINTER)
#undef CHAT_LIBRARY_POINTER
};

// The bound calls; every one a stub until loadOlkaLibrary.
extern ChatLibrary chatLibrary;

// Binds every call to the HTTP client. True when it could be set up (the HTTP library initialised); otherwise
// the calls stay stubs.
bool loadOlkaLibrary();
// Back to the stubs: requests in flight are abandoned and the client's settings and replies forgotten.
void unloadOlkaLibrary();

}  // namespace platform
