// The game's main program: start-up in its fixed order, then the frame loop; it sets the session values.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

class memPointHolder;

// The memory and frame-rate graphs of the debug display, made after the title menu.
extern std::shared_ptr<memPointHolder> memoryGraph, fpsGraph;

// Runs start-up and then the frame loop; never returns. `arguments` is the command line, the program path
// first. A second call returns at once.
void mainProgram(const std::vector<std::string>& arguments);

}  // namespace game
