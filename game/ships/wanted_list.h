// The wanted-pirate list. Not built yet: no pirate is wanted.
#pragma once

#include <cstdint>
#include <string>

namespace game {

class pirateWantedList {
public:
    // 1 when a pirate captain of that name is on the list.
    int32_t isOnTheWantedList(const std::string& /*name*/) const { return 0; }
};

inline pirateWantedList wantedList;

}  // namespace game
