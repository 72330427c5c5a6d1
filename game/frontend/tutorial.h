// The tutorial of a new game: hint boxes at the left of the screen telling the player how to fly, split, target
// a station, dock and look around, each shown once the player has done what the one before asked.
#pragma once

#include <cstdint>
#include <memory>

namespace game {

// The running tutorial: its step and a time stamp or distance the step keeps.
class tutorialPoint {
public:
    virtual ~tutorialPoint() = default;
    // Checks the current step's condition and, when it holds, shows its box and moves on.
    virtual void update();

    int32_t id = -1;
    int32_t temp = 0;
    int32_t extra = 0;
};

// The tutorial, or null once it has ended or was dropped.
inline std::shared_ptr<tutorialPoint> tutorial;

// Starts the tutorial at its first step (a new game); drops it (a cleared world, a loaded game); runs its
// current step once per frame.
void createTutorial();
void freeTutorial();
void updateTutorial();

}  // namespace game
