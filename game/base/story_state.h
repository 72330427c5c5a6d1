// The story's state that every floor reads: the story variables (the plot stage among them), the story people
// to place at stations and the story items hidden in asteroids. The story director and the scripts write it;
// pirates, the split drive, stations, belts and screens read it. A new game and a load reset it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

class station;

inline std::array<int32_t, 200> storyVars{};
// The story variable that holds the plot stage.
inline constexpr int32_t kStoryStage = 100;

// A story person to place at a station.
class addPersonProtocol1 {
public:
    std::string name;
    std::shared_ptr<game::station> station;  // when known
    std::string statName;  // the station's name
    std::string script;    // the dialogue script the person talks with
    std::string preImage;  // a character image file, or ""
};

// A story item hidden in an asteroid at a galaxy position.
class addRoidProtocol1 {
public:
    int32_t x = 0, y = 0;
    std::string item;  // a good's name
    int32_t amount = 0;
};

// Story people to place at stations, and story items to hide in asteroids.
inline std::vector<addPersonProtocol1> missionAddPeople;
inline std::vector<addRoidProtocol1> missionAddRoids;

}  // namespace game
