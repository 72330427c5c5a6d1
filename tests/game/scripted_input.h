// Test support: scripted input frames built in one call.
#pragma once

#include <vector>

#include "platform/input.h"

namespace game::testing {

// A frame in which these keys are pressed and released.
inline platform::ScriptedFrame keyHitsFrame(std::vector<int> keys) {
    platform::ScriptedFrame frame;
    frame.hits = std::move(keys);
    return frame;
}

// A frame in which the mouse moves to (x, y).
inline platform::ScriptedFrame mouseAtFrame(int x, int y) {
    platform::ScriptedFrame frame;
    frame.mouseX = x, frame.mouseY = y;
    return frame;
}

// A frame in which the left mouse button is clicked at (x, y).
inline platform::ScriptedFrame clickFrame(int x, int y) {
    platform::ScriptedFrame frame = mouseAtFrame(x, y);
    frame.mouseHits = {1};
    return frame;
}

}  // namespace game::testing
