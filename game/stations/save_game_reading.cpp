// Reading a save file whole and checking it against the running galaxy, and telling of a refused load.
#include "game/stations/save_game_reading.h"

#include <malloc.h>

#include "game/base/diagnostics.h"
#include "game/ships/ship_kinds.h"
#include "game/ships/ship_lists.h"
#include "game/ships/station.h"
#include "game/ships/station_lookup.h"
#include "game/ui_kit/timed_texts.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/files.h"
#include "platform/stream.h"

namespace game {

namespace {

// A name from the file as a refusal quotes it: a damaged file's name may be megabytes long.
std::string quotedName(const std::string& name) {
    return name.size() <= kLongestQuotedName ? name : name.substr(0, kLongestQuotedName) + "...";
}

bool findWhatTheSaveNames(CheckedSaveGame& save, std::string& error) {
    const SaveGameHeader& h = save.data.header;
    save.kind = findShipKindByName(h.shipKind);
    if (!save.kind) {
        error = "unknown ship kind " + quotedName(h.shipKind);
        return false;
    }
    save.dockedAt = findStationInShipLists(h.dockedAt);
    if (!save.dockedAt) {
        error = "unknown station " + quotedName(h.dockedAt);
        return false;
    }
    for (const auto& record : save.data.systems) {
        auto s = getSystemFromName(record.name);
        if (!s) {
            error = "unknown system " + quotedName(record.name) + " (the file belongs to another galaxy)";
            return false;
        }
        save.systems.push_back(std::move(s));
    }
    return true;
}

// The save read whole and checked; null, with the reason, when it cannot be loaded.
std::shared_ptr<const CheckedSaveGame> readAndCheck(const std::string& path, std::string& error) {
    if (!universe) {
        error = "no galaxy is loaded";
        return nullptr;
    }
    const auto stream = platform::Stream::open(path, platform::OpenMode::Read);
    if (!stream) {
        error = "cannot open the file";
        return nullptr;
    }
    auto save = std::make_shared<CheckedSaveGame>();
    save->path = path;
    const size_t stationCount = shipsOfClass<station>(specialShips2).size();
    if (!readSaveGameData(*stream, universe->systems.size(), stationCount, save->data, error)) {
        if (error == "not a save game") debugLog("wrong file format: looking for " + std::string(kSaveGameVersionTag));
        return nullptr;
    }
    if (!findWhatTheSaveNames(*save, error)) return nullptr;
    return save;
}

}  // namespace

std::shared_ptr<const CheckedSaveGame> readCheckedSaveGame(const std::string& path, std::string& error) {
    auto save = readAndCheck(path, error);
    // A refused file's read is freed with it, but the allocator keeps freed pages of the heap for the process (up
    // to twice the largest block freed so far: tens of megabytes in a running game) until a good load's station
    // visit gives them back. They go back to the system now.
    if (!save) malloc_trim(0);
    return save;
}

void reportRefusedLoad(const std::string& path, const std::string& reason) {
    logError("Load failed: " + path + ": " + reason);
    postInformation("Load failed: " + platform::stripFolder(path) + " (" + reason + ")", 1, 0);
}

}  // namespace game
