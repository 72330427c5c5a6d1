// Command-line upgrade file writer: writes one upgrade definition, its fields given by name in any order, as an
// upgrade file in the format's fixed order: plain text for the authored data/upgrades folder (which the data
// build encodes), or already coded with --coded for a game folder.
//
//   upgrade_writer [--coded] OUT.ovl name=TEXT cost=N avail=0|1 desc=TEXT once=0|1 cargoSpaceTaken=N
//                  department=TEXT value=X [incompat=DEPARTMENT]... image=PATH
//
// name and image are required; a number or flag not given is 0, a text "".
#include "game/ships/upgrades.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

bool wholeNumber(std::string_view text, int32_t& out) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool realNumber(std::string_view text, float& out) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Takes one "key=value" argument into the definition; false with the reason in `error`.
bool take(std::string_view argument, game::upgrade& u, bool& named, bool& pictured, std::string& error) {
    const size_t eq = argument.find('=');
    if (eq == std::string_view::npos) {
        error = "expected key=value, not \"" + std::string(argument) + "\"";
        return false;
    }
    const std::string_view key = argument.substr(0, eq), value = argument.substr(eq + 1);
    auto integer = [&](int32_t& field) {
        if (wholeNumber(value, field)) return true;
        error = std::string(key) + " must be a whole number, not \"" + std::string(value) + "\"";
        return false;
    };
    if (key == "name") u.name = value, named = true;
    else if (key == "desc") u.desc = value;
    else if (key == "department") u.department = value;
    else if (key == "incompat") u.incompat.emplace_back(value);
    else if (key == "image") u.upgradeImageFile = value, pictured = true;
    else if (key == "cost") return integer(u.cost);
    else if (key == "avail") return integer(u.avail);
    else if (key == "once") return integer(u.once);
    else if (key == "cargoSpaceTaken") return integer(u.cargoSpaceTaken);
    else if (key == "value") {
        if (realNumber(value, u.value)) return true;
        error = "value must be a number, not \"" + std::string(value) + "\"";
        return false;
    } else {
        error = "unknown key \"" + std::string(key) + "\"";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    const bool coded = argc > 1 && std::string_view(argv[1]) == "--coded";
    if (coded) ++first;
    if (argc - first < 2) {
        std::fprintf(stderr, "usage: %s [--coded] OUT.ovl name=TEXT ... image=PATH\n", argv[0]);
        return 2;
    }
    game::upgrade definition;
    bool named = false, pictured = false;
    std::string error;
    for (int i = first + 1; i < argc; ++i) {
        if (!take(argv[i], definition, named, pictured, error)) {
            std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
            return 2;
        }
    }
    if (!named || !pictured) {
        std::fprintf(stderr, "%s: name= and image= are required\n", argv[0]);
        return 2;
    }
    if (!game::writeUpgradeFile(argv[first], definition, coded, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    return 0;
}
