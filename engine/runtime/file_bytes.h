// Whole files as bytes for the engine's own files (module files, their signatures): read in one piece, and
// written so that a file is never left half-written.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kestrel {

// Outcome of reading a file: its bytes, or why not.
enum class FileReadStatus { Ok, NotOpened, ReadError };

struct FileBytes {
    FileReadStatus status = FileReadStatus::NotOpened;
    std::vector<uint8_t> bytes;
};

// Reads the whole file at the path (a folder does not open).
FileBytes readFileBytes(const std::string& path);

// Writes the bytes to a new file beside the path and renames it over the path once they reached the disk, so
// that the old file stays whole when anything fails. False when the new file cannot be created (opened), and
// writeFailed set when it was created but not completed.
bool writeFileReplacing(const std::string& path, std::span<const uint8_t> bytes, bool& writeFailed);

}  // namespace kestrel
