// Saving and loading games. Not built yet: a pending load (pendingLoadFile) is not acted on, and the load page
// draws nothing.
#pragma once

#include <string>

namespace game {

inline void processPendingLoad() {}

// The load page (`activeScreen` 13) with `name` preselected.
inline void loadScreenMenu(const std::string& /*name*/) {}

}  // namespace game
