// The command-line switches.
#include "game/app/command_line.h"

#include "game/base/session.h"
#include "game/base/graphics_mode.h"
#include "game/base/settings.h"
#include "platform/text.h"

namespace game {

// Matches each argument against a chain of exact words and writes the result straight into the
// shared settings, the detail preset, debugMode or the caller's skipIntro.
void applyCommandLine(const std::vector<std::string>& arguments, int32_t& skipIntro) {
    for (const std::string& argument : arguments) {
        const std::string word = platform::lower(argument);
        if (word == "-fullscreen") settingsInts[kSettingFullScreen] = 1;
        else if (word == "-window") settingsInts[kSettingFullScreen] = 0;
        else if (word == "-low") applyDetailPreset("low");
        else if (word == "-medium") applyDetailPreset("medium");
        else if (word == "-high") applyDetailPreset("high");
        else if (word == "-debug") debugMode = 1;
        else if (word == "-kenzdebug") skipIntro = 1;
        else if (word == "-lowres") settingsInts[kSettingResolution] = kDefaultResolutionCode;
    }
}

}  // namespace game
