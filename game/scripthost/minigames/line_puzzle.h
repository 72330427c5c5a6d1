// The line-untangling puzzle that missions run in its own modal loop. Not built yet: it returns "lose" at once,
// as if Escape had been pressed.
#pragma once

#include <cstdint>
#include <string>

namespace game::task_linegame {

// Runs the puzzle with `difficulty` lines until it is solved ("win", and `outText` receives the closing text) or
// Escape is pressed ("lose"). `singleGame` is 1 for one puzzle.
inline std::string createNewLineGame(int32_t /*singleGame*/, int32_t /*difficulty*/, std::string& /*outText*/) {
    return "lose";
}

}  // namespace game::task_linegame
