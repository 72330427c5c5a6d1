// The game's options: 50 integer and 50 text settings kept in the plain text file "data/settings.ovl", their
// defaults and the three detail presets. The file is written when a missing one is created and at program end;
// the options menu changes the settings in memory only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace game {

inline constexpr int kSettingCount = 50;
inline constexpr const char* kSettingsFile = "data/settings.ovl";

// Integer settings read by name elsewhere.
inline constexpr int kSettingClouds = 0;
inline constexpr int kSettingSunGlare = 1;
inline constexpr int kSettingPlanetClouds = 2;
inline constexpr int kSettingSoundEffects = 4;
inline constexpr int kSettingMusic = 5;
inline constexpr int kSettingStationHum = 6;
inline constexpr int kSettingStationChatter = 7;
inline constexpr int kSettingShipTrails = 8;
inline constexpr int kSettingRunningLights = 9;
inline constexpr int kSettingLightning = 10;
inline constexpr int kSettingFullScreen = 13;
inline constexpr int kSettingLineSmoothing = 14;
inline constexpr int kSettingResolution = 16;
inline constexpr int kSettingBackgroundShips = 17;
inline constexpr int kSettingAnimateMoney = 22;
inline constexpr int kSettingGraphicsFallback = 23;  // 1: the last mode failed to open, start in a window
// Text settings read by name elsewhere.
inline constexpr int kSettingAudioDriver = 4;

extern std::array<int32_t, kSettingCount> settingsInts;
extern std::array<std::string, kSettingCount> settingsTexts;

// Sound effects (and every looping effect channel) play only while this switch is on.
inline bool soundEffectsOn() { return settingsInts[kSettingSoundEffects] != 0; }

// Writes the default values into the arrays; entries without a default keep their values.
void defaultSettings();

// Reads the settings file, first creating it with the defaults when there is none. Each of the 50 integer lines
// is read as its leading whole number ("12abc" is 12, a line without one 0); the 50 texts follow a separator
// line and are read only when all 50 integers were there. Lines the file lacks keep the values in memory, and
// each line is cut to 1024 characters. Then selects the audio back-end named by text setting 4 and turns on
// line smoothing when integer setting 14 is on. A file that can neither be created nor read ends the program with a runtime error.
void loadSettings(const std::string& path);

// Writes the arrays to the file (CR LF lines: the integers, a line of 29 dashes, the texts), replacing it only
// once the whole file is written. False when it could not be written.
bool saveSettings(const std::string& path);

// Applies the "low", "medium" or "high" preset, the first of those words the lower-cased name contains;
// otherwise changes nothing.
void applyDetailPreset(const std::string& name);

}  // namespace game
