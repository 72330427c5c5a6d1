// The stack of the calling thread as the engine's deep recursive walks (the compiler's parser and code generator,
// the command-set parser) see it: where it ends, and a way to run such a walk on a stack of known size when the
// caller's is small or unknown (a host's small thread, or a coroutine stack of the host's own), so that the walk's
// own guard always has room to work with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace kestrel {

// The stack a deep walk runs on when the caller's has less room than a quarter of it.
inline constexpr std::size_t kDeepWalkStackSize = std::size_t{8} << 20;

// The lowest address of the calling thread's stack, or 0 when the current frame does not lie on the stack the
// system reports for the thread (the host runs the engine on a stack of its own making).
std::uintptr_t callingThreadStackBottom();

// The bytes left on the calling thread's stack below the current frame; 0 when it is not known.
std::size_t stackRoomLeft();

// Runs work on the calling thread when its stack has room for a deep walk, else on a thread of its own with a stack
// of kDeepWalkStackSize bytes while the caller waits (the engine's state is only ever touched by one of them). An
// exception work throws reaches the caller. When no thread can be made, work runs where it is called: the walk's
// own guard then ends it early with its error, never past the end of the stack.
void runWithDeepStack(const std::function<void()>& work);

}  // namespace kestrel
