// Whole files as bytes for the engine's own files (module files, their signatures): read in one piece, and
// written so that a file is never left half-written.
#pragma once

#include <cstdint>
#include <cstdio>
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

// A file written in place of the one at the path, so that the old file stays whole when anything fails: the
// stream writes to a new file beside it, which commit() renames over the path once every byte reached the disk,
// and which is removed when it is not committed. A path that names no regular file (a device, a pipe) is written
// directly, as nothing there can be lost; one reached through a symbolic link replaces the link's target.
class ReplacingFile {
public:
    // Creates the new file; no stream when it cannot be created (the folder is missing or not writable, or the
    // path names a folder).
    explicit ReplacingFile(const std::string& path);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    std::FILE* stream() const { return stream_; }
    // Completes the file and puts it in the path's place; false, with the old file untouched, when a write, the
    // flush to disk or the rename failed.
    bool commit();

private:
    std::FILE* stream_ = nullptr;
    std::string path_;
    std::string temporary_;  // empty when the path is written directly
};

// Writes the bytes through a ReplacingFile. False when the new file cannot be created (opened), and writeFailed
// set when it was created but not completed.
bool writeFileReplacing(const std::string& path, std::span<const uint8_t> bytes, bool& writeFailed);

}  // namespace kestrel
