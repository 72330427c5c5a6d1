// Diagnostics of the game: trace lines, the error log, the frame-rate counter, the CRC-32 table built at
// start-up and the lookup of the user's special folders.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace game {

// The last line of the fatal errors about damaged or missing game files: where the player finds help.
inline constexpr const char* kReinstallOrContactSupport =
    "Please contact Voidrend support at support@voidrend.invalid or reinstall/update the game.";

// Hands one trace line to the debug output. The shipped game sets no output, so trace lines go nowhere.
void debugLog(const std::string& text);
// Sets (or, with null, removes) where trace lines go, e.g. stderr in a developer build or a list in a test.
void setDebugOutput(std::function<void(const std::string&)> output);

inline constexpr const char* kErrorLogPath = "debugfiles/error.txt";
// Adds the line "[" + date + " - " + time + "] = " + text to the error log, creating its folder and file as
// needed. False when the line could not be written.
bool logError(const std::string& text);

// Frames per second, counted on the game clock over whole seconds.
class fpscount {
public:
    // Counts one frame; called once per frame. Draws one number of the shared random generator.
    void calc();

    int32_t result = 0;        // frames counted in the last full second
    int32_t count = 0;         // frames so far in the current second
    int32_t time = 0;          // clock at the start of the current second; 0 before the first call
    int32_t lowest = 99999999;  // lowest result seen, forgotten now and then
};
extern fpscount fpsCounter;

// The reflected CRC-32 table of the polynomial 0xEDB88320, filled by initCrcTable at start-up.
extern std::array<uint32_t, 256> crcTable;
void initCrcTable();

// The folder of a Windows special-folder number, with a trailing separator; only the user's desktop (16) is
// known here. The empty text when the folder does not exist.
inline constexpr int32_t kDesktopFolder = 16;
std::string getSpecialFolderPath(int32_t csidl);

}  // namespace game
