// Upgrade definitions: every kind of equipment the player can fit (scanners, drive and weapon improvements,
// autopilots, cargo expanders...), read once at start-up from the coded upgrade files under data/upgrades, with
// the lookups, part numbers and random choices the rest of the game makes among them.
//
// An upgrade file (extension "ovl", stored through the block codec) is a text of lines read in a fixed order;
// each value line is key "=" value and only the order counts: name, cost, a number not used, released flag,
// description, once flag, cargo space, department, value, the "[incompat]" marker, one department per line up
// to a closing "[incompat]", then the display picture's path.
//
// The player's fitted upgrades are looked up by department here (fitted_upgrades.cpp); they are fitted, with
// their checks, price and effects, and removed again in upgrade_fitting.cpp; a debug overlay lists every
// definition to fit or remove it with a click (upgrade_debug_menu.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/object_list.h"

namespace game {

class upgrade {
public:
    // prefix + "-" + `count` characters (count = Rand(3, 5) when it is -1): the prefix is one of "A", "B", "R",
    // "C", "DFFD", "I-DD3", "DH", "BS", "P", "W", "R"; each character a letter A..Z with chance 3 in 4, else a
    // digit.
    static std::string getPartNumber(int32_t count);

    // image = upgradeImageFile (filtered and mipmapped), or the broken-image picture when there is none;
    // mid-handled.
    void loadUpgradeImage();

    // 0 when both availableAfter are equal, 1 when the other's is larger, -1 otherwise; 0 for no upgrade.
    int32_t compare(const upgrade* other) const;

    // Fits the upgrade to the player's ship (upgrade_fitting.cpp). Refused, with an important message, when it
    // can be fitted once and is, when an upgrade of a department in `incompat` is fitted, when the hold lacks
    // its cargo space (unless `ignoreSpace`) and when the ship's money falls short of its cost (unless `free`).
    // Otherwise the ship pays (unless `free`), its hold gives the space, the fitting effects run, the name joins
    // the fitted upgrades and, unless `free`, the player is told so.
    void givePlayer(int32_t free, int32_t ignoreSpace);
    // The fitting effects (`removing` 0) or their reversal: a "CARGO EXPANDER" department grows the hold by
    // floor(initialCargoSize x value), or shrinks it again; "credit history" clears the money history either way;
    // taking a "recon camera" off clears every photograph.
    void initUpgrade(int32_t removing);
    // The effect each frame while fitted: a "SHIELD RECHARGER" department adds 0.001 x value to a shield below
    // 100 (which may end a little above).
    void updateSelf();

    std::string name;               // upper case
    int32_t cost = 0;               // dollars
    std::string desc;               // upper case
    float minT = 0;
    int32_t avail = 0;              // 1 once released (offered to the player)
    int32_t once = 0;               // 1: can be fitted only once
    std::vector<std::string> incompat;  // departments whose fitted upgrades exclude this one (upper case)
    int32_t cargoSpaceTaken = 0;    // tonnes
    std::string department;         // upper case; effects look upgrades up by it
    float value = 0;                // strength of the effect
    std::string partNumber;
    platform::ImagePtr image;       // display picture, loaded on request
    std::string upgradeImageFile;
    float availableAfter = 0;       // cost / 25
    int32_t everAvailable = 1;      // 0 for a file whose name holds "[never]": never offered
    int32_t newValue = 0;
};

// The cargo entry of the space fitted upgrades take.
constexpr size_t kUpgradeSpace = 32;

// Every definition, in load order (start-up then sorts it with sortUpgradeList).
extern platform::ObjectList<upgrade> upgradeList;

// Reads every "ovl" file under the folder, recursively (names holding "_DS_STORE" skipped), into upgradeList,
// each with a 12-character part number. The second argument is not used.
void loadUpgradeDefinitions(const std::string& folder, const void* unused);

// Sorts upgradeList in descending order of the upgrades' own comparison (cheapest first), keeping equals in
// load order.
void sortUpgradeList();

// The definition whose name equals the upper-cased `name`; null when there is none.
std::shared_ptr<upgrade> findUpgradeDefinition(const std::string& name);
// The first definition whose name equals `name` ignoring case; null when there is none.
std::shared_ptr<upgrade> getUpgradeByName(const std::string& name);

// The definition of the first upgrade fitted to the player's ship (in fitting order) whose department equals
// `department` in upper case; null when none is (fitted_upgrades.cpp).
std::shared_ptr<upgrade> getFittedUpgradeOfDepartment(const std::string& department);

// The fitted name of the first upgrade fitted to the player's ship whose department equals `department` in upper
// case; "" when none is.
std::string getFittedUpgradeNameOfDepartment(const std::string& department);

// Fits the upgrade whose definition is named `upgradeName` in upper case: givePlayer(free, 0). Nothing without a
// player's ship or such a definition.
void givePlayerUpgrade(const std::string& upgradeName, int32_t free);
// Removes the first fitted upgrade of that name (any case): its cargo space is freed and its fitting effects
// reversed; a fitted name without a definition is reported on the ticker instead. Nothing without a player's
// ship or fitted upgrades.
void removeUpgradeFromPlayer(const std::string& upgradeName);
// The per-frame effects of the fitted upgrades (updateSelf of each fitted name's definition); called by the
// player's ship step.
void updateFittedUpgrades();
// A released upgrade not fitted to the player's ship, chosen uniformly; null when there is none.
std::shared_ptr<upgrade> getRandomUnfittedUpgrade();

// The name of an upgrade for floating loot, which is released by being picked: with chance 1 in 142 an
// unreleased one, else a released one, always one that can be offered and has a price (a released one when no
// unreleased one is left). "" when no upgrade qualifies.
std::string pickLootUpgradeName();

// Releases a random unreleased upgrade that can be offered and has a price, tells the player so (an important
// message) and puts it on sale at the player's nearest station; nothing when there is none.
void releaseRandomUpgrade();

// The debug overlay of the definitions, switched by the developer console (which play does not reach).
inline int32_t upgradeDebugMenuOn = 0;
// Every frame: while switched off the overlay slides out to the left and nothing is drawn; while on it slides in
// and lists every definition as a button, fitted ones green (a click removes the upgrade), others red (a click
// fits it free, whatever room the hold has) (upgrade_debug_menu.cpp).
void drawUpgradeDebugMenu();

// The data tool's writer: writes `definition` as an upgrade file (through the block codec when `coded`, as plain
// text otherwise), its picture line naming its upgradeImageFile. False with the reason in `error` when a text
// value would not read back (it holds "=" or a line break, or a department is "[incompat]") or the file cannot
// be written (an existing file is then left as it was).
bool writeUpgradeFile(const std::string& path, const upgrade& definition, bool coded, std::string& error);

}  // namespace game
