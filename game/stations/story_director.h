// The story director (`overlord`) and the story variables. Its plot, news and calendar work are not built yet.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace game {

class overlord1 {
public:
    void initalise() {}
    // The per-frame work of the director.
    void update() {}
    // The developer panel (left Shift in debug mode).
    void drawPeopleAvailable() {}
    // Prices and stock of every system; not generated yet.
    void generateEconomy() {}
};

inline std::shared_ptr<overlord1> overlord = std::make_shared<overlord1>();

inline std::array<int32_t, 200> storyVars{};

// The rebel base; start-up does not create it yet.
inline void createWalkerBase() {}

}  // namespace game
