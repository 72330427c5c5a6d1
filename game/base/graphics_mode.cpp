// Opening the graphics mode from the settings.
#include "game/base/graphics_mode.h"

#include "game/base/textured_poly.h"
#include "game/base/settings.h"
#include "platform/graphics.h"
#include "platform/program.h"

namespace game {

// Chooses a screen size and colour depth from the settings, opens the display, then prepares what
// is drawn on it. applyResolutionSetting turns the stored code into a size and hands it to
// setGraphicsMode, which loads the fonts once the display is open. A failure leaves a flag in the
// settings that applyResolutionSetting reads and clears on a later run.
platform::FontPtr bigFont;
platform::FontPtr smallFont;

namespace {

struct KnownResolution {
    int32_t code;
    Resolution size;
};
constexpr KnownResolution kResolutions[] = {
    {1024768, {1024, 768}}, {1280720, {1280, 720}}, {1280800, {1280, 800}},
    {1280960, {1280, 960}}, {1440900, {1440, 900}},
};

// The display refuses the mode: remember the safe mode for the next start and stop.
[[noreturn]] void graphicsModeFailed(int width, int height) {
    // Both settings are written before the error call because control does not come back from it.
    settingsInts[kSettingResolution] = kDefaultResolutionCode;
    settingsInts[kSettingGraphicsFallback] = 1;
    platform::runtimeError("Your graphics card is unable to display " + std::to_string(width) + " x " +
                           std::to_string(height) + " in either 16 Or 32 bit modes. Please restart the game.");
}

}  // namespace

Resolution resolutionFromCode(int32_t& code) {
    for (const KnownResolution& known : kResolutions) {
        if (known.code == code) return known.size;
    }
    // The code is a reference into the caller's data, so an unknown value such as 800600 is
    // replaced there too. The size returned below has to stay in step with kDefaultResolutionCode.
    code = kDefaultResolutionCode;
    return {1024, 768};
}

void applyResolutionSetting() {
    // The flag works once: it turns full screen off for this opening and is then cleared, so full
    // screen can be chosen again afterwards.
    if (settingsInts[kSettingGraphicsFallback] == 1) {
        settingsInts[kSettingFullScreen] = 0;
        settingsInts[kSettingGraphicsFallback] = 0;
    }
    const Resolution size = resolutionFromCode(settingsInts[kSettingResolution]);
    setGraphicsMode(size.width, size.height);
}

void loadGameFonts() {
    bigFont = platform::loadFont("data/fonts/times.ttf", 18, true);
    smallFont = platform::loadFont("data/fonts/font8.ttf", 10, true);
    platform::setFont(smallFont);
}

void setGraphicsMode(int width, int height) {
    platform::setWindowTitle(kWindowTitle);
    int depth = 0;
    if (settingsInts[kSettingFullScreen] != 0) {
        // Full screen prefers 32 bits and tries 16 only when 32 is not offered; a window keeps
        // depth 0.
        if (platform::graphicsModeExists(width, height, 32, 60)) depth = 32;
        else if (platform::graphicsModeExists(width, height, 16, 60)) depth = 16;
        else graphicsModeFailed(width, height);
    } else if (!platform::graphicsModeExists(width, height, 0, 60)) {
        graphicsModeFailed(width, height);
    }
    // Opening can still fail after the mode was reported as existing, so the result is checked as
    // well.
    if (!platform::openGraphics(width, height, depth, 60)) graphicsModeFailed(width, height);

    loadGameFonts();
    TPoly::Initialise();
    if (settingsInts[kSettingLineSmoothing] != 0) platform::setLineSmoothing(true);
}

}  // namespace game
