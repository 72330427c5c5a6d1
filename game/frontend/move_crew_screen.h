// The crew-transfer screen after buying a ship with fewer crew places than the player has crew: the player picks
// who moves across to the new ship; whoever is left behind leaves the crew for good.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image.h"

namespace game {

// The screen one frame at a time, over a dimmed copy of the screen it opened on.
class MoveCrewScreen {
public:
    // The crew to choose from; the player takes the first place on the new ship.
    explicit MoveCrewScreen(std::vector<std::string> crewNames);
    // One frame; true once FINISH was clicked (it shows only when every place on the new ship is taken).
    bool step();
    // The unmoved crew leave; the player is captain and the moved crew, out of their old posts, take the posts
    // engineer, navigator, tactical and pilot in the order they were moved (an empty post once these run out).
    void finish();

    const std::vector<std::string>& crewLeft() const { return crewNames_; }
    const std::vector<std::string>& moved() const { return moved_; }

private:
    // The places still free on the new ship.
    int32_t placesLeft() const;

    std::vector<std::string> crewNames_;
    std::vector<std::string> moved_;  // upper-cased names; the player's first
    platform::ImagePtr background_;
};

// Runs the screen when the player's ship has fewer crew places than `crewNames` holds; returns 0.
int32_t moveCrewScreen(std::vector<std::string> crewNames);

}  // namespace game
