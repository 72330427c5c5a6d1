// People: the player character `you`. Not built yet: there is no player character, so no criminal record and
// no fines.
#pragma once

#include <cstdint>
#include <memory>

namespace game {

class man {
public:
    // The sum of the fines of the person's criminal record.
    int32_t getTotalFines() const { return 0; }
};

// The player character; null until people are built.
inline std::shared_ptr<man> you;

}  // namespace game
