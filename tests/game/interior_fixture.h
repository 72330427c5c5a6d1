// Test support for the station interior: copies the built data set's interior pictures (layers, people,
// screens, the monitor frame and the loading pictures) into the scratch game folder, so that a docking player's
// visit can build its scene; docks the player at a station with a given crowd, steps a visit on a fake clock and
// walks the player up to a figure; and an input source whose player hits Enter in every frame while holding Left
// (a visit then ends at once, since the player arrives in front of the blast door, or within a few frames where a
// special figure by the door made the player start 30 pixels to its right).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/frontend/station_visit.h"
#include "game/ships/player_ship.h"
#include "game/ships/station.h"
#include "game/stations/interior_figures.h"
#include "game/universe/star_system.h"
#include "platform/clock.h"
#include "platform/input.h"

namespace game::testing {

inline void copyInteriorData() {
    namespace fs = std::filesystem;
    const fs::path data = fs::path(std::getenv("GAME_DIR")) / "data";
    for (const char* folder : {"stations", "images/hud", "images/loading", "text/tips"}) {
        const fs::path to = fs::path("data") / folder;
        fs::create_directories(to);
        fs::copy(data / folder, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
}

// The station Korva of the system Andinti with `people` aboard, and the player docked there: a visit can begin.
inline std::shared_ptr<station> dockAtKorva(const std::shared_ptr<playerControlled>& player,
                                            std::vector<std::string> people) {
    auto home = system::New();
    home->name = "Andinti";
    auto korva = station::Create("data/images/stations/station_a.png", "Korva", 0, 0, home);
    player->sys = home;
    player->nearestStation = korva;
    korva->population = std::move(people);
    korva->dock(player, 1);
    return korva;
}

// One frame of a visit with this input, then the clock a frame (16 ms) on; true while the visit goes on.
inline bool visitFrame(StationVisit& visit, platform::ScriptedInputSource& input, platform::FakeClock& clock,
                       platform::ScriptedFrame frame = {}) {
    input.addFrame(std::move(frame));
    const bool goesOn = visit.step();
    clock.advance(16);
    return goesOn;
}

// Walks the player right to x 350 and stands the figure `name` just right of it, where the player faces it and
// is near; false when the visit ended on the way.
inline bool faceFigureOnTheRight(StationVisit& visit, platform::ScriptedInputSource& input, platform::FakeClock& clock,
                                 const std::string& name) {
    platform::ScriptedFrame right;
    right.held = {platform::key::kRight};
    while (playerPerson->x < 350)
        if (!visitFrame(visit, input, clock, right)) return false;
    findStationPerson(name)->x = 2 * playerPerson->x + 20;
    return true;
}

class EnterEveryFrame final : public platform::InputSource {
public:
    EnterEveryFrame() = default;
    // The mouse stays at (x, y) meanwhile.
    EnterEveryFrame(int mouseX, int mouseY) : mouseX_(mouseX), mouseY_(mouseY) {}

    void poll(platform::InputEvents& events) override {
        if (mouseX_ >= 0) events.mouseMoved(mouseX_, mouseY_);
        events.keyDown(platform::key::kLeft, true);  // held, also past the flushes of a docking
        events.keyDown(platform::key::kEnter, false);
        events.keyUp(platform::key::kEnter);
    }
    std::string clipboardText() override { return ""; }

private:
    int mouseX_ = -1, mouseY_ = -1;
};

}  // namespace game::testing
