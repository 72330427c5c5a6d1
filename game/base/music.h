// Background music: the music library's start and end, and the game's music player, which plays one stream at
// a time, fades it in and out by changing its volume once a frame and, when a track nears its end, moves on to
// another random track of the background folder.
#pragma once

#include <memory>
#include <string>

namespace game {

// The fade mode a track normally plays in: fade up, play, fade out near the end and go on to a random track.
inline constexpr const char* kMusicFadeUpAndRandom = "fade up and play then fade out and random";
inline constexpr const char* kBackgroundMusicFolder = "data/sounds/music/background";

class gameMusic {
public:
    // Starts `file` on the music player (made when there is none) with the fade mode, speed and maximum volume,
    // at the player's current volume. Nothing starts while MUSIC is off. A missing or empty file is logged and
    // drops the player, which ends the music.
    static void startMusicFromFile(const std::string& file, float speed, const std::string& mode, int maxVolume);

    // Starts, at volume 0, a random track of the background folder other than the one last started; with none
    // left the music ends as for a missing file.
    void playSomeRandomMusic();
    // Sets the volume and the fade's top (v truncated) and applies it at once; the stream itself clamps to 0..255.
    void setVolume(float v);
    int getVolume() const;
    // The fade mode; a speed or maximum volume of -1 keeps the one set.
    void setFadeMode(const std::string& mode, float speed, int maxVolume);
    // Opens `file` as the stream (closing the one open); a missing or empty file ends the program.
    void openMusicStream(const std::string& file, int loop);
    // Closes the stream.
    void stop();
    void play();
    // One frame: the fade mode's step, then the volume (clamped to 0..100) applied. The fades run without a
    // stream too (music off).
    void update();

    int stream = 0;  // music stream handle, 0 when none
    std::string filename;
    float vol = 0;   // 0 to 100
    std::string fadeMode = kMusicFadeUpAndRandom;
    int Channel = 0;  // the music channel the stream plays on
    float fadeSpeed = 3.2f;  // volume change per frame while fading
    int maxVol = 100;        // volume at which fading up ends
};

// The game's music player; null until music first starts and after a start of a missing file.
inline std::shared_ptr<gameMusic> musicPlayer;
// The name, without folder and extension, of the file last started ("" at first).
inline std::string currentMusicName;

// Starts the music library (once, at start-up) and closes it (the exit handler).
void initFmod();
void closeFmod();
// One frame of the music player, when there is one.
void updateMusic();
// The stream the music player is playing; 0 while there is none.
int getCurrentMusicStream();

}  // namespace game
