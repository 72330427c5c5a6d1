// Comparison of game texts (names of systems, planets and stations) without regard to case.
#pragma once

#include <string_view>

#include "platform/text.h"

namespace game {

inline bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return platform::lower(a) == platform::lower(b);
}

}  // namespace game
