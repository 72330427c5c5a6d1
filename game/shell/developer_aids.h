// Developer aids: the memory and frame-rate graphs, the profiler table and the ship list panel. The graphs keep
// their name; drawing them and the panels is not built yet.
#pragma once

#include <cstdint>
#include <string>

namespace game {

class memPointHolder {
public:
    explicit memPointHolder(std::string graphName) : name(std::move(graphName)) {}
    void drawMemPoints(int /*x*/, int /*y*/, int /*width*/, int /*height*/, int64_t /*value*/, int /*points*/) {}
    std::string name;
};

class profiler {
public:
    static void outputProfiles(int /*x*/, int /*y*/) {}
};

// Drawn only while showShipList is on; not built yet.
inline void drawShipListPanel(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}

// Bytes the program has allocated on its heap.
int64_t allocatedMemoryBytes();

}  // namespace game
