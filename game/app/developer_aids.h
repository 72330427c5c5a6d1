// Developer aids: the rolling memory and frame-rate graphs, the profiler table (whose entry points do nothing in
// this game) and the list of simulated ships. The frame loop draws the graphs and the profiler table while
// showDebugInfo is on and the ship list while showShipList is.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace game {

// One rolling graph of a value sampled every setUpdateTime ms, with the value and its change over the last
// 3000 ms shown above it.
class memPointHolder {
public:
    explicit memPointHolder(std::string graphName) : name(std::move(graphName)) {}

    // Once per frame: samples the value when it is due (keeping the newest `points` samples) and draws the
    // graph in the box (x, y, width, height), low samples green and high ones red, its labels above the box.
    void drawMemPoints(float x, float y, float width, float height, double value, int32_t points);

    std::string name;                 // "fps" shows the value as it is; other graphs show it in MB
    std::deque<int64_t> memPoints;    // the samples, oldest first
    float memPointsUpdateMax = 0;     // the graph's height in value units; it only grows
    int64_t memPointsDeltaInLastSecond = 0;       // the window's start value minus the value at its end
    int32_t memPointsDeltaInLastSecondStart = 0;  // clock when the current 3000 ms window started
    int64_t memPointsDeltaInLastSecondD = 0;      // the value when it started
    int32_t showInfoStart = 0;                    // clock of the last sample
    int32_t setUpdateTime = 500;                  // ms between samples
};

// Section timings are not taken in this game: the table has nothing to show.
class profiler {
public:
    static void outputProfiles(int /*x*/, int /*y*/) {}
};

// While showShipList is on: the simulated ships (currentShips) with their kind, docking, distance and
// picture, and beside them the ships kept while the player is elsewhere (specialShips2). The width and height
// are not used.
void drawShipListPanel(float x, float y, float width, float height);

// Bytes the program has allocated on its heap.
int64_t allocatedMemoryBytes();

}  // namespace game
