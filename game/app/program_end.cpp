// The exit handler.
#include "game/app/program_end.h"

#include <cstdio>

#include "game/base/diagnostics.h"
#include "game/base/encoded_data.h"
#include "game/base/music.h"
#include "game/base/settings.h"
#include "game/ships/ship_kinds.h"
#include "game/ships/weapon_images.h"
#include "platform/files.h"
#include "platform/stream.h"

namespace game {

// Ends the run in one pass, with the settings saved last. No failure shown here stops the later
// steps: a "data/ok" that cannot be opened is passed over, and a failed save is only reported on
// stderr.
void exitHandler() {
    shipKinds.clear();
    deleteWeaponImages();
    for (const std::string& path : tempFileList) {
        debugLog("deleteing " + path);
        platform::deleteFile(path);
    }
    if (auto ok = platform::Stream::open("data/ok", platform::OpenMode::Write)) {
        ok->writeLine("closed ok.");
        ok->close();
    }
    closeFmod();
    if (!saveSettings(kSettingsFile)) std::fprintf(stderr, "Could not save the settings to %s\n", kSettingsFile);
}

}  // namespace game
