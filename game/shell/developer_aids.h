// Developer aids: the memory and frame-rate graphs, the profiler table, the ship list panel and a key that shows
// the question dialog over the game. The graphs keep their name; drawing them and the panels is not built yet.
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

// In debug mode, Left Shift + Q asks a sample question over the game, to look at the question dialog.
void askSampleQuestionOnKey();

// Bytes the program has allocated on its heap.
int64_t allocatedMemoryBytes();

}  // namespace game
