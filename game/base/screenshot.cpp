// Screenshots: numbered PNG files of the back buffer.
#include "game/base/screenshot.h"

#include <cstdio>

#include "game/base/diagnostics.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"

namespace game {

namespace {
std::string numberedPath(const std::string& prefix, int number) {
    char digits[16];
    // Numbers below 1000 are padded to three digits (7 gives "007"); from 1000 on the name simply
    // grows longer.
    std::snprintf(digits, sizeof digits, "%03d", number);
    return prefix + digits + ".png";
}
}  // namespace

std::string takeScreenshot(const std::string& prefix) {
    // Counting restarts at 0 on each call, so a gap is filled first: with 000 and 002 on disk the
    // next file is 001.
    int number = 0;
    while (platform::fileExists(numberedPath(prefix, number))) ++number;
    const std::string path = numberedPath(prefix, number);
    const std::string folder = platform::folderPart(path);
    if (!folder.empty()) platform::createFolder(folder);
    const platform::PixmapPtr screen =
        platform::grabPixmap(0, 0, platform::graphicsWidth(), platform::graphicsHeight());
    // The null test has to come first, because the save dereferences the grabbed pixmap.
    if (!screen || !platform::savePixmapPNG(*screen, path, 5)) {
        logError("Could not save screenshot " + path);
        return "";
    }
    return path;
}

}  // namespace game
