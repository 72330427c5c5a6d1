// The painters of the art generator: one function per picture (or family of pictures), registered by the
// picture's path. The files and their sizes are listed in the data manifest (tools/data_manifest.txt); a
// painter receives its entry and must paint exactly that size.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "../data_manifest.h"
#include "noise.h"
#include "raster.h"

namespace artgen {

struct Picture {
    Picture(Canvas c, bool m = false) : canvas(std::move(c)), masked(m) {}
    Canvas canvas;
    bool masked;  // transparent pixels carry the mask colour magenta (pictures the game loads masked)
};

// A side-on figure: joint angles in degrees for the limbs (0 hanging down, positive swinging forward), a bob of
// the hips and how far the mouth is open.
struct Pose {
    float frontArm, backArm, frontLeg, backLeg, frontKnee, backKnee, bob, mouth;
};

// What a figure wears: body, legs, skin and hair colours; a suit has a helmet and a back pack.
struct Outfit {
    Rgba body, legs, skin, hair;
    bool suit;
};

// A figure facing right standing on the bottom edge of a w x h cell.
Canvas paintFigure(int w, int h, const Pose& p, const Outfit& o);

using Painter = std::function<Picture(const data_manifest::Entry&)>;
using PainterMap = std::map<std::string, Painter>;

// The galaxy map's nebula circles (map x, y, radius per line) are read from this file when it is set and
// exists; otherwise the map uses a built-in set.
void setNebulaPositionsFile(const std::string& path);

// The authored data folder whose weapon and upgrade definitions the weapon and upgrade painters follow; without
// it they paint nothing.
void setDefinitionSourceFolder(const std::string& folder);

// Each adds the painters of one family of pictures.
void addSpaceArt(PainterMap& painters);
void addRockArt(PainterMap& painters);
void addEffectArt(PainterMap& painters);
void addShipArt(PainterMap& painters);
void addHudArt(PainterMap& painters);
void addInteriorArt(PainterMap& painters);
void addStationArt(PainterMap& painters);  // the station interior's layers, people, droids and screens
void addWeaponArt(PainterMap& painters);   // bullets (the weapons' hit shapes) and shop pictures
void addUpgradeArt(PainterMap& painters);  // upgrade display pictures
void addStationGameArt(PainterMap& painters);  // the station arcade games' title pictures
void addRollfrayArt(PainterMap& painters);  // the ball arena mini-game
void addIntroArt(PainterMap& painters);    // the intro's large pictures

}  // namespace artgen
