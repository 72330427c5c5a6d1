// The four crew posts of a ship besides its captain, written once: the post's name, the ship's field naming its
// holder, the index of the post in the player's crew bonuses (also the index of the holder's skill that gives the
// bonus), the department the post serves and the short name of trace lines.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/ships/small_ship.h"

namespace game {

struct CrewPost {
    std::string_view name;
    std::string smallShip::*holder;
    int32_t index;
    std::string_view department;
    std::string_view shortName;
};

inline constexpr std::array<CrewPost, 4> kCrewPosts = {{
    {"pilot", &smallShip::crew_pilot, 1, "thrusters", "pilot"},
    {"navigator", &smallShip::crew_navigator, 2, "warp", "nav"},
    {"engineer", &smallShip::crew_engineer, 3, "engines", "eng"},
    {"tactical", &smallShip::crew_tactical, 4, "weapons", "tac"},
}};

// The post of that name in lower case; null for any other text (the captain included).
inline const CrewPost* findCrewPost(std::string_view lowerName) {
    for (const CrewPost& post : kCrewPosts)
        if (post.name == lowerName) return &post;
    return nullptr;
}

// The post serving that lower-case department word; null for any other word.
inline const CrewPost* crewPostServing(std::string_view department) {
    for (const CrewPost& post : kCrewPosts)
        if (post.department == department) return &post;
    return nullptr;
}

}  // namespace game
