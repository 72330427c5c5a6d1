// Test support for the station interior: copies the built data set's interior pictures (layers, people,
// screens, the monitor frame and the loading pictures) into the scratch game folder, so that a docking player's
// visit can build its scene, and an input source whose player hits Enter in every frame while holding Left (a
// visit then ends at once, since the player arrives in front of the blast door, or within a few frames where a
// special figure by the door made the player start 30 pixels to its right).
#pragma once

#include <cstdlib>
#include <filesystem>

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
