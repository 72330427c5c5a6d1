// The table of host object handles: one entry per handed-out integer, and the reverse lookup from an object to
// its handle so that an object asked for twice keeps one handle.
#include "game/scripthost/host_handles.h"

#include <unordered_map>

namespace game {

namespace {

struct Entry {
    std::shared_ptr<void> object;
    std::type_index type;
    std::string (*text)(const void*);
    int32_t holds = 1;
};

struct HandleTable {
    std::unordered_map<int32_t, Entry> entries;
    std::unordered_map<const void*, int32_t> byObject;
    int32_t next = 1;
};

// Never destroyed: the objects it holds may release handles of their own as they go, also at program end.
HandleTable& table() {
    static auto* t = new HandleTable;
    return *t;
}

}  // namespace

namespace host_handles_detail {

int32_t handleOf(std::shared_ptr<void> object, std::type_index type, std::string (*text)(const void*)) {
    HandleTable& t = table();
    const auto found = t.byObject.find(object.get());
    if (found != t.byObject.end()) {
        ++t.entries.at(found->second).holds;
        return found->second;
    }
    // Handles are never reused while the program runs, so a stale handle never names a newer object.
    const int32_t handle = t.next++;
    t.byObject.emplace(object.get(), handle);
    t.entries.emplace(handle, Entry{std::move(object), type, text});
    return handle;
}

std::shared_ptr<void> objectOf(int32_t handle, std::type_index type) {
    const HandleTable& t = table();
    const auto found = t.entries.find(handle);
    if (found == t.entries.end() || found->second.type != type) return nullptr;
    return found->second.object;
}

}  // namespace host_handles_detail

void holdHostHandle(int32_t handle) {
    const auto found = table().entries.find(handle);
    if (found != table().entries.end()) ++found->second.holds;
}

std::string hostHandleText(int32_t handle) {
    const HandleTable& t = table();
    const auto found = t.entries.find(handle);
    if (found == t.entries.end()) return "[Null]";
    return found->second.text(found->second.object.get());
}

void releaseHostHandle(int32_t handle) {
    HandleTable& t = table();
    const auto found = t.entries.find(handle);
    if (found == t.entries.end() || --found->second.holds > 0) return;
    // The entry leaves the table before the object is let go, since the object's destructor may release
    // handles of its own.
    const std::shared_ptr<void> object = std::move(found->second.object);
    t.byObject.erase(object.get());
    t.entries.erase(found);
}

int32_t hostHandleCount() { return static_cast<int32_t>(table().entries.size()); }

}  // namespace game
