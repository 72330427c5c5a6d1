// Timed duty tasks of the crew (repairs, analyses). Not built yet: there are no tasks to update or remove.
#pragma once

#include <string>

namespace game {

inline void updateAllTasks() {}

// Removes the task of that name.
inline void removeTaskByName(const std::string& /*name*/) {}

}  // namespace game
