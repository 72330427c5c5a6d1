// Reader of the list of generated data files (tools/generated_data.txt): one file a line, its geometry first
// ("WxH" for a single picture, "WxHxN" for a strip of N cells of W x H, "sound" for a sound), then the path
// relative to the game folder. Blank lines and lines starting with '#' are skipped. Shared by the generators
// and the data tests, so the list stays the one place that names the files.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace generated_data {

struct Entry {
    std::string path;  // relative to the game folder, e.g. "data/images/hud/alien.png"
    bool sound = false;
    int cellWidth = 0, cellHeight = 0, frames = 1;  // pictures only

    int width() const { return cellWidth * frames; }
    int height() const { return cellHeight; }
};

// Reads the list; on a malformed line or a missing file returns false with a message in `error`.
inline bool readList(const std::string& file, std::vector<Entry>& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot open " + file;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t space = line.find(' ');
        if (space == std::string::npos || space + 1 >= line.size()) {
            error = file + ":" + std::to_string(number) + ": expected a geometry and a path";
            return false;
        }
        Entry e;
        std::string geometry = line.substr(0, space);
        e.path = line.substr(space + 1);
        if (geometry == "sound") {
            e.sound = true;
        } else {
            std::istringstream g(geometry);
            char x1 = 0, x2 = 0;
            g >> e.cellWidth >> x1 >> e.cellHeight;
            if (g >> x2 >> e.frames) {
                if (x2 != 'x') e.frames = 0;
            } else {
                e.frames = 1;
            }
            if (x1 != 'x' || e.cellWidth <= 0 || e.cellHeight <= 0 || e.frames <= 0) {
                error = file + ":" + std::to_string(number) + ": bad geometry '" + geometry + "'";
                return false;
            }
        }
        out.push_back(e);
    }
    return true;
}

// True when no prefixes are given or the path starts with one of them (the generators' subset selection).
inline bool selected(const std::string& path, const std::vector<std::string>& prefixes) {
    if (prefixes.empty()) return true;
    for (const auto& p : prefixes)
        if (path.rfind(p, 0) == 0) return true;
    return false;
}

// True when the list names the path.
inline bool listed(const std::vector<Entry>& entries, const std::string& path) {
    for (const auto& e : entries)
        if (e.path == path) return true;
    return false;
}

}  // namespace generated_data
