// Command-line weapon file writer: the data build makes every weapon file of the default data set with it, from
// the weapon's "key=value" text (15 lines in the format's order) and its bullet picture.
#include "game/ships/weapons.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s WEAPON_FILE BULLET_PICTURE TEXT_FILE\n", argv[0]);
        return 2;
    }
    std::string error;
    if (!game::writeWeaponFile(argv[1], argv[2], argv[3], error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    return 0;
}
