// Repositories: the three folders the engine finds its files in (module files, script sources, command-set files),
// and any other root a host keeps outside input inside (the game resolves the paths its Lua scripts give in its
// data folder here).
// A name resolves inside its repository's root one path component at a time: a component that does not exist as
// written is matched without regard to case, symbolic links are followed and the result must still lie inside the
// root, so no name (with "..", an absolute path or a link) reaches a file outside it. Without a root a name resolves
// against the process's current folder and may lead anywhere: a host that sets no root has chosen no containment.
// Names may use "\" or "/".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class Repository {
public:
    // No root: names resolve against the process's current folder.
    void clear() { root_.clear(); }
    // The root's canonical path ending in "/", or "" without a root.
    const std::string& getRoot() const { return root_; }
    // An empty path removes the root. Otherwise the folder must exist; the root becomes its canonical path. False,
    // with the root unchanged, when the folder does not exist or the path is too long.
    bool setRoot(std::string_view path);

    // The full path of the name: for reading a name that exists, for writing a file (new or not, never a folder) in
    // an existing folder. None when the name does not resolve or leads outside the root.
    std::optional<std::string> resolve(std::string_view name, bool forWriting) const;
    // The full path of an existing folder inside the root (the root itself for "."). None otherwise.
    std::optional<std::string> resolveFolder(std::string_view name) const;
    // The resolved path relative to the root ("sub/x.bbm"), or the name exactly as given when there is no root.
    std::optional<std::string> relativePath(std::string_view name, bool forWriting) const;

private:
    // The canonical folder a name's walk ends in, and the last component when it names a file writing will
    // create; none when a component does not resolve.
    struct Walk {
        std::string folder;
        std::string newLeaf;
    };
    std::optional<Walk> walk(std::string_view name, bool forWriting) const;
    // Whether a canonical path lies inside the root (anywhere without a root) and is not too long.
    bool inside(const std::string& path) const;

    std::string root_;
};

// The names (no folder part) of the entries of the folder ("" is the current folder) that begin with the prefix and
// end with the extension, sorted by name: entries of every kind (files, folders, links), but never "." and "..".
// Empty when the folder cannot be read.
std::vector<std::string> listFolderFiles(const std::string& folder, std::string_view prefix,
                                         std::string_view extension);

// The process's current folder, or "" when it cannot be read.
std::string getCurrentFolder();

// The three repositories of an engine.
struct Repositories {
    Repository module;
    Repository script;
    Repository commandSet;
};

}  // namespace kestrel
