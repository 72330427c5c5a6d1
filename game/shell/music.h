// Background music: the music library's start and end, the per-frame stream update and the game's music player.
// Music is not played yet: these keep the calls start-up, the frame loop and the exit handler make.
#pragma once

#include <string>

namespace game {

inline void initFmod() {}
inline void closeFmod() {}
inline void updateMusic() {}
// The stream the music player is playing; 0 while there is none.
inline int getCurrentMusicStream() { return 0; }

class musicPlayer {
public:
    void startMusicFromFile(const std::string& /*file*/, float /*fadeSpeed*/, const std::string& /*fadeMode*/,
                            int /*maxVolume*/) {}
};
inline musicPlayer gameMusic;

}  // namespace game
