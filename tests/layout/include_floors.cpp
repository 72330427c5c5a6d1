// The include checker's rules: floors, rooms and open folders.
#include "tests/layout/include_floors.h"

#include <regex>
#include <sstream>

namespace layout {

namespace {

// The path must go on with a '/' after the folder: "game/ships" holds "game/ships/police.cpp", but
// neither "game/ships_old/a.cpp" nor "game/ships" itself.
bool startsWithFolder(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

std::string treeOf(const std::string& path) { return path.substr(0, path.find('/')); }

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    // On a blank line, substr would throw if it were given npos as its start.
    if (first == std::string::npos)
        return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Why an include from one folder into another is not allowed, or "" where it is.
std::string breach(const Folder& from, const Folder& to) {
    // Folders are compared by address, which works because checkIncludes takes both from the same
    // table. The open test must come before the tree test, or game files could not include
    // engine/include.
    if (&from == &to || to.open)
        return "";
    // Floors are compared only within one tree; equal numbers in game and engine say nothing about
    // each other.
    if (treeOf(from.path) != treeOf(to.path))
        return "across trees";
    if (to.floor > from.floor)
        return "upward";
    // Two folders without a room both hold "", so the empty check keeps them from passing as
    // roommates.
    if (to.floor == from.floor && (from.room.empty() || from.room != to.room))
        return "sideways";
    return "";
}

} // namespace

// The pointer refers to an element of folders, so it holds only until that vector changes. Should
// a path be listed twice, the strict comparison keeps the first entry.
const Folder* FloorTable::folderOf(const std::string& path) const {
    const Folder* best = nullptr;
    for (const Folder& f : folders)
        if (startsWithFolder(path, f.path) && (!best || f.path.size() > best->path.size()))
            best = &f;
    return best;
}

bool FloorTable::inListedTree(const std::string& path) const {
    for (const Folder& f : folders)
        if (startsWithFolder(path, treeOf(f.path)))
            return true;
    return false;
}

// Rows are appended to the table as they are read, so after a failure it still holds those before
// the bad line.
bool readFloorTable(std::istream& in, FloorTable& table, std::string& error) {
    std::string line;
    // Blank and comment lines are counted too, so the number in a message matches the line in the
    // file.
    for (int number = 1; std::getline(in, line); ++number) {
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        std::istringstream words(line);
        Folder folder;
        // The slash is required because the part before it names the tree: "base 1" is refused, as
        // is "game/base one", whose floor is not a number.
        if (!(words >> folder.path >> folder.floor) || folder.path.find('/') == std::string::npos) {
            error = "line " + std::to_string(number) + ": expected a folder and its floor: " + line;
            return false;
        }
        for (std::string word; words >> word;) {
            if (word == "open")
                folder.open = true;
            else if (word.rfind("room=", 0) == 0 && word.size() > 5)
                folder.room = word.substr(5);
            else {
                error = "line " + std::to_string(number) + ": unknown word " + word;
                return false;
            }
        }
        table.folders.push_back(folder);
    }
    return true;
}

std::vector<std::string> includesOf(std::istream& source) {
    // The pattern is anchored at the line start, so an #include behind // or inside a string on a
    // line of code is not taken. Being static, it is compiled once.
    static const std::regex include(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
    std::vector<std::string> paths;
    std::smatch match;
    for (std::string line; std::getline(source, line);)
        if (std::regex_search(line, match, include))
            paths.push_back(match[1]);
    return paths;
}

Verdict checkIncludes(const FloorTable& table, const std::vector<SourceFile>& files) {
    Verdict verdict;
    for (const SourceFile& file : files) {
        const Folder* from = table.folderOf(file.path);
        if (!from) {
            verdict.unplaced.push_back(file.path);
            // Without a folder there is no floor to compare, so the file's includes are not
            // judged.
            continue;
        }
        for (const std::string& target : file.includes) {
            if (!table.inListedTree(target))
                continue; // the platform, the standard library, Debian's headers
            const Folder* to = table.folderOf(target);
            // A null folder here means that the target lies in a listed tree but under none of its
            // listed folders.
            const std::string why = to ? breach(*from, *to) : "into no listed folder";
            if (why.empty())
                continue;
            verdict.violations.push_back(file.path + " -> " + target + " (" + why + ")");
        }
    }
    return verdict;
}

} // namespace layout
