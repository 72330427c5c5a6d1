// Debris, cargo containers and suspect equipment. Not built yet: no debris piece flies off a hit ship and no
// suspect equipment lies in space.
#pragma once

#include <cstdint>
#include <memory>

namespace game {

class TExplosionBit {
public:
    // A debris piece at (x, y); null while none is made.
    static std::shared_ptr<TExplosionBit> Create(float /*x*/, float /*y*/, int32_t /*kind*/) { return nullptr; }
    void setVel(float /*xvel*/, float /*yvel*/) {}

    int32_t cr = 255, cg = 255, cb = 255;  // drawing colour
};

class specialEquipment {
public:
    // Suspect equipment at (x, y); null while none is made.
    static std::shared_ptr<specialEquipment> Create(float /*x*/, float /*y*/, int32_t /*kind*/) { return nullptr; }
    // Removes every piece of suspect equipment from the particles.
    static void removeAll() {}

    int32_t theOne = 0;  // the piece the junk-field mission looks for
};

}  // namespace game
