// Reading the authored weapon and upgrade texts for the painters.
#include "definition_texts.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace artgen {

namespace {

// The folder lives in a function-local static, which is constructed on first use. The setter
// writes through the returned reference and both readers look at the same string.
std::string& sourceFolder() {
    static std::string folder;
    return folder;
}

std::vector<std::string> linesOf(const fs::path& file) {
    // A file that cannot be opened yields no lines, and every value read from it then comes out as
    // "".
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // Binary mode keeps the carriage return of Windows line ends on every platform, so it is
        // removed here; exact comparisons such as the one with "[incompat]" depend on that.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The text after the first "=" up to a second one; "" for a line that is missing.
std::string valueOf(const std::vector<std::string>& lines, size_t index) {
    if (index >= lines.size()) return "";
    const std::string& line = lines[index];
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return "";
    // For "name=abc=note" the signs are at 4 and 8, and 8 - 4 - 1 = 3 characters give "abc".
    // Without a second sign find returns npos, the count becomes huge, and substr stops at the
    // line's end.
    return line.substr(eq + 1, line.find('=', eq + 1) - eq - 1);
}

float number(const std::string& text) {
    try {
        // stof takes a leading number and ignores what follows. It throws when there is none or
        // when it is out of range, and both cases count as 0, as does a missing line.
        return std::stof(text);
    } catch (...) {
        return 0;
    }
}

std::vector<fs::path> sortedFiles(const fs::path& folder, const std::string& extension, bool recursive) {
    std::vector<fs::path> files;
    std::error_code ec;
    // The overload with an error code does not throw, so a folder that does not exist simply gives
    // an empty list.
    if (!fs::is_directory(folder, ec)) return files;
    auto take = [&](const fs::directory_entry& e) {
        if (e.is_regular_file() && e.path().extension() == extension) files.push_back(e.path());
    };
    if (recursive)
        for (const auto& e : fs::recursive_directory_iterator(folder)) take(e);
    else
        for (const auto& e : fs::directory_iterator(folder)) take(e);
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

void setDefinitionSourceFolder(const std::string& folder) { sourceFolder() = folder; }

std::vector<AuthoredWeapon> authoredWeapons() {
    std::vector<AuthoredWeapon> weapons;
    if (sourceFolder().empty()) return weapons;
    for (const auto& file : sortedFiles(fs::path(sourceFolder()) / "weapons", ".weapon", false)) {
        const auto lines = linesOf(file);
        AuthoredWeapon w;
        w.fileName = file.stem().string();
        w.name = valueOf(lines, 0);
        std::istringstream colour(valueOf(lines, 3));
        int channel[3] = {255, 255, 255};
        char comma;
        // An empty value fails before anything is stored, so the colour stays white. With
        // "255,128" the third channel keeps its 255.
        colour >> channel[0] >> comma >> channel[1] >> comma >> channel[2];
        w.r = channel[0] / 255.0f, w.g = channel[1] / 255.0f, w.b = channel[2] / 255.0f;
        w.damage = number(valueOf(lines, 4));
        // A missing or zero count becomes one bullet.
        w.bulletCount = std::max(1, static_cast<int>(number(valueOf(lines, 5))));
        w.homing = valueOf(lines, 7) == "1";
        w.trail = number(valueOf(lines, 8)) != 0;
        weapons.push_back(w);
    }
    return weapons;
}

std::vector<AuthoredUpgrade> authoredUpgrades() {
    std::vector<AuthoredUpgrade> upgrades;
    if (sourceFolder().empty()) return upgrades;
    for (const auto& file : sortedFiles(fs::path(sourceFolder()) / "upgrades", ".ovl", true)) {
        const auto lines = linesOf(file);
        AuthoredUpgrade u;
        u.name = valueOf(lines, 0);
        u.department = valueOf(lines, 7);
        u.value = number(valueOf(lines, 8));
        // The picture line follows the closing "[incompat]" marker (line 10 opens the list).
        const auto close = std::find(lines.begin() + std::min<size_t>(10, lines.size()), lines.end(), "[incompat]");
        // The search starts at index 10, or at the end of a shorter file, so the iterator never
        // leaves the list. If the marker is the last line, valueOf answers "" for the index behind
        // it.
        if (close != lines.end()) u.image = valueOf(lines, static_cast<size_t>(close - lines.begin()) + 1);
        upgrades.push_back(u);
    }
    return upgrades;
}

}  // namespace artgen
