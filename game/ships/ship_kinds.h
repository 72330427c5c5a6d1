// Ship kinds: the hull types ships are made of (`loadedShip`), read once at start-up from the definition files
// in "data/ships" into `shipKinds`; the lookups by name, at random, for the cleaners and for pirates; the
// engine-exhaust points (`thrusterPositionT`); the debug menu that switches the player's ship kind; and the
// change of the player's ship kind.
//
// A definition file (coded, read after resolveDataFile) holds CR LF lines in a fixed order. Lines of the form
// key=value give the text between the first and a second "=" (the key is not examined): picture file name
// (a sprite strip name_WxH_N.png, read in its coded form ".ovl"), name, turn speed, cargo, split speed, engine
// power, price, crew places, passenger places, minimum technology, availability, missiles, turret, front-gun
// muzzle "px,py", turret mount "px,py"; then exactly "[thrusters]", one exhaust point "px,py" a line up to
// "[/thrusters]"; then the description (the whole line), company, production and trivia.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/universe/proximity_light.h"
#include "platform/image.h"
#include "platform/object_list.h"

namespace game {

// One engine-exhaust point of a ship: where it sits on the hull and how strongly it glows.
class thrusterPositionT {
public:
    // One thrust: `amount` grows by `add`, at most `mx`; `a` takes the heading (x and y are not read).
    void fireThrust(float x, float y, float heading);
    // The exhaust glow of the ship drawn at screen point (x, y) with that heading: the glow strip's frame of the
    // current strength, fading by `dec` each draw.
    void Draw(float x, float y, float heading);

    float ang = 0;     // angle of the point from the ship's centre (picture orientation)
    float d = 0;       // distance from the centre
    float dx = 0, dy = 0;  // last drawn screen position
    float amount = 0;  // current strength, the frame of the glow strip
    float a = 0;       // heading at the last thrust
    float add = 2.0f;
    int32_t mx = 4;
    float dec = 0.08f;
    float s_angle = 0;
};

class loadedShip {
public:
    int32_t everAvailable = 1;  // 0: never for sale nor given at random
    platform::ImagePtr image;   // five roll frames, handle at the centre
    std::string ShipName;       // compared lower-cased by the lookups
    std::string desc;
    std::string imageFile;  // the coded picture: the definition's folder + "/" + the picture name as ".ovl"
    int32_t cost = 0;
    std::string trivia, produced, company;
    float turnSpeed = 0;  // file value x 1.65, at most 5
    int32_t cargoSize = 0;
    float warpSpeed = 0;  // 0: no split drive
    float enginePower = 0;
    int32_t maxCrew = 0;  // at most 5
    int32_t passenger_quarters = 0;
    float minTechLevel = 0;
    int32_t available = 0;
    int32_t maxWeaponSlots = 0;
    int32_t fuelCells = 0;  // 6 once a ship has been made of the kind
    int32_t turretPoint = 0;
    platform::ObjectList<proximity_light> proximityLights;  // found in the picture
    std::string randomID, previous;  // set by the shipyard
    float shootFromAngle = 0, shootFromD = 0;
    float turretFromAngle = 0, turretFromD = 0;
    platform::ObjectList<thrusterPositionT> thrusterPositions;
    int32_t maxMissiles = 0;
    int32_t pirateMaterial = 0;  // 1: pirates may fly it
    float angle = 0;             // turned by the shipyard
};

// The kinds in the order of the folder listing.
extern platform::ObjectList<loadedShip> shipKinds;

// Reads one definition file. What the reader can go on with but a data author would want to know (a number
// that is not one, a picture that cannot be loaded or is not named as a strip, a point outside the picture) is
// added to `warnings`. A 16th line other than "[thrusters]", or no "[/thrusters]" before the end, ends the
// program with a syntax error.
std::shared_ptr<loadedShip> loadShipKind(const std::string& path, std::vector<std::string>* warnings = nullptr);

// Builds shipKinds from the "ovl" files of the folder whose names hold no "_" (those are pictures); the
// readers' warnings go to the error log. "cleaner scout" and "cleaner capital" (exact names) are never
// available, the scout has no turret; the kinds pirates may fly get pirateMaterial.
void loadAllShipKinds(const std::string& folder);

// The first kind with that name, compared lower-cased; a missing kind ends the program ("Could not find ship").
std::shared_ptr<loadedShip> getShipKindByName(const std::string& name);
// The same lookup for names from outside (a save file): null when there is no such kind.
std::shared_ptr<loadedShip> findShipKindByName(const std::string& name);
// A random kind among those ever available other than "shuttle"; with the split-drive flag only kinds with a
// split drive and none of the cleaners. Null when no kind qualifies.
std::shared_ptr<loadedShip> getRandomShipKind(int32_t withSplitDrive);
// "cleaner capital", or null.
std::shared_ptr<loadedShip> getCleanerCapitalKind();
// "cleaner scout" with its turret taken off, or null.
std::shared_ptr<loadedShip> getCleanerScoutKind();
// 1 for the kinds pirates may fly ("caroliiam attack ship", "f-bill", "bac mk iv", "police viper").
int32_t isPirateShipKind(const loadedShip& kind);
// 1 for the lawful fighter kinds; the same four names as isPirateShipKind.
int32_t isCombatFriendlyKind(const std::string& kindName);
// A random kind that pirates may fly, or null.
std::shared_ptr<loadedShip> getRandomPirateShipKind();

// Makes the player's ship a ship of `kind`; with `wipe` its upgrades, cargo, weapons and crew posts (the
// captain kept) go and it is repaired. Its running lights are found again in the new picture.
void changePlayerShipKind(const std::shared_ptr<loadedShip>& kind, int32_t wipe);

// Called every frame: in debug mode left Shift + Z opens and closes a menu of buttons, one per kind, that
// switches the player's ship kind.
void debugCycleShipKind();

}  // namespace game
