// The authored weapon and upgrade definitions (the sources under data/) as the painters read them, so that a
// bullet takes its weapon's colour and an upgrade picture shows its department. Both formats are positional:
// the values are the texts after "=" of the lines in file order.
#pragma once

#include <string>
#include <vector>

namespace artgen {

struct AuthoredWeapon {
    std::string fileName;  // the file's name without extension: the bullet picture is named after it
    std::string name;      // the weapon's name: the shop picture is named after it
    float r = 1, g = 1, b = 1;  // the streak colour, 0..1
    float damage = 0;
    int bulletCount = 1;
    bool homing = false, trail = false;
};

struct AuthoredUpgrade {
    std::string name, department, image;
    float value = 0;
};

// Set by main from --sources; the lists are empty without it.
void setDefinitionSourceFolder(const std::string& folder);

// Every "*.weapon" text of the sources' weapons folder, and every "*.ovl" text under its upgrades folder, in
// name order.
std::vector<AuthoredWeapon> authoredWeapons();
std::vector<AuthoredUpgrade> authoredUpgrades();

}  // namespace artgen
