// Reading and replacing whole files.
#include "engine/runtime/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace kestrel {

FileBytes readFileBytes(const std::string& path, std::size_t maxBytes) {
    FileBytes result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return result;
    // Closed on every way out, also when growing the result throws.
    const std::unique_ptr<const int, void (*)(const int*)> closer(&fd, [](const int* open) { ::close(*open); });
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return result;
    result.status = FileReadStatus::Ok;
    // The size is a hint: the file is read until the end, however long it turns out to be. It is read straight
    // into the result (room for one byte more than the size shows the end), never through a buffer on the stack,
    // which may be a host thread's small one.
    constexpr std::size_t kGrowth = std::size_t{1} << 16;
    std::vector<uint8_t>& bytes = result.bytes;
    bytes.reserve(std::min(static_cast<std::size_t>(info.st_size), maxBytes) + 1);
    std::size_t size = 0;
    for (;;) {
        if (size == bytes.size()) bytes.resize(std::max(size + kGrowth, bytes.capacity()));
        const ssize_t got = ::read(fd, bytes.data() + size, bytes.size() - size);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            result.status = FileReadStatus::ReadError;
            size = 0;
            break;
        }
        if (static_cast<std::size_t>(got) > maxBytes - size) {
            result.status = FileReadStatus::TooLarge;
            size = 0;
            break;
        }
        size += static_cast<std::size_t>(got);
    }
    bytes.resize(size);
    return result;
}

ReplacingFile::ReplacingFile(const std::string& path) : path_(path) {
    struct stat target {};
    if (stat(path.c_str(), &target) == 0) {
        if (S_ISDIR(target.st_mode)) return;
        if (!S_ISREG(target.st_mode)) {
            // Opening never waits for a reader of a pipe: without one the open fails.
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) return;
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            stream_ = fdopen(fd, "wb");
            if (!stream_) ::close(fd);
            return;
        }
        // The file a link leads to is the one replaced; the link stays.
        std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
        if (resolved) path_ = resolved.get();
    }
    const std::size_t slash = path_.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
    const std::string leaf = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    if (leaf.empty()) return;
    // A fresh hidden name beside the target, created exclusively so that the file is ours alone; a new file gets
    // the permissions the process's mask allows, a replaced one keeps its own.
    static unsigned counter = 0;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary_ = folder + "." + leaf + "." + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
        fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        temporary_.clear();
        return;
    }
    if (S_ISREG(target.st_mode)) fchmod(fd, target.st_mode & 07777);
    stream_ = fdopen(fd, "wb");
    if (!stream_) {
        ::close(fd);
        unlink(temporary_.c_str());
        temporary_.clear();
    }
}

ReplacingFile::~ReplacingFile() {
    if (stream_) std::fclose(stream_);
    if (!temporary_.empty()) unlink(temporary_.c_str());
}

bool ReplacingFile::commit() {
    if (!stream_) return false;
    bool complete = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
    if (complete && !temporary_.empty()) complete = fsync(fileno(stream_)) == 0;
    complete = std::fclose(stream_) == 0 && complete;
    stream_ = nullptr;
    if (temporary_.empty()) return complete;
    if (complete && std::rename(temporary_.c_str(), path_.c_str()) == 0) {
        temporary_.clear();
        return true;
    }
    return false;  // the destructor removes the new file
}

bool writeFileReplacing(const std::string& path, std::span<const uint8_t> bytes, bool& writeFailed) {
    writeFailed = false;
    ReplacingFile file(path);
    if (!file.stream()) return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.stream()) != bytes.size() || !file.commit()) {
        writeFailed = true;
        return false;
    }
    return true;
}

}  // namespace kestrel
