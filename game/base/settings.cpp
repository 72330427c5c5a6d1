// The settings file, its defaults and the detail presets.
#include "game/base/settings.h"

#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/program.h"
#include "platform/sound.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace game {

std::array<int32_t, kSettingCount> settingsInts{};
std::array<std::string, kSettingCount> settingsTexts{};

namespace {

const std::string kSeparator(29, '-');
// Longer than any setting needs; a longer line is cut as it is read.
constexpr size_t kLongestSettingLine = 1024;

// Indexes a preset sets and their values in the "low", "medium" and "high" columns.
struct PresetRow {
    int index;
    int32_t low, medium, high;
};
constexpr PresetRow kPresets[] = {
    {kSettingClouds, 1, 1, 1},         {kSettingSunGlare, 0, 1, 1},       {kSettingPlanetClouds, 0, 1, 1},
    {kSettingShipTrails, 0, 0, 1},     {kSettingRunningLights, 0, 1, 1},  {kSettingLightning, 1, 1, 1},
    {kSettingLineSmoothing, 0, 0, 1},  {kSettingBackgroundShips, 1, 1, 1}, {18, 0, 0, 1},
    {21, 0, 0, 1},
};

}  // namespace

void defaultSettings() {
    constexpr int32_t kDefaults[kSettingCount] = {
        1, 1, 1, 0, 1, 1, 1, 1, 1, 1,  // 0-9
        1, 0, 0, 0, 1, 0, 1, 1, 1, 0,  // 10-19
        1, 1, 1, 1,                    // 20-23; the rest are 0
    };
    for (int i = 0; i < kSettingCount; ++i) settingsInts[i] = kDefaults[i];
    for (auto& text : settingsTexts) text.clear();
    settingsTexts[1] = "0.8";
    settingsTexts[2] = "1.3";
    settingsTexts[3] = "1.5";
    settingsTexts[kSettingAudioDriver] = "freeaudio";
}

void loadSettings(const std::string& path) {
    if (!platform::fileExists(path)) {
        defaultSettings();
        if (!saveSettings(path)) platform::runtimeError("Could not write the settings file " + path);
    }
    auto in = platform::Stream::open(path, platform::OpenMode::Read);
    if (!in) platform::runtimeError("Could not read the settings file " + path);

    // Only the lines the settings use are read, each cut to kLongestSettingLine, so an oversized file costs no
    // more memory than a sound one. What a short file lacks keeps the value memory holds.
    int integersRead = 0;
    for (; integersRead < kSettingCount && !in->eof(); ++integersRead)
        settingsInts[integersRead] = platform::textToInt(in->readLine(kLongestSettingLine));
    if (integersRead == kSettingCount) {
        in->readLine(0);  // the separator
        for (int i = 0; i < kSettingCount && !in->eof(); ++i) settingsTexts[i] = in->readLine(kLongestSettingLine);
    }
    in->close();

    platform::selectAudioBackend(settingsTexts[kSettingAudioDriver]);
    if (settingsInts[kSettingLineSmoothing] != 0) platform::setLineSmoothing(true);
}

bool saveSettings(const std::string& path) {
    return platform::writeFileAtomically(path, [](platform::Stream& out) {
        for (int32_t value : settingsInts) out.writeLine(platform::intToText(value));
        out.writeLine(kSeparator);
        for (const auto& text : settingsTexts) out.writeLine(text);
        return !out.failed();
    });
}

void applyDetailPreset(const std::string& name) {
    const std::string word = platform::lower(name);
    int32_t PresetRow::*column = nullptr;
    if (platform::instr(word, "low") > 0) column = &PresetRow::low;
    else if (platform::instr(word, "medium") > 0) column = &PresetRow::medium;
    else if (platform::instr(word, "high") > 0) column = &PresetRow::high;
    if (!column) return;
    for (const PresetRow& row : kPresets) settingsInts[row.index] = row.*column;
}

}  // namespace game
