// The combat pilot (`AIModule`) that flies an NPC ship in a dogfight. The attack order attaches one when the
// attacker first comes near its target and then steps it once per ship step: the pilot measures the target,
// runs the step of its combat mode (which picks a thrust factor and an action, and may switch modes by chance),
// carries out the action (turning, strafing, the guns, the turret or a missile) and pushes the ship along its
// heading. Mode changes are mostly per-step chances, so fights unfold differently each time and follow the
// pilot's skill. Its geometric helpers (CalcAngle, predictPoint, getWeaponDistance) live here too.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace game {

class smallShip;
class weapon;

class AIModule : public std::enable_shared_from_this<AIModule> {
public:
    // A new pilot of that skill and kind ("pirate", "cargo", "police" or "cleaner", any case) attached to the
    // ship, in mode "attack1". The kind sets the aiming tolerance and the chance of an afterburner.
    static std::shared_ptr<AIModule> createAndAttachAIModule(const std::shared_ptr<smallShip>& ship, int32_t skill,
                                                             const std::string& kind);

    // Flies `s`, which carries this pilot in its AI field from now on.
    void setShip(const std::shared_ptr<smallShip>& s);
    // One pilot step. A ship whose target is no ship loses its pilot; one whose combat target has left
    // currentShips loses its pilot and all its orders. Returns 0.
    int32_t update();
    // The re-selection rules: may set a new combat mode, cloak the cleaners or fire the ECM.
    void reselectMode();
    // The pilot's state as ten lines of debug text from (x, y) down.
    void output(float atX, float atY) const;

    // The signed shortest turn from whole angle a to whole angle b, in -180..179.
    static int32_t CalcAngle(int32_t a, int32_t b);
    // Where `target` will be when a shot of the ship's current weapon has flown `distance` (its velocity
    // scaled by `factor`), truncated; the target's own position when the ship has no moving shot.
    static void predictPoint(const smallShip& ship, const smallShip& target, float distance, int32_t& outX,
                             int32_t& outY, float factor);
    // How far a shot of the weapon flies: life x projectileSpeed, truncated; 0 for none.
    static int32_t getWeaponDistance(const std::shared_ptr<weapon>& w);

    std::weak_ptr<smallShip> ship;  // the ship flown; the ship owns its pilot
    std::string combatmode;         // the current combat mode
    std::string combataction;       // the current action; kept until a mode step sets another
    int32_t targetDistance = 0;     // to the target point, truncated
    int32_t targetAngle = 0;        // heading from the ship to the target point, whole degrees 0..359
    int32_t targetHittable = 0;     // 1 while the ship's heading lies within hittableField of targetAngle
    int32_t targetDirection = 0;    // -1, 0 or +1: which way the short turn toward the target goes
    float targetVel = 0;            // the target's speed
    int32_t targetHull = 0, targetShield = 0;
    float stoppedThreshold = 3.0f;  // below this speed the target counts as stopped
    std::string kindOfPilot;        // "", then "killer" or "safe" once badly damaged
    std::string shipKind = "pirate";
    int32_t skill = 3;
    float hittableField = 8.0f;  // aiming tolerance in degrees
    int32_t hasAfterburner = 0;  // 1 allows the "burnoff" mode
    int32_t turretAngle = 0;     // shown by the debug text only; the turret turns the ship's turretAngle
};

}  // namespace game
