// Debris, cargo containers and suspect equipment. Not built yet: no debris is thrown out and no suspect
// equipment lies in space.
#pragma once

#include <cstdint>
#include <memory>

namespace game {

// A piece of debris flying from an explosion.
class TExplosionBit {
public:
    // A piece at (x, y); null while none is made.
    static std::shared_ptr<TExplosionBit> Create(float /*x*/, float /*y*/, int32_t /*kind*/) { return nullptr; }
    void setVel(double vx, double vy) { xvel = vx, yvel = vy; }

    double xvel = 0, yvel = 0;
    float rotspeed = 0;  // degrees per frame
    float a2 = 0;        // alpha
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
