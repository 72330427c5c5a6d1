// Files and folders (see files.h).
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/stream.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// File names on disk may be UTF-8, so case is folded for ASCII letters only: folding other bytes could make
// two different multi-byte names look alike. Letters fold to upper case, so that "_" and its neighbours sort
// after the letters, as they did where the game's data was first laid out.
unsigned char foldCase(char c) {
    // The cast comes first so that bytes of 128 and above compare as large values even where char
    // is signed. 'a' (97) becomes 'A' (65), while '_' (95) stays and so sorts after 'Z' (90).
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 32) : u;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    // The sizes must be compared first: std::equal is given no end for b and would read past a
    // shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return foldCase(x) == foldCase(y);
           });
}

// Case-insensitive order; names equal but for case go by their bytes, so the order is total.
bool lessNoCase(const std::string& a, const std::string& b) {
    const bool lessFolded = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                         [](char x, char y) { return foldCase(x) < foldCase(y); });
    // A false lessFolded means either "greater" or "equal but for case", and only the second goes
    // on to the byte comparison. "A.txt" and "a.txt" fold alike, so the bytes 65 and 97 put
    // "A.txt" first.
    if (lessFolded || !equalNoCase(a, b)) return lessFolded;
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

bool existsAsIs(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a link whose target is gone still counts as a name that
    // exists.
    return lstat(path.c_str(), &info) == 0;
}

// The sorted names of a folder given by its real path.
std::vector<std::string> readFolder(const std::string& realPath) {
    std::vector<std::string> names;
    std::error_code ec;
    // Errors are not reported: a folder that cannot be opened gives no names, and a failure midway
    // ends the list there. An empty path stands for the current folder, which resolvePath relies
    // on for the first component of a relative path.
    for (fs::directory_iterator it(realPath.empty() ? "." : realPath, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end(), lessNoCase);
    return names;
}

std::string withSlashes(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

size_t lastSeparator(std::string_view path) { return path.find_last_of("/\\"); }

// The folder part of a resolved path, "." for a bare name.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // "/x" gives "/", since cutting before the slash would leave an empty name; "a/b" gives "a".
    return slash == 0 ? "/" : path.substr(0, slash);
}

// stat follows links, so callers see what a link points to, and a link to nothing counts as
// absent.
bool statPath(std::string_view path, struct stat& info) { return stat(resolvePath(path).c_str(), &info) == 0; }

}  // namespace

// Walks the path from the left, with `out` holding the part already matched to the disk. If only
// "Save" exists, "save\new.dat" becomes "Save/new.dat": the first component takes the name on
// disk, the second matches nothing and stays.
std::string resolvePath(std::string_view path) {
    const std::string written = withSlashes(path);
    if (written.empty() || existsAsIs(written)) return written;

    std::string out = written.front() == '/' ? "/" : "";
    // Once a component is missing, nothing below it can exist, so the rest is copied without
    // reading folders.
    bool parentExists = true;
    size_t begin = 0;
    // `begin` ends at size + 1, past the last component. Empty parts, from doubled or trailing
    // slashes, are skipped and so disappear from the result.
    while (begin <= written.size()) {
        size_t end = written.find('/', begin);
        if (end == std::string::npos) end = written.size();
        const std::string part = written.substr(begin, end - begin);
        begin = end + 1;
        if (part.empty()) continue;
        const std::string prefix = out.empty() || out.back() == '/' ? out : out + '/';
        std::string name = part;
        // The exact spelling is tried before the listing, so it wins over another name that
        // differs only in case and sorts earlier.
        if (parentExists && part != "." && part != ".." && !existsAsIs(prefix + part)) {
            const std::vector<std::string> names = readFolder(out);
            auto match = std::find_if(names.begin(), names.end(),
                                      [&](const std::string& n) { return equalNoCase(n, part); });
            if (match != names.end()) name = *match;
            else parentExists = false;
        }
        out = prefix + name;
    }
    return out;
}

FileType fileType(std::string_view path) {
    struct stat info {};
    // Any failure of stat ends here, so a folder that may not be searched also makes its contents
    // look absent.
    if (!statPath(path, info)) return FileType::None;
    if (S_ISDIR(info.st_mode)) return FileType::Folder;
    return S_ISREG(info.st_mode) ? FileType::File : FileType::Other;
}

bool fileExists(std::string_view path) { return fileType(path) != FileType::None; }

int64_t fileSize(std::string_view path) {
    struct stat info {};
    if (!statPath(path, info)) return -1;
    return S_ISDIR(info.st_mode) ? 0 : static_cast<int64_t>(info.st_size);
}

int64_t fileTime(std::string_view path) {
    struct stat info {};
    return statPath(path, info) ? static_cast<int64_t>(info.st_mtime) : 0;
}

std::vector<std::string> listFolder(std::string_view path) {
    const std::string real = resolvePath(path);
    // The check is needed because readFolder would take an empty path for the current folder.
    return real.empty() ? std::vector<std::string>{} : readFolder(real);
}

bool createFolder(std::string_view path) {
    const std::string real = resolvePath(path);
    if (real.empty()) return false;
    std::error_code ec;
    fs::create_directories(real, ec);
    // create_directories returns false for a folder that was already there, so the answer comes
    // from looking afterwards.
    return fs::is_directory(real, ec);
}

std::string canonicalPath(std::string_view path) {
    std::error_code error;
    const auto canonical = std::filesystem::canonical(resolvePath(path), error);
    return error ? std::string() : canonical.string();
}

