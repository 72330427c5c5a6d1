// Debris, cargo containers and suspect equipment. Not built yet: no suspect equipment lies in space.
#pragma once

#include <cstdint>
#include <memory>

namespace game {

// 1 while a piece of suspect equipment waits to be analysed.
inline int32_t analysisPending = 0;

class specialEquipment {
public:
    // Suspect equipment at (x, y); null while none is made.
    static std::shared_ptr<specialEquipment> Create(float /*x*/, float /*y*/, int32_t /*kind*/) { return nullptr; }
    // Removes every piece of suspect equipment from the particles.
    static void removeAll() {}

    int32_t theOne = 0;  // the piece the junk-field mission looks for
};

}  // namespace game
