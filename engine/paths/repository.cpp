// Repository roots and the resolution of names inside them.
#include "engine/paths/repository.h"

#include <dirent.h>
#include <limits.h>
#include <strings.h>
#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace kestrel {

namespace {

// The canonical path of an existing file or folder (links followed), or none.
std::optional<std::string> canonical(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
    if (!real) return std::nullopt;
    return std::string(real.get());
}

std::string joined(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The entry of the folder whose name equals the component without regard to case; the first in byte order when
// several do.
struct CloseDir {
    void operator()(DIR* dir) const { closedir(dir); }
};

std::optional<std::string> findIgnoringCase(const std::string& folder, const std::string& component) {
    std::unique_ptr<DIR, CloseDir> dir(opendir(folder.c_str()));
    if (!dir) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name.size() == component.size() && strcasecmp(name.c_str(), component.c_str()) == 0 &&
            (!found || name < *found)) {
            found = name;
        }
    }
    return found;
}

std::vector<std::string> components(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool isFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool Repository::setRoot(std::string_view path) {
    if (path.empty()) {
        clear();
        return true;
    }
    std::string folder(path);
    for (char& c : folder) {
        if (c == '\\') c = '/';
    }
    std::optional<std::string> real = canonical(folder);
    if (!real || !isFolder(*real) || real->size() + 1 >= PATH_MAX) return false;
    root_ = *real == "/" ? "/" : *real + "/";
    return true;
}

std::optional<Repository::Walk> Repository::walk(std::string_view name, bool forWriting) const {
    std::string path(name);
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    if (path.empty() || path.size() >= PATH_MAX) return std::nullopt;
    const bool absolute = path.front() == '/';
    const std::vector<std::string> parts = components(path);

    // Walk from the start folder, keeping a canonical path of what exists so far.
    std::optional<std::string> start;
    if (absolute) {
        start = "/";
    } else if (!root_.empty()) {
        start = root_.size() > 1 ? root_.substr(0, root_.size() - 1) : root_;
    } else {
        start = canonical(".");
    }
    if (!start) return std::nullopt;
    Walk walked{*start, ""};
    std::string& current = walked.folder;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part == ".") continue;
        if (part == "..") {
            const std::size_t slash = current.find_last_of('/');
            current = slash == 0 ? "/" : current.substr(0, slash);
            continue;
        }
        struct stat info {};
        std::optional<std::string> entry = lstat(joined(current, part).c_str(), &info) == 0
                                               ? std::optional<std::string>(part)
                                               : findIgnoringCase(current, part);
        if (!entry) {
            if (forWriting && i + 1 == parts.size()) {
                walked.newLeaf = part;
                break;
            }
            return std::nullopt;
        }
        // A dangling link resolves to nothing.
        std::optional<std::string> real = canonical(joined(current, *entry));
        if (!real) return std::nullopt;
        current = *real;
    }
    return walked;
}

bool Repository::inside(const std::string& path) const {
    if (path.size() >= PATH_MAX) return false;
    if (root_.empty()) return true;
    // The root itself ("/a/b" for the root "/a/b/") counts as inside.
    return path.compare(0, root_.size(), root_) == 0 || path + "/" == root_;
}

std::optional<std::string> Repository::resolve(std::string_view name, bool forWriting) const {
    const std::optional<Walk> walked = walk(name, forWriting);
    if (!walked) return std::nullopt;
    const std::string& current = walked->folder;
    std::string result = walked->newLeaf.empty() ? current : joined(current, walked->newLeaf);
    if (!inside(result) || result + "/" == root_) return std::nullopt;
    struct stat info {};
    const bool exists = stat(result.c_str(), &info) == 0;
    if (forWriting) {
        if (exists ? S_ISDIR(info.st_mode) : !isFolder(current)) return std::nullopt;
    } else if (!exists) {  // whatever it is: opening it decides whether it can be read
        return std::nullopt;
    }
    return result;
}

std::optional<std::string> Repository::resolveFolder(std::string_view name) const {
    const std::optional<Walk> walked = walk(name, false);
    if (!walked || !inside(walked->folder) || !isFolder(walked->folder)) return std::nullopt;
    return walked->folder;
}

std::optional<std::string> Repository::relativePath(std::string_view name, bool forWriting) const {
    std::optional<std::string> full = resolve(name, forWriting);
    if (!full) return std::nullopt;
    if (root_.empty()) return std::string(name);
    return full->substr(root_.size());
}

std::vector<std::string> listFolderFiles(const std::string& folder, std::string_view prefix,
                                         std::string_view extension) {
    std::vector<std::string> names;
    std::unique_ptr<DIR, CloseDir> dir(opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir) return names;
    // Names are matched as a pattern of the form prefix*extension is: without regard to case.
    auto matchesAt = [](const std::string& name, std::size_t at, std::string_view part) {
        return strncasecmp(name.c_str() + at, std::string(part).c_str(), part.size()) == 0;
    };
    // Every entry of any kind is listed; a folder that matches fails later, where it is read as a file.
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || name.size() < prefix.size() + extension.size()) continue;
        if (matchesAt(name, 0, prefix) && matchesAt(name, name.size() - extension.size(), extension)) {
            names.push_back(name);
        }
    }
    // The directory's own order differs between file systems; sorted, the listing is the same everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

std::string getCurrentFolder() {
    std::unique_ptr<char, decltype(&std::free)> folder(getcwd(nullptr, 0), &std::free);
    return folder ? std::string(folder.get()) : std::string();
}

}  // namespace kestrel
