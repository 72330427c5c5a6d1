// The game's command set "2961", which station games are compiled against, and KRL_Invoke, the game's invoker:
// it runs the selected script function and serves every request the script makes of the host (one of the set's
// commands, or an operation on a host object) until the function ends. The set's text and the invoker's command
// handlers come from one table, so a command's number always matches its handler.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/scripthost/host_handles.h"
#include "platform/image.h"

namespace game {

class system;

// Scripts see a star system as its name and an image as its size.
template <>
struct HostObjectText<system> {
    static std::string of(const system& s);
};
template <>
struct HostObjectText<platform::Image> {
    static std::string of(const platform::Image& image);
};

// The set's name; every context created for it carries it.
inline constexpr const char* kMainCommandSetName = "2961";
// Host classes of the set, by index.
inline constexpr int32_t kSystemClass = 0;
inline constexpr int32_t kImageClass = 1;
inline constexpr int32_t kMainCommandSetClassCount = 2;
// The number of the set's first command; the others follow in the set's order.
inline constexpr int32_t kFirstCommandNumber = 256;

// The command-set text: the ".set" line, the options, one "Function" line per command, the host classes and the
// globals, each line ended by a line feed.
const std::string& KRL_MAIN_CMD_SET_DEF_();
// The number of commands in the set.
int32_t mainCommandCount();

// Runs the entry point selected in the selected context to its end, serving the script's requests; with
// `timeOut` each step runs with the time-out armed by KRL_StartTimeOut. 1 when the function finished (its result
// on the engine's stacks), 0 on an error (the engine's last error says which), or when the run was suspended
// without `timeOut`; -1 when it was suspended with it (call again to resume).
int32_t KRL_Invoke(int32_t timeOut);

// Typed push and pop of host objects: the link handle of the object in the current context, and the object a
// popped link handle names (null when it names none of that class).
int32_t KRL_Push_system(const std::shared_ptr<system>& object);
int32_t KRL_Push_TImage(const platform::ImagePtr& object);
std::shared_ptr<system> KRL_Pop_system();
platform::ImagePtr KRL_Pop_TImage();

}  // namespace game
