// The game's exit handler: whatever ends the program (a quit entry, the death screen, a fatal error) runs it once.
#pragma once

namespace game {

// Deletes the run's temporary files, writes "data/ok" with the line "closed ok.", closes the music library and
// saves the settings. (Deleting the generated weapon images joins it once weapons are built.)
void exitHandler();

}  // namespace game
