// The story director (`overlord`) and the story variables. Its plot, news and calendar work are not built yet.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

class station;

// A story person to place at a station.
class addPersonProtocol1 {
public:
    std::string name;
    std::shared_ptr<game::station> station;  // when known
    std::string statName;  // the station's name
    std::string script;    // the dialogue script the person talks with
    std::string preImage;  // a character image file, or ""
};

class overlord1 {
public:
    void initalise() {}
    // The per-frame work of the director.
    void update() {}
    // The developer panel (left Shift in debug mode).
    void drawPeopleAvailable() {}
    // Prices and stock of every system; not generated yet.
    void generateEconomy() {}

    // Story people to place at stations; no protocol fills it yet.
    std::vector<addPersonProtocol1> missionAddPeople;
};

inline std::shared_ptr<overlord1> overlord = std::make_shared<overlord1>();

inline std::array<int32_t, 200> storyVars{};

// The rebel base; start-up does not create it yet.
inline void createWalkerBase() {}

}  // namespace game
