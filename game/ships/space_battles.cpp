// Local space battles: creation on docking, the per-frame step that spawns the battle's ships while the player is
// there and keeps them fighting, and the bar conversation that tells of a battle.
#include "game/ships/space_battles.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "game/base/geometry.h"
#include "game/ships/ship_lists.h"
#include "game/ships/npc_plans.h"
#include "game/ships/pirate.h"
#include "game/ships/player_ship.h"
#include "game/ships/police.h"
#include "game/ships/ship_load_queue.h"
#include "game/ships/ship_orders.h"
#include "game/base/dialogue_script.h"
#include "game/ships/system_stations.h"
#include "game/universe/body.h"
#include "game/universe/random_pick.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

using platform::Rand;

namespace {

constexpr float kRumourRange = 12.0f * kUnitsPerLy;  // battles told of in bars lie closer than this
// The player nearer the centre than this is fought as police.
constexpr auto kPlayerJoinsWithin = static_cast<float>(kUnitsPerLy);
// Applied to x and y separately, so ships appear in a square 28000 units wide around the battle's
// centre, not in a circle.
constexpr int32_t kSpawnSpread = 14000;

bool playerIsDocked() { return yourShip && yourShip->docked != 0; }

// The ships of class T in currentShips taking part in a battle.
template <class T>
std::vector<std::shared_ptr<smallShip>> battleShips() {
    // The flag tells that a ship is fighting, not in which battle. The result is a separate list,
    // so update() can clear flags while walking it.
    std::vector<std::shared_ptr<smallShip>> found;
    for (const auto& ship : shipsOfClass<T>(currentShips))
        if (ship->partOfASpaceBattle != 0) found.push_back(ship);
    return found;
}

void spawnAround(const std::shared_ptr<smallShip>& ship, const spaceBattle& battle) {
    const int32_t atX = battle.x + Rand(-kSpawnSpread, kSpawnSpread);
    const int32_t atY = battle.y + Rand(-kSpawnSpread, kSpawnSpread);
    ship->positionShip(atX, atY, 1);
    ship->angle = static_cast<float>(Rand(1, 360));
    ship->setActive();
    ship->partOfASpaceBattle = 1;
    shipToLoadFromPipe::setShip(ship);
}

// A battle in a system less than kRumourRange from `near`.
bool isNear(const spaceBattle& battle, const system& near) {
    // A battle whose system no longer exists counts as near to nothing.
    const auto at = battle.sys.lock();
    return at && getDistance(at->x, at->y, near.x, near.y) < kRumourRange;
}

}  // namespace

// Gives null when there is no system or it already has a battle, so it adds no second one there.
// Both sides are drawn from one base strength: b = 3 gives 2 to 5 for the pirates and 2 to 4 for
// the police. Only the numbers are fixed here; init() creates the ships once the player flies in
// the system.
std::shared_ptr<spaceBattle> createSpaceBattle(const std::shared_ptr<system>& in) {
    if (!in || spaceBattle::spaceBattleExistsInSystem(*in) != 0) return nullptr;
    auto battle = std::make_shared<spaceBattle>();
    battle->sys = in;
    battle->life = Rand(23000, 56000);
    const int32_t b = Rand(3, 12);
    battle->n_pirates = b + Rand(-1, 2);
    battle->n_police = b + Rand(-1, 1);
    // Without a planet the battle centres on the system's own position.
    const auto around = in->getRandomPlanet();
    const double cx = around ? around->x : in->x;
    const double cy = around ? around->y : in->y;
    battle->x = static_cast<int32_t>(cx + Rand(-4000, 4000));
    battle->y = static_cast<int32_t>(cy + Rand(-4000, 4000));
    spaceBattleList.add(battle);
    return battle;
}

// Compares addresses, so `in` must be the very object the battle refers to, not a copy of it.
int32_t spaceBattle::spaceBattleExistsInSystem(const system& in) {
    for (const auto& battle : spaceBattleList)
        if (battle->sys.lock().get() == &in) return 1;
    return 0;
}

