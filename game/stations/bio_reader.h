// The bio reader: with the upgrade fitted, the player scans a person of the station interior (Space while facing
// it) and a panel of boxed texts shows its bio: age, birthplace, favourite news, mood, star sign and its opinion
// of them, favourite drink, small-talk facts and a criminal record, all drawn from the person's name, so the same
// name shows the same bio everywhere.
#pragma once

#include <string>
#include <vector>

namespace game {

class station_person;

// The panel's lines: each a text, its place and font.
struct BioLine {
    std::string text;
    int32_t x = 0, y = 0;
    bool bigFont = false;
};
// The bio of the figure, generated from its name (the shared generator is reseeded from the clock afterwards).
std::vector<BioLine> composeBioPanel(const station_person& figure);

// The panel step of the interior, each frame while a figure is scanned (bioPerson): the panel is posted once
// while the player is near it and removed whenever the player is 50 or more pixels away.
void updateBioReader();

}  // namespace game
