// Timed duty tasks of the crew. Not built yet: there are no tasks to update.
#pragma once

namespace game {

inline void updateAllTasks() {}

}  // namespace game
