// The frame loop: one pass per frame, no fixed time step. Its steps run in a fixed order listed in one table
// (frame_loop.cpp); frameLoopStep runs one pass, so tests drive the loop frame by frame, and runFrameLoop
// repeats it until the program ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace game {

// Told the name of each step just before it runs (a conditional step only when it runs).
using FrameStepObserver = std::function<void(std::string_view step)>;

// One pass of the frame loop.
void frameLoopStep(const FrameStepObserver& observer = {});

// The endless loop of passes; the program ends only through the platform's program end.
[[noreturn]] void runFrameLoop();

}  // namespace game