bool deleteFile(std::string_view path) {
    const std::string real = resolvePath(path);
    struct stat info {};
    // With lstat a link to a folder is not itself a folder: the link is removed and its target
    // stays.
    if (lstat(real.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
    return unlink(real.c_str()) == 0;
}

std::string extension(std::string_view path) {
    // The folder goes first so that a dot in its name is not taken for the extension's: "a.b/x"
    // has none.
    const std::string name = stripFolder(path);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string stripExtension(std::string_view path) {
    const size_t slash = lastSeparator(path);
    const size_t dot = path.rfind('.');
    // A dot before the last separator belongs to a folder, so "a.b/x" comes back whole.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::string(path);
    return std::string(path.substr(0, dot));
}

std::string stripFolder(std::string_view path) {
    const size_t slash = lastSeparator(path);
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string folderPart(std::string_view path) {
    const size_t slash = lastSeparator(path);
    // The separator is kept, so folderPart followed by stripFolder gives the path again.
    return std::string(slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1));
}

namespace {

// The temporary name of an atomic write of `name` by this process: hidden, beside the target.
std::string atomicWriteName(const std::string& name, unsigned number) {
    // "save.dat" written by process 1234 with number 0 becomes ".save.dat.1234-0.tmp".
    // isAtomicWriteLeftover takes this form apart, so the two must change together.
    return "." + name + "." + std::to_string(getpid()) + "-" + std::to_string(number) + kAtomicWriteSuffix;
}

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool isAtomicWriteLeftover(std::string_view name) {
    // "." + target + "." + process + "-" + number + ".tmp"
    const std::string_view suffix = kAtomicWriteSuffix;
    // The length check keeps the leading dot apart from the suffix's own dot and leaves at least
    // one character for the stem.
    if (name.size() <= suffix.size() + 1 || name.front() != '.' || !name.ends_with(suffix)) return false;
    const std::string_view stem = name.substr(1, name.size() - 1 - suffix.size());
    // Searching from the right lets the target's name hold dots and dashes itself: the stem
    // "save.dat.1234-0" has its dash at 13 and the dot before it at 8, leaving "1234" and "0" to
    // be checked as digits. A dot at 0 would mean an empty target name.
    const size_t dash = stem.rfind('-'), dot = stem.rfind('.', dash);
    return dash != std::string_view::npos && dot != std::string_view::npos && dot > 0 &&
           allDigits(stem.substr(dash + 1)) && allDigits(stem.substr(dot + 1, dash - dot - 1));
}

int32_t removeAtomicWriteLeftovers(std::string_view folder) {
    // The folder must be a real folder (not a link), and only regular files in it are removed: nothing outside
    // it is ever touched.
    const std::string real = resolvePath(folder);
    struct stat info {};
    if (lstat(real.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return 0;
    int32_t removed = 0;
    // The names are all read before the first removal, so deleting does not disturb the listing.
    // Call this when no atomic write into the folder is under way, since its temporary file has
    // the same form of name.
    for (const std::string& name : listFolder(real)) {
        const std::string path = real + "/" + name;
        if (isAtomicWriteLeftover(name) && lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            unlink(path.c_str()) == 0)
            ++removed;
    }
    return removed;
}

bool writeFileAtomically(std::string_view path, const std::function<bool(Stream&)>& fill, std::string* reason) {
    const auto fail = [reason](const char* step, int error) {
        // An error of 0 means that the system gave no cause, and the step stands alone.
        if (reason) *reason = error != 0 ? std::string(step) + " (" + std::strerror(error) + ")" : step;
        return false;
    };
    // Resolving first makes a write to "save.dat" replace an existing "Save.dat" instead of adding
    // a second file.
    const std::string target = resolvePath(path);
    if (target.empty()) return fail("the path names no file", 0);
    const std::string folder = folderOf(target);

    // A fresh hidden name beside the target; created exclusively, so the file is ours alone.
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    // Only a name already taken is worth another try, with the next number; any other error would
    // come back each time. The atomic counter keeps threads apart, the process number keeps
    // processes apart.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder + "/" + atomicWriteName(stripFolder(target), counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return fail("cannot create a file in its folder", errno);
    }
    if (fd < 0) return fail("cannot create a file in its folder", EEXIST);

    // A file that is replaced keeps its permissions.
    struct stat old {};
    // fchmod is not cut by the umask as the mode given to open is; the mask 07777 drops the file
    // type bits from st_mode.
    if (stat(target.c_str(), &old) == 0) fchmod(fd, old.st_mode & 07777);

    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        // Saved at once, because close and unlink may change errno.
        const int error = errno;
        ::close(fd);
        unlink(temp.c_str());
        return fail("cannot open the new file", error);
    }
    bool filled = false;
    int writeError = 0;
    bool written = false;
    {
        Stream stream(file, 0);
        try {
            // An exception from `fill` reaches the caller, but only after the temporary file is
            // closed and removed.
            filled = fill(stream);
        } catch (...) {
            stream.close();
            unlink(temp.c_str());
            throw;
        }
        // Refused content is thrown away, so it is not synced; `written` then tells only whether
        // the stream failed.
        written = !stream.failed() && (!filled || stream.sync());
        // close stands on the left so that it runs even when writing has already failed.
        written = stream.close() && written;
        writeError = stream.writeError();
    }
    if (!written || !filled) {
        unlink(temp.c_str());
        // A write error is named first, since it may be the very reason `fill` returned false.
        return !written ? fail("writing failed", writeError) : fail("the content was refused", 0);
    }
    // Both names are in one folder, so the rename replaces the target in a single step, after the
    // data was synced.
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        unlink(temp.c_str());
        return fail("cannot put the new file in place", error);
    }
    // Make the rename itself durable.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so a failure here does not change the result.
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace platform