std::shared_ptr<spaceBattle> spaceBattle::isThereALocalSpaceBattle(const system& near) {
    return pickRandomWhere(spaceBattleList, [&](const spaceBattle& battle) { return isNear(battle, near); });
}

bool spaceBattle::localSpaceBattleExists(const system& near) {
    return std::any_of(spaceBattleList.begin(), spaceBattleList.end(),
                       [&](const auto& battle) { return isNear(*battle, near); });
}

void spaceBattle::clearAllSpaceBattles() {
    if (playerIsDocked()) spaceBattleList.clear();
}

void spaceBattle::updateAllSpaceBattles() {
    // update() can remove its battle from spaceBattleList, so the loop walks a snapshot instead of
    // the list being changed.
    for (const auto& battle : spaceBattleList.snapshot()) battle->update();
}

// Spawns once per visit: update() calls it each frame while the player flies in the battle's
// system, and inited stops the repeats. Leaving or docking clears inited, so the next visit spawns
// both sides again from the stored counts.
void spaceBattle::init() {
    if (inited != 0 || !yourShip) return;
    const auto here = yourShip->sys.lock();
    // Counts from 0 through n_police, so a stored 5 brings 6 officers; the pirate loop works the
    // same way.
    for (int32_t i = 0; i <= n_police; ++i) {
        auto officer = smallShip::New<police>();
        officer->createAt(nullptr, here, nullptr, 1);
        officer->setup();
        spawnAround(officer, *this);
    }
    for (int32_t i = 0; i <= n_pirates; ++i) {
        auto raider = smallShip::New<pirate>();
        raider->createAt(nullptr, here, nullptr, 1);
        raider->reSetup(Rand(1, 5));
        spawnAround(raider, *this);
    }
    inited = 1;
}

std::shared_ptr<smallShip> spaceBattle::getRandomPirate() const { return pickRandom(battleShips<pirate>()); }

// The player can be the whole pool: with no police left, pirates without a target still attack a
// player near the centre, and give up only when the player is farther off.
std::vector<std::shared_ptr<smallShip>> spaceBattle::policeSide() const {
    auto pool = battleShips<police>();
    if (yourShip && yourShip->sys.lock() == sys.lock() && getDistance(globalX, globalY, x, y) < kPlayerJoinsWithin)
        pool.push_back(yourShip);
    return pool;
}

std::shared_ptr<smallShip> spaceBattle::getRandomPolice() const { return pickRandom(policeSide()); }

// Matches the spawn state to the player's whereabouts, counts life down, gives fighters without a
// target a new one and drops an expired battle. Pirates are handled first, so those that give up
// are already out of the running when the officers draw their targets.
void spaceBattle::update() {
    if (!yourShip) return;
    const bool docked = playerIsDocked();
    if (yourShip->sys.lock() != sys.lock() || docked) inited = 0;
    else init();
    // Runs down while the player flies in any system, not just this one; time spent docked costs
    // the battle nothing.
    if (!docked) life -= 1;

    if (inited != 0) {
        const auto policePool = policeSide();
        for (const auto& raider : battleShips<pirate>()) {
            if (raider->combatTarget) continue;
            const auto target = pickRandom(policePool);
            raider->clearAllTasks();
            if (!target) {
                // With no opponent left the pirate heads for another system. If none is found it
                // gets no task but still leaves the battle, and without the flag this loop gives
                // it no further orders.
                const auto away = getAnyRandomSystem(1);
                if (away)
                    taskThing::Create(raider, "goto", static_cast<int32_t>(away->x), static_cast<int32_t>(away->y),
                                      "goto system - " + away->name)
                        ->obj = away;
                raider->partOfASpaceBattle = 0;
                continue;
            }
            orderAttack(*raider, target);
            raider->combatTarget = target;
        }
        for (const auto& officer : battleShips<police>()) {
            if (officer->combatTarget) continue;
            const auto target = getRandomPirate();
            officer->clearAllTasks();
            if (!target) {
                orderRepairVisit(*officer, officer->nearestStation.lock(), Rand(12000, 223000));
                officer->partOfASpaceBattle = 0;
                continue;
            }
            orderAttack(*officer, target);
            officer->combatTarget = target;
        }
    }

    // Expiry waits for docking, so a battle whose life runs out in flight goes on until then. A
    // life of 0 still counts as running. Removal comes last, so no member is touched after the
    // list lets go of the battle.
    if (life < 0 && docked) spaceBattleList.remove(this);
}

