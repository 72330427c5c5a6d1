// Saving and loading games. Loading is not built yet: a pending load (pendingLoadFile) is not acted on.
#pragma once

namespace game {

inline void processPendingLoad() {}

}  // namespace game
