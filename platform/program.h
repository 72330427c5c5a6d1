// The end of the program. Whatever ends the game (a quit entry, a fatal runtime error, returning from main)
// runs the registered exit handlers exactly once, the last registered first, and only in the process that
// registered them.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Registers a handler to run at program end.
void addExitHandler(std::function<void()> handler);

// Ends the program with `status`, after the exit handlers that have not run yet.
[[noreturn]] void endProgram(int status = 0);

// Ends the program after a fatal error: shows the message (on stderr, with the game's CR line breaks turned
// into LF, and through the display hook when one is set), runs the exit handlers and exits with status 1.
// Raised from inside an exit handler, it lets the remaining handlers run and then exits with status 1. A
// process the display forks (a message box's helper) never runs the exit handlers and ends with the program.
[[noreturn]] void runtimeError(const std::string& message);

// Lets SIGTERM and SIGINT end the program normally. The signal only records the request; the next call of
// endProgramIfAsked (the game's loops make one each frame) ends the program with status 0, running the exit
// handlers. Install before the window opens, so the windowing library leaves these signals alone.
void catchEndSignals();
void endProgramIfAsked();

// Shows a fatal error to the player beyond stderr (the graphics layer sets a message box here while a window
// is open); null removes the hook.
void setFatalErrorDisplay(std::function<void(const std::string&)> display);

}  // namespace platform
