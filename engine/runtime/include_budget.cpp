// Included files read under the budget of one compile or command-set parse.
#include "engine/runtime/include_budget.h"

#include "engine/runtime/file_bytes.h"

namespace kestrel {

IncludeBudget::Outcome IncludeBudget::read(const std::optional<std::string>& path, std::vector<uint8_t>& bytes) {
    // This check comes first, so once 4096 files are counted even a path that does not resolve
    // gives TooManyFiles.
    if (files_ >= kMaxFiles) return Outcome::TooManyFiles;
    if (!path) return Outcome::NotFound;
    // Counted before the read, so a file that cannot be opened still uses up one of the files.
    ++files_;
    FileBytes file = readFileBytes(*path, (kMaxMegabytes << 20) - bytes_);
    switch (file.status) {
        case FileReadStatus::Ok: break;
        case FileReadStatus::TooLarge: return Outcome::TooManyBytes;
        case FileReadStatus::NotOpened:
        case FileReadStatus::ReadError: return Outcome::NotFound;
    }
    bytes_ += file.bytes.size();
    bytes = std::move(file.bytes);
    return Outcome::Read;
}

}  // namespace kestrel
