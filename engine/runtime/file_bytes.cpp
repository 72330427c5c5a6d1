// Reading and replacing whole files.
#include "engine/runtime/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

namespace kestrel {

namespace {

// Writes every byte, retrying short writes; false on an error.
bool writeAll(int fd, std::span<const uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

FileBytes readFileBytes(const std::string& path, std::size_t maxBytes) {
    FileBytes result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return result;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return result;
    }
    result.status = FileReadStatus::Ok;
    // The size is a hint: the file is read until the end, however long it turns out to be.
    result.bytes.reserve(std::min(static_cast<std::size_t>(info.st_size), maxBytes));
    uint8_t block[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            result.status = FileReadStatus::ReadError;
            result.bytes.clear();
            break;
        }
        if (static_cast<std::size_t>(got) > maxBytes - result.bytes.size()) {
            result.status = FileReadStatus::TooLarge;
            result.bytes.clear();
            break;
        }
        result.bytes.insert(result.bytes.end(), block, block + got);
    }
    ::close(fd);
    return result;
}

bool writeFileReplacing(const std::string& path, std::span<const uint8_t> bytes, bool& writeFailed) {
    writeFailed = false;
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    // A fresh hidden name beside the target, created exclusively so that the file is ours alone; a new file gets
    // the permissions the process's mask allows, a replaced one keeps its own.
    static unsigned counter = 0;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder + "." + leaf + "." + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    struct stat old {};
    if (stat(path.c_str(), &old) == 0) fchmod(fd, old.st_mode & 07777);
    const bool complete = writeAll(fd, bytes) && fsync(fd) == 0;
    if (::close(fd) != 0 || !complete || std::rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        writeFailed = true;
        return false;
    }
    return true;
}

}  // namespace kestrel
