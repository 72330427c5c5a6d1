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
enum class FileReadStatus { Ok, NotOpened, ReadError, TooLarge };

struct FileBytes {
    FileReadStatus status = FileReadStatus::NotOpened;
    std::vector<uint8_t> bytes;
};

// Reads the whole file at the path. Only regular files open (a folder or a FIFO does not, and opening never waits
// for a writer); a file longer than maxBytes is not kept (TooLarge).
FileBytes readFileBytes(const std::string& path, std::size_t maxBytes = SIZE_MAX);

// Writes the bytes to a new file beside the path and renames it over the path once they reached the disk, so
// that the old file stays whole when anything fails. False when the new file cannot be created (opened), and
// writeFailed set when it was created but not completed.
bool writeFileReplacing(const std::string& path, std::span<const uint8_t> bytes, bool& writeFailed);

}  // namespace kestrel
