// Debris pieces, cargo containers and suspect equipment: particles the player can target and pick up with the
// tractor beam. Not built yet: nothing creates, moves, draws or collects one (no debris flies from explosions and
// no suspect equipment lies in space); they hold what the HUD shows of them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace game {

// 1 while a piece of suspect equipment waits to be analysed.
inline int32_t analysisPending = 0;

// A piece of a destroyed ship, which may carry goods or an upgrade ("floating cargo").
class TExplosionBit {
public:
    // A piece at (x, y); null while none is made.
    static std::shared_ptr<TExplosionBit> Create(float /*x*/, float /*y*/, int32_t /*kind*/) { return nullptr; }
    void setVel(double vx, double vy) { xvel = vx, yvel = vy; }
    // Loads the piece with `amount` tonnes of good `index`, or with the upgrade `upgrade` when that is not "".
    void nowContains(int32_t index, int32_t amount, const std::string& upgrade) {
        containsCargo = 1;
        if (upgrade.empty()) whichCargo = index, howMuchCargo = amount;
        else upgradeName = upgrade;
    }

    float x = 0, y = 0;
    double xvel = 0, yvel = 0;  // velocity per frame
    float rotangel = 0;         // degrees
    float rotspeed = 0;         // degrees per frame
    float a2 = 0;               // alpha
    int32_t bitFrame = 0;       // frame of the debris strip drawn for an empty piece
    int32_t containsCargo = 0;  // 1 when it carries goods or an upgrade
    int32_t whichCargo = 0;     // the good carried
    int32_t howMuchCargo = 0;   // tonnes
    std::string upgradeName;    // the upgrade carried, "" for none
    int32_t cr = 255, cg = 255, cb = 255;  // drawing colour
};

// A floating cargo container, as missions place them near stations.
class cargoContainer {
public:
    virtual ~cargoContainer() = default;

    float x = 0, y = 0;
    float rotangel = 0;  // degrees
    int32_t index = 0;   // frame of the container strip
    std::string name;    // what the HUD and the missions call it
    std::string owner;   // the contact person a mission ties it to
};

// Suspect equipment: containers a junk-search mission scatters among junk piles.
class specialEquipment : public cargoContainer {
public:
    // Suspect equipment at (x, y); null while none is made.
    static std::shared_ptr<specialEquipment> Create(float /*x*/, float /*y*/, int32_t /*kind*/) { return nullptr; }
    // Removes every piece of suspect equipment from the particles.
    static void removeAll() {}
    // The player has targeted the piece; its analysis is not built yet, so nothing follows.
    void clickedOn() {}

    int32_t theOne = 0;  // the piece the junk-field mission looks for
};

}  // namespace game
