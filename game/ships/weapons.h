// Weapon definitions: every gun, turret and missile the game knows, loaded once at start-up from the weapon files
// of data/weapons, with the lookups ships use to get their weapons by name, at random or by grade (the ship's
// own setMainWeaponByName and setTurretWeaponByName are defined with them, in weapons.cpp).
//
// A weapon file holds 15 text lines (each ends at LF, a CR before it is dropped) and then the bullet picture as
// little-endian int32 values: width, height, and width x height ARGB pixels column by column (for x, for y).
// The loader writes that picture as a PNG into the bullet-image folder (weapon_images.h) and loads it from there.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/image.h"
#include "platform/object_list.h"
#include "platform/sound.h"

namespace game {

inline constexpr int kWeaponTextLines = 15;

// The name of the police gun's definition (police ships are given it by name).
inline constexpr const char* kPoliceWeaponName = "council pulse cannon";

class weapon {
public:
    // A new definition filled by loadFromFile; null when the file cannot be used.
    static std::shared_ptr<weapon> loadWeapon(const std::string& path);

    // Fills this definition from a weapon file and compiles its bullet picture. False, with a trace line, when
    // the file cannot be opened, ends before its format does or gives a picture size no picture can have.
    bool loadFromFile(const std::string& path);

    // (Re)loads the shop picture image2: "data/images/weapons/" + name + ".png", or the broken-image picture
    // when there is none; mid-handled.
    void loadWeaponImage2();

    std::string name;            // as written in the file; lookups ignore case
    float projectileSpeed = 0;   // 12 for every loaded weapon
    int32_t ticker = 0;          // reload time: half the file's value, rounded toward zero
    std::string imageFile;       // the compiled bullet picture
    float damage = 0;            // the file's value times 0.457
    int32_t life = 0;            // bullet lifetime in frames
    platform::ImagePtr image;    // the compiled bullet picture, mid-handled (also the hit-test shape)
    platform::ImagePtr image2;   // the shop picture, loaded on request
    std::string upgradeImageFile;
    int32_t bulletCount = 0;
    float bulletSpread = 0;      // heading spread in degrees, either way
    int32_t homing = 0;          // 1: a homing missile, 0: a gun
    int32_t trail = 0;           // non-zero: the bullet's glow is drawn twice
    float sx = 0;
    int32_t r = 0, g = 0, b = 0;  // the bullet streak's colour
    float avail = 0;             // technology a shop needs to offer it
    int32_t cost = 0;
    float turnSpeed = 0;         // homing turn rate, degrees per frame
    std::string soundFile;
    platform::SoundPtr sound1;   // the firing sound; none when its file is missing
    int32_t rating = 0;          // strength, for picking weapons by grade
};

// Every definition, in load order.
extern platform::ObjectList<weapon> weaponList;

// Over all definitions: [0] the largest projectileSpeed, [1] the largest damage, [2] the smallest ticker (from
// 100 down), [3] the largest ticker, [4] the largest turnSpeed. The equipment shop scales its bars by them.
extern std::array<float, 5> weaponStatMaxima;

// Empties the bullet-image folder and loads every file of the folder whose extension is exactly "weapon".
void loadAllWeapons(const std::string& folder);

// The first definition whose name equals `name` ignoring case; null when there is none.
std::shared_ptr<weapon> getWeaponByName(const std::string& name);

// A uniformly chosen homing missile; null when there is none.
std::shared_ptr<weapon> getRandomHomingWeapon();

// A uniformly chosen gun (never a missile) rated above the grade's threshold (1: 20, 2: 40, 3: 60, 4: 65,
// 5: 75, any other: 0); from grade 2 on, never one whose name contains "basic responder". Null when none is.
std::shared_ptr<weapon> getRandomWeaponOfGrade(int32_t grade);

// The authoring tool: writes the weapon file `outPath` from the first 15 lines of the "key=value" text
// `textPath` (each line's text after the first "=", up to a second "=") and the picture `imagePath`. The keys
// are not checked, only the order of the lines counts. False with the reason in `error` when the text has fewer
// lines, the picture cannot be loaded or the file cannot be written (an existing file is then left as it was).
bool writeWeaponFile(const std::string& outPath, const std::string& imagePath, const std::string& textPath,
                     std::string& error);

}  // namespace game
