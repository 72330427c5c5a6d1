// The online chat client: the stubs the calls start at, and the HTTP client loadOlkaLibrary binds them to. The
// client sends each request as an HTTP GET of the service's address + the request's path, one at a time on a
// worker thread of its own, so that a slow service never holds up a frame; the frame takes in the finished ones
// (OLKA_Update). A reply is accepted only as text of at most kMaxChatReplyBytes.
#include "platform/chat_client.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

// Lets the game call the chat service through a table of functions, chatLibrary, that can be used
// at any time: it points at do-nothing stubs until loadOlkaLibrary puts the HTTP calls in. A
// request then goes from send into pending_, the worker fetches it and leaves the reply in done_,
// update moves it to taken_, and receive makes it the current reply, whose state and lines are
// read from there. The mutex covers what both threads touch; taken_ and current_ belong to the
// caller's thread, which must therefore make these calls from one thread.
template <class F>
struct Stub;
// Splits a call's signature into result and parameters, so one template fits each entry of the
// table. R() gives 0 for a number, an empty string for a string, and is also allowed for void.
template <class R, class... A>
struct Stub<R(A...)> {
    static R call(A...) { return R(); }
};

// The list macro writes one stub per call, and the table is filled by position, so the list's
// order has to be that of the struct's fields.
constexpr ChatLibrary kStubs = {
#define CHAT_LIBRARY_STUB(name, result, params) &Stub<result params>::call,
    CHAT_LIBRARY_CALLS(CHAT_LIBRARY_STUB)
#undef CHAT_LIBRARY_STUB
};

constexpr long kConnectTimeoutSeconds = 5;
// Covers the whole request including connecting, so a dead service holds the worker for at most
// about 20 seconds per request.
constexpr long kTransferTimeoutSeconds = 20;

// Holds its own copies, so changing the server or key later leaves requests already queued as they
// were.
struct Request {
    int32_t id = 0;
    std::string url;
    std::string key;
};

// Whether the bytes are text: no control bytes but tab, CR and LF.
bool isText(const std::string& body) {
    for (const char c : body) {
        // char may be signed, and a byte such as 0xC3 would then be negative and count as a
        // control byte. As unsigned it is 195 and UTF-8 text passes.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 && c != '\t' && c != '\r' && c != '\n') return false;
        if (byte == 127) return false;
    }
    return true;
}

}  // namespace

ChatReply parseChatReply(std::string body, std::string_view delimiter, std::string_view keyReceive) {
    if (body.size() > kMaxChatReplyBytes || !isText(body)) return {kChatBadReply, {}, {}, {}};
    ChatReply reply{kChatSuccess, std::move(body), std::string(delimiter), {}};
    // Looks at the body inside the reply, since the parameter has been moved from. The reply's
    // body must stay unchanged while the view is in use.
    const std::string_view text = reply.body;
    const std::string_view separator = delimiter.empty() ? std::string_view("\n") : delimiter;
    // Notes where each line begins. "a\n\nb" gives 0, 2 and 3, the middle line being empty, while
    // "a\nb\n" gives 0 and 2: a separator at the end adds no further line. An empty body has no
    // lines.
    for (std::size_t start = 0; start < text.size();) {
        reply.lineStarts.push_back(static_cast<uint32_t>(start));
        const std::size_t end = text.find(separator, start);
        start = end == std::string_view::npos ? text.size() : end + separator.size();
    }
    if (!keyReceive.empty()) {
        // With a receive key set, the first line must equal it, and a reply without lines fails.
        // Just the line's start is then dropped, not its text, so line(1) is the first line after
        // the key.
        if (reply.lineCount() == 0 || reply.line(1) != keyReceive) return {kChatBadReply, {}, {}, {}};
        reply.lineStarts.erase(reply.lineStarts.begin());
    }
    return reply;
}

int32_t ChatReply::lineCount() const { return static_cast<int32_t>(lineStarts.size()); }

