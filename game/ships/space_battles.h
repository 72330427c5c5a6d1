// Local space battles between police and a pirate gang at a point of a star system. A battle is dormant while
// the player is elsewhere or docked; while the player is undocked in its system it spawns its ships around its
// centre and keeps giving them targets. It lasts a number of undocked frames and goes at the next docking after.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/object_list.h"

namespace game {

class system;
class smallShip;
class pirate;

class spaceBattle {
public:
    // Writes a bar conversation about the battle to a new temporary script file; its path ("" when no file could
    // be written).
    static std::string generateConversationAboutYourself(const spaceBattle& battle);
    // A random battle of a system less than 1,488,000 units from `near`; null when there is none.
    static std::shared_ptr<spaceBattle> isThereALocalSpaceBattle(const system& near);
    // Whether a battle of a system less than 1,488,000 units from `near` exists; draws no random number.
    static bool localSpaceBattleExists(const system& near);
    // Empties the battle list, only while the player is docked.
    static void clearAllSpaceBattles();
    // One step of every battle; a battle may leave the list during the pass.
    static void updateAllSpaceBattles();
    // 1 when a battle of the list is in `in`.
    static int32_t spaceBattleExistsInSystem(const system& in);

    // Spawns the police and pirates in the player's system, once per arrival.
    void init();
    // A random battle pirate of currentShips; null when there is none.
    std::shared_ptr<smallShip> getRandomPirate() const;
    // A random battle police ship of currentShips, or the player when near the centre; null when there is none.
    std::shared_ptr<smallShip> getRandomPolice() const;
    void update();

    int32_t life = 0;          // frames left; lowered in every frame the player is undocked
    int32_t x = 0, y = 0;      // galaxy position of the centre
    std::weak_ptr<system> sys;  // the universe owns it
    int32_t inited = 0;        // 1 while the battle's ships exist
    int32_t n_police = 0;      // police spawned: n_police + 1
    int32_t n_pirates = 0;     // pirates spawned: n_pirates + 1

private:
    // The battle police ships of currentShips, and the player when near the centre.
    std::vector<std::shared_ptr<smallShip>> policeSide() const;
};

// The ranges of the gang counts a new battle draws (n_police, n_pirates); a loaded battle is held to them.
inline constexpr int32_t kFewestBattleShips = 2, kMostBattlePolice = 13, kMostBattlePirates = 14;

// The battles running now.
inline platform::ObjectList<spaceBattle> spaceBattleList;

// A new battle in `in`, appended to the list; null (nothing added) when `in` is null or has a battle already.
std::shared_ptr<spaceBattle> createSpaceBattle(const std::shared_ptr<system>& in);

}  // namespace game
