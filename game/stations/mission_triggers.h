// Mission triggers: a mission's wanted pirate or a wave of cleaner ships, waiting for the player to be in a star
// system. Scripts register them; the story director updates them every frame while the player is in space, and
// a trigger spawns its ship when the player's ship is in its system.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/stations/missions.h"

namespace game {

// Spawns one pirate in `system`.
class missionBountyTrigger {
public:
    virtual ~missionBountyTrigger() = default;

    // A new armed trigger appended to triggerList; `system` "" names the player's current system. Mission
    // orientated when an active mission's destination is the ship.
    static std::shared_ptr<missionBountyTrigger> createMissionBountyTrigger(const std::string& shipID,
                                                                            const std::string& captain,
                                                                            int32_t skill, int32_t bounty,
                                                                            int32_t important,
                                                                            const std::string& system);
    // The first active mission whose script names the ship as its destination, ignoring case; none when there is
    // none.
    static std::shared_ptr<LUAMission> findLUAMissionInvolving(const std::string& shipID);

    // Waits while the screen is faded; spawns the pirate when the player is in the system. A spawned trigger
    // re-arms when the player leaves while a mission still names the ship, and leaves triggerList otherwise.
    virtual void update();

    std::string ShipID;   // registration of the spawned ship
    std::string captain;  // its captain
    int32_t skill = 0;
    std::string system;  // where it fires; compared ignoring case
    int32_t triggered = 0;
    int32_t finished = 0, friends = 0;
    int32_t bounty = 0;
    std::string cancelString;
    int32_t important = 0;          // 1: lives as long as a mission needs the ship
    int32_t missionOrientated = 0;  // 1: a mission named the ship when the trigger was made

protected:
    // True while the player's ship is in the trigger's system.
    bool playerIsHere() const;
};

// Spawns one cleaner ship ("scout" or "capital"), once, in its system (near the player when made so).
class cleanerTrigger : public missionBountyTrigger {
public:
    static std::shared_ptr<cleanerTrigger> createCleanerTrigger(const std::string& kind, int32_t skill,
                                                                const std::string& system, int32_t bouncy);
    static std::shared_ptr<cleanerTrigger> createCleanerTriggerNearYou(const std::string& kind, int32_t skill,
                                                                       int32_t bouncy);
    // A fired trigger leaves triggerList; in its system it spawns the ship and attacks the player with it.
    void update() override;

    std::string kind;
    int32_t bouncy = 1;   // handed to the ship's bouncyShields
    int32_t sx = 0, sy = 0;  // recorded near the player; both 0 for a trigger made for a named system
};

// The system name a script's text names: a label "name [x, y]" gives the name before "[" lower-cased, other
// texts are trimmed.
std::string triggerSystemName(const std::string& text);

// Every trigger's update while the player's ship is in space; while it is docked every trigger is re-armed.
void updateMissionTriggers();

}  // namespace game
