// The game's exit handler: whatever ends the program (a quit entry, the death screen, a fatal error) runs it once.
#pragma once

namespace game {

// Deletes the bullet images and temporary files this run wrote, writes "data/ok" with the line "closed ok.",
// closes the music library and saves the settings.
void exitHandler();

}  // namespace game