std::string ChatReply::line(int32_t number) const {
    // Lines count from 1. A number outside the range gives the same empty string as an empty line,
    // so lineCount is what tells them apart.
    if (number < 1 || number > lineCount()) return "";
    const auto index = static_cast<std::size_t>(number - 1);
    const std::string_view separator = delimiter.empty() ? std::string_view("\n") : std::string_view(delimiter);
    const std::size_t start = lineStarts[index];
    const std::size_t found = std::string_view(body).find(separator, start);
    std::string text = body.substr(start, found == std::string::npos ? std::string::npos : found - start);
    // With the default newline separator, "ok\r\n" reads as "ok". With a delimiter of the
    // service's own, a CR is left in as data.
    if (delimiter.empty() && !text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

namespace {

class HttpClient {
public:
    // A std::thread destroyed while still joinable ends the program, so the worker has to be
    // stopped and joined first.
    ~HttpClient() { stop(); }

    void setServer(std::string_view address) { set(server_, address); }
    void setDelimiter(std::string_view delimiter) { set(delimiter_, delimiter); }
    void setKey(std::string_view key) { set(key_, key); }
    void setKeySend(std::string_view key) { set(keySend_, key); }
    void setKeyReceive(std::string_view key) { set(keyReceive_, key); }

    void send(int32_t id, std::string_view path) {
        std::lock_guard lock(mutex_);
        std::string url = server_;
        // Adds a slash when neither side has one: "host" and "chat" become "host/chat". An empty
        // server or path is joined as it is.
        if (!url.empty() && url.back() != '/' && !path.empty() && path.front() != '/') url += '/';
        url += path;
        // The send key takes precedence, and the general key is used when it is empty.
        pending_.push_back({id, std::move(url), keySend_.empty() ? key_ : keySend_});
        // The worker starts with the first request, and again with the first one after stop, which
        // leaves the thread joined. stopping_ must be false before the new thread tests it, or it
        // would end at once.
        if (!worker_.joinable()) {
            stopping_ = false;
            worker_ = std::thread([this] { work(); });
        }
        wake_.notify_one();
    }

    void update() {
        std::lock_guard lock(mutex_);
        // If an earlier reply with the same id was not received yet, the newer one replaces it.
        for (auto& [id, reply] : done_) taken_[id] = std::move(reply);
        done_.clear();
    }

    int32_t queued() {
        std::lock_guard lock(mutex_);
        // A reply still counts here until update has taken it in, so 0 means nothing is waiting,
        // running or left to collect.
        return static_cast<int32_t>(pending_.size() + done_.size() + (running_ ? 1 : 0));
    }

    void cancel() {
        std::lock_guard lock(mutex_);
        pending_.clear();
        done_.clear();
        // Makes the running transfer stop at its next progress call and its reply be dropped.
        // Replies already moved to taken_ can still be received.
        abort_ = true;
    }

    // Hands out each reply once: a second call for the same id returns 0 unless another reply has
    // come in. On 0 the current reply stays what it was.
    int32_t receive(int32_t id) {
        const auto found = taken_.find(id);
        if (found == taken_.end()) return 0;
        current_ = std::move(found->second);
        taken_.erase(found);
        return 1;
    }

    int32_t state() const { return current_.state; }
    int32_t lineCount() const { return current_.lineCount(); }
    std::string line(int32_t number) const { return current_.line(number); }

    // Ends the worker (abandoning its transfer) and forgets everything.
    void stop() {
        {
            // The lock is released before join, because the worker needs it to wake up and see
            // stopping_; holding it would leave both threads waiting for each other.
            std::lock_guard lock(mutex_);
            stopping_ = true;
            abort_ = true;
            pending_.clear();
        }
        wake_.notify_one();
        if (worker_.joinable()) worker_.join();
        std::lock_guard lock(mutex_);
        done_.clear();
        taken_.clear();
        current_ = {};
        server_.clear(), delimiter_.clear(), key_.clear(), keySend_.clear(), keyReceive_.clear();
        abort_ = false;
    }

private:
    // Locked because the worker copies the delimiter and receive key from its own thread.
    void set(std::string& field, std::string_view value) {
        std::lock_guard lock(mutex_);
        field = value;
    }

    void work() {
        CURL* curl = curl_easy_init();
        std::unique_lock lock(mutex_);
        while (true) {
            // The condition is tested again at each wake-up, so a wake-up without cause does no
            // harm. Stopping is looked at first, and waiting requests are then left unsent.
            wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
            if (stopping_) break;
            Request request = std::move(pending_.front());
            pending_.pop_front();
            running_ = true;
            // Cleared as the request starts, so a cancel from before it does not end it, while a
            // cancel during the transfer is still seen afterwards.
            abort_ = false;
            // Copied under the lock, as the setters may change the fields while the transfer runs
            // without it.
            const std::string delimiter = delimiter_, keyReceive = keyReceive_;
            // The transfer runs unlocked, so send and update on the frame's thread need not wait
            // for the network.
            lock.unlock();
            ChatReply reply = curl ? fetch(curl, request, delimiter, keyReceive) : ChatReply{kChatOffline, {}, {}, {}};
            lock.lock();
            running_ = false;
            // A cancelled request leaves no reply.
            if (!abort_) done_.emplace_back(request.id, std::move(reply));
        }
        if (curl) curl_easy_cleanup(curl);
    }

    static std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
        auto* body = static_cast<std::string*>(user);
        const std::size_t bytes = size * count;
        // Returning fewer bytes than were handed over makes curl fail with a write error, which
        // fetch reports as a bad reply.
        if (body->size() + bytes > kMaxChatReplyBytes) return 0;  // too large: the transfer stops
        body->append(data, bytes);
        return bytes;
    }

    // A non-zero result makes curl give up the transfer. It runs on the worker without the mutex,
    // which is why abort_ is atomic.
    static int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<HttpClient*>(user)->abort_ ? 1 : 0;
    }

    ChatReply fetch(CURL* curl, const Request& request, const std::string& delimiter, const std::string& keyReceive) {
        std::string body;
        // Options of the previous request are wiped, above all its header list, which has been
        // freed by now. Open connections are kept for reuse.
        curl_easy_reset(curl);
        curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // Keeps curl from using signals for its timeouts, which would be unsafe in a program with
        // several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTransferTimeoutSeconds);
        // Refuses a reply early when the server states its length; collect enforces the same limit
        // for replies that come without one.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxChatReplyBytes));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &HttpClient::collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        // Curl calls the progress function only with this set to 0; without it a cancel could not
        // interrupt a transfer.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &HttpClient::progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        curl_slist* headers = nullptr;
        if (!request.key.empty()) {
            headers = curl_slist_append(headers, ("X-Chat-Key: " + request.key).c_str());
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        }
        const CURLcode result = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        // The list must last until the transfer is over, since curl does not copy it. Without a
        // key it is null, and freeing null does nothing.
        curl_slist_free_all(headers);

        if (result == CURLE_WRITE_ERROR || result == CURLE_FILESIZE_EXCEEDED) return {kChatBadReply, {}, {}, {}};
        // Redirects are not followed, so a 301 counts as offline like a 500 or a failed
        // connection.
        if (result != CURLE_OK || status != 200) return {kChatOffline, {}, {}, {}};
        return parseChatReply(std::move(body), delimiter, keyReceive);
    }

    // Guards pending_, done_, running_, stopping_ and the settings strings. abort_ is also read
    // outside it, during a transfer.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread worker_;
    bool stopping_ = false;
    bool running_ = false;
    std::atomic<bool> abort_ = false;
    std::deque<Request> pending_;
    std::vector<std::pair<int32_t, ChatReply>> done_;  // finished on the worker, not yet taken in
    // Owned by the frame's thread:
    std::map<int32_t, ChatReply> taken_;  // taken in, not yet received: the latest per id
    ChatReply current_;
    std::string server_, delimiter_, key_, keySend_, keyReceive_;
};

// Built on first use, so the table below can refer to it without depending on the order in which
// globals are initialised.
HttpClient& client() {
    static HttpClient instance;
    return instance;
}

constexpr ChatLibrary kHttpCalls = {
    .OLKA__SetServer = [](std::string_view address) { client().setServer(address); },
    .OLKA__SetDelimiter = [](std::string_view delimiter) { client().setDelimiter(delimiter); },
    .OLKA__SetKey = [](std::string_view key) { client().setKey(key); },
    .OLKA__SetKeySend = [](std::string_view key) { client().setKeySend(key); },
    .OLKA__SetKeyReceive = [](std::string_view key) { client().setKeyReceive(key); },
    .OLKA_Update = [] { client().update(); },
    .OLKA__Send = [](int32_t id, std::string_view path, int32_t, int32_t) { client().send(id, path); },
    .OLKA_GetNumberOfCommandsInQueue = [] { return client().queued(); },
    .OLKA_Cancel = [] { client().cancel(); },
    .OLKA_Receive = [](int32_t id) { return client().receive(id); },
    .OLKA_GetState = [] { return client().state(); },
    .OLKA__GetResult = [](int32_t line) { return client().line(line); },
    .OLKA_GetNbOfLines = [] { return client().lineCount(); },
};

}  // namespace

ChatLibrary chatLibrary = kStubs;

bool loadOlkaLibrary() {
    // Curl is initialised once per process and the outcome is kept: after a failure, later calls
    // return false without another try.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) return false;
    chatLibrary = kHttpCalls;
    return true;
}

void unloadOlkaLibrary() {
    // Waits for the worker to end and clears settings and replies. After loading again, the server
    // and keys have to be set anew.
    client().stop();
    chatLibrary = kStubs;
}

}  // namespace platform
