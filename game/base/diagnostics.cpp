// Diagnostics: trace lines, the error log, the frame-rate counter, the CRC-32 table and special folders.
#include "game/base/diagnostics.h"

#include <cstdlib>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/stream.h"

namespace game {

namespace {
// The function object lives inside this function so that it exists from the first call on, even
// when that call comes from the initialiser of a global in another file. Returning a reference
// lets setDebugOutput assign through it.
std::function<void(const std::string&)>& debugOutput() {
    static std::function<void(const std::string&)> output;
    return output;
}
}  // namespace

void debugLog(const std::string& text) {
    if (debugOutput()) debugOutput()(text);
}

void setDebugOutput(std::function<void(const std::string&)> output) { debugOutput() = std::move(output); }

bool logError(const std::string& text) {
    platform::createFolder("debugfiles");
    // New lines go after the earlier ones, so the log keeps every error.
    auto log = platform::Stream::open(kErrorLogPath, platform::OpenMode::ReadWrite);
    if (!log) log = platform::Stream::open(kErrorLogPath, platform::OpenMode::Write);
    // The write position must be at the end before anything is written, so a failed seek gives up
    // instead of writing over earlier lines.
    if (!log || !log->seek(log->size())) return false;
    log->writeLine("[" + platform::currentDate() + " - " + platform::currentTime() + "] = " + text);
    return log->close();
}

fpscount fpsCounter;

void fpscount::calc() {
    const int32_t now = platform::millisecs();
    ++count;
    // The first call only starts the interval, which would otherwise be measured from clock 0.
    if (time == 0) time = now;
    if (platform::wrapSub(now, time) > 1001) {
        result = count;
        count = 0;
        time = now;
    }
    // About one call in 200 forgets the old minimum, and the next line then takes the current
    // result at once.
    if (platform::Rand(1, 200) == 1) lowest = 999999;
    if (result < lowest) lowest = result;
}

std::array<uint32_t, 256> crcTable{};

void initCrcTable() {
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        // Each round shifts out the low bit and mixes in the polynomial when that bit was 1. For n
        // = 128, seven shifts leave 1 and the eighth round gives 0xEDB88320.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        crcTable[n] = c;
    }
}

std::string getSpecialFolderPath(int32_t csidl) {
    if (csidl != kDesktopFolder) return "";
    const char* home = std::getenv("HOME");
    if (!home || !*home) return "";
    const std::string desktop = std::string(home) + "/Desktop";
    return platform::fileType(desktop) == platform::FileType::Folder ? desktop + "/" : "";
}

}  // namespace game
