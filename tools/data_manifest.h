// Reader of the data manifest (tools/data_manifest.txt): every file the default data set must provide, one a
// line, "KIND [SIZE] PATH". KIND is plain, coded, weapon, image, sound, font, fontsheet or module; PATH (relative to the game folder, it
// may hold spaces) is the rest of the line. Pictures give their SIZE first: "WxH" for a single picture, "WxHxN"
// for a strip of N cells of W x H laid side by side. Blank lines and lines starting with '#' are skipped.
// Shared by the data generators and the data tests, so the manifest stays the one list of the data files.
#pragma once

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace data_manifest {

struct Entry {
    std::string kind;  // "plain", "coded", "weapon", "image", "sound", "font", "fontsheet" or "module"
    std::string path;  // e.g. "data/images/hud/alien.png"
    int line = 0;      // line number in the manifest
    int cellWidth = 0, cellHeight = 0, frames = 0;  // pictures only

    int width() const { return cellWidth * frames; }
    int height() const { return cellHeight; }
};

namespace detail {

// "WxH" or "WxHxN" with positive numbers.
inline bool parseSize(const std::string& text, Entry& e) {
    std::istringstream in(text);
    char x1 = 0, x2 = 0;
    std::string rest;
    if (!(in >> e.cellWidth >> x1 >> e.cellHeight) || x1 != 'x') return false;
    e.frames = 1;
    if (in >> x2 && (x2 != 'x' || !(in >> e.frames))) return false;
    if (in >> rest) return false;
    return e.cellWidth > 0 && e.cellHeight > 0 && e.frames > 0;
}

}  // namespace detail

// Reads the manifest. A malformed line, an unknown kind, a picture without its size, a size on anything but a
// picture, a path outside "data/" or a repeated path gives false with the reason in `error`.
inline bool read(const std::string& file, std::vector<Entry>& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot open " + file;
        return false;
    }
    static const std::set<std::string> kinds = {"plain", "coded", "weapon", "image", "sound", "font", "fontsheet",
                                                "module"};
    std::set<std::string> seen;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        size_t start = text.find_first_not_of(" \t");
        if (start == std::string::npos || text[start] == '#') continue;
        auto fail = [&](const std::string& why) {
            error = file + ":" + std::to_string(number) + ": " + why + " in \"" + text + "\"";
            return false;
        };
        Entry e;
        e.line = number;
        size_t end = text.find_first_of(" \t", start);
        if (end == std::string::npos) return fail("expected KIND [SIZE] PATH");
        e.kind = text.substr(start, end - start);
        if (!kinds.count(e.kind)) return fail("unknown kind");
        size_t pathStart = text.find_first_not_of(" \t", end);
        if (pathStart == std::string::npos) return fail("no path");
        if (e.kind == "image") {
            size_t sizeEnd = text.find_first_of(" \t", pathStart);
            if (sizeEnd == std::string::npos || !detail::parseSize(text.substr(pathStart, sizeEnd - pathStart), e))
                return fail("a picture needs its size WxH or WxHxN");
            pathStart = text.find_first_not_of(" \t", sizeEnd);
            if (pathStart == std::string::npos) return fail("no path");
        }
        e.path = text.substr(pathStart);
        e.path.erase(e.path.find_last_not_of(" \t") + 1);
        if (e.path.rfind("data/", 0) != 0) return fail("the path must start with data/");
        if (!seen.insert(e.path).second) return fail("repeated path");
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

// True when the manifest names the path.
inline bool listed(const std::vector<Entry>& entries, const std::string& path) {
    for (const auto& e : entries)
        if (e.path == path) return true;
    return false;
}

}  // namespace data_manifest