std::string spaceBattle::generateConversationAboutYourself(const spaceBattle& battle) {
    const auto at = battle.sys.lock();
    const std::string sys = at ? at->name : "";
    const std::string n = platform::intToText(battle.n_pirates);
    // Each block holds a label, the player's question and the talk that follows. Questions 1 and 2
    // are alternative openings: either one switches both off and turns on 3, 4 and 5. Questions 3
    // and 4 switch only themselves off, and 5 ends the talk with "stop".
    const std::vector<std::vector<std::string>> blocks = {
        {"@1", "ego:So where is this space battle supposed To be?", "other:Gotta get yourself to " + sys +
             " to find some action.", "ego:Action?", "other:yeah, big battle involving the police and a pirate gang.",
         "other:You think you're tough enough?", "ego:Man, I know I'm tough enough.",
         "other:Well then get over there and kill some scum.", "option-off 1", "option-off 2", "option-on 3",
         "option-on 4", "option-on 5", "return"},
        {"@2", "ego:What is this battle you're talking about?",
         "other:It's a huge battle between a pirate gang and the local police.",
         "other:If you wanna see some action you better head down there now.", "other:otherwise you'll miss it.",
         "ego:Sounds good. And dangerous.", "ego:But dangerous is my middle name.", "option-off 1", "option-off 2",
         "option-on 3", "option-on 4", "option-on 5", "return"},
        {"@3", "ego:How much bounty per pirate?", "other:Depends, could be as much as $20K.",
         "other:I just don't know. Nobody knows until they start fighting.",
         "other:But some reports have said there are some pretty dangerous guys out there.", "ego:Oh, ok.",
         "option-off 3", "return"},
        {"@4", "ego:Sounds dangerous to me. Why aren't you there?", "other:I would be but I have to spread the word.",
         "other:Seems it's my turn this time.", "other:Although I wish I could be out there.",
         "other:I've suped up my ship so it's nice and quick.", "ego:Really? Any tips for me?",
         "other:Yeah, it's all in the turn speed.", "other:If you can turn faster than the other guy then you're alright.",
         "ego:thanks.", "option-off 4", "return"},
        {"@5", "ego:Ok, see you around.", "other:Ok, no problem, dude.",
         "other:Don't forget, get to " + sys + " for some action.",
         "other:There are at least " + n + " in the battle at the moment.", "ego:Alright, thanks.", "stop"},
    };
    std::ostringstream out;
    out << "//begin\n";
    // Lists the questions, with an x on the first two because @S turns those on. substr(4) cuts
    // off "ego:", so the second entry of each block must start with it: block 3 is listed as "How
    // much bounty per pirate?".
    for (size_t i = 0; i < blocks.size(); ++i)
        out << "// [" << (i < 2 ? "x" : " ") << "] " << i + 1 << " - \"" << blocks[i][1].substr(4) << "\"\n";
    out << "//end\n\n";
    out << "@S\nego:Hey, how do you doing?\nother:I'm fine, how can I help you?\noption-on 1\noption-on 2\nreturn\n\n";
    for (const auto& block : blocks) {
        for (const auto& line : block) out << line << "\n";
        out << "\n";
    }
    return writeTempScript("data/scripts/temp/tsf_s", ".tmp", [&] { return out.str(); });
}

}  // namespace game
