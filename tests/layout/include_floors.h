// The include checker: reads a floor table and the includes of source files, and finds every include that runs
// upward or sideways between folders.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace layout {

// One listed folder of a source tree.
struct Folder {
    std::string path;  // "game/ships"
    int floor = 0;
    std::string room;  // folders of one room on one floor may include each other
    bool open = false; // a public interface any folder may include
};

struct FloorTable {
    std::vector<Folder> folders;

    // The listed folder a path sits in (the longest listed prefix), or nullptr.
    const Folder* folderOf(const std::string& path) const;
    // Whether a path lies in one of the trees the table lists ("game/...", "engine/...").
    bool inListedTree(const std::string& path) const;
};

// Reads the table ("PATH FLOOR [room=NAME] [open]" lines, '#' comments); false with a message on a bad line.
bool readFloorTable(std::istream& in, FloorTable& table, std::string& error);

// The paths of a source file's #include lines, quoted or angled, in order.
std::vector<std::string> includesOf(std::istream& source);

struct SourceFile {
    std::string path;                  // relative to the source root: "game/ships/police.cpp"
    std::vector<std::string> includes; // as written
};

struct Verdict {
    std::vector<std::string> violations; // "FROM -> TO (why)" for includes not allowed
    std::vector<std::string> unplaced;   // source files in no listed folder
};

Verdict checkIncludes(const FloorTable& table, const std::vector<SourceFile>& files);

} // namespace layout
