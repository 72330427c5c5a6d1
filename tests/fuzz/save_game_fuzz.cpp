// libFuzzer target for the save-game reader: reads the input as a save file of a galaxy of 38 systems and 40
// stations, and as the save list reads it (the header, the captain's name, the version check), whose texts never
// pass their bound; a file it accepts must write back to bytes that read to the very same game and write again to
// the very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/base/save_game_file.h"
#include "platform/stream.h"

namespace {

constexpr size_t kSystems = 38, kStations = 40;

bool readFrom(const void* data, size_t size, game::SaveGameData& game) {
    std::FILE* file = size == 0 ? std::tmpfile() : fmemopen(const_cast<void*>(data), size, "rb");
    if (!file) std::abort();
    platform::Stream stream(file, static_cast<int64_t>(size));
    game::SaveGameHeader header;
    game::readSaveGameHeader(stream, header);
    for (const std::string* listed : {&header.kindAndExperience, &header.date, &header.time, &header.realDate,
                                      &header.realTime, &header.plotPoint, &header.dockedAt, &header.shipName,
                                      &header.shipKind})
        if (listed->size() > game::kLongestListedText) std::abort();
    std::string captain;
    if (!stream.seek(0)) std::abort();
    game::readSaveGameCaptain(stream, kSystems, captain);
    if (captain.size() > game::kLongestListedText || !stream.seek(0)) std::abort();
    game::isOtherVersionSave(stream);
    if (!stream.seek(0)) std::abort();
    std::string error;
    const bool read = game::readSaveGameData(stream, kSystems, kStations, game, error);
    if (!read && error.empty()) std::abort();
    return read;
}

}  // namespace

// The file the data writes to.
std::string written(const game::SaveGameData& game) {
    char* bytes = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&bytes, &size);
    if (!out) std::abort();
    {
        platform::Stream stream(out, 0);
        if (!game::writeSaveGameData(stream, game) || !stream.close()) std::abort();
    }
    std::string file(bytes, size);
    std::free(bytes);
    return file;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game::SaveGameData first;
    if (!readFrom(data, size, first)) return 0;
    const std::string file = written(first);
    game::SaveGameData second;
    if (!readFrom(file.data(), file.size(), second) || !(second == first) || written(second) != file) std::abort();
    return 0;
}
