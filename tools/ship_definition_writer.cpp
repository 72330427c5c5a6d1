// Writes a ship kind's definition file for the game's data folder from its authored source.
//
// Usage: ship_definition_writer MANIFEST SOURCE OUTPUT
//
// The source ("data/ships/NAME.ship") names each value ("key: value", one a line, in any order; a line that
// starts with a blank continues the value above it; '#' starts a comment line):
//   picture, name, turn speed, cargo, split speed, engine power, price, crew places, passenger places,
//   minimum technology, availability, missiles, turret, muzzle, turret mount, thruster (any number of lines),
//   description, company, produced, trivia
// Points ("muzzle", "turret mount", "thruster") are "px,py" in pixels of one frame of the picture.
//
// The game's reader takes the definition by position and cuts each keyed value at a second "=", so the writer
// checks what the reader cannot: every value present once, numbers that are numbers, no "=" where it would cut
// a value, the picture a strip "name_WxH_N.png" listed in the manifest at that size (with its coded form), and
// every point inside a frame. It then writes the lines in the reader's order (CR LF) through the game's block
// codec into OUTPUT, whose file name must hold no "_" (the game skips such files as pictures) and be listed in
// the manifest as "coded".
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/base/encoded_data.h"
#include "game/base/sprite_file_name.h"
#include "platform/text.h"
#include "tools/data_manifest.h"

namespace {

namespace fs = std::filesystem;

enum class Kind { Text, Whole, Real, Point, Points };

struct Field {
    const char* key;
    Kind kind;
};

// The definition's lines in the reader's order; "thruster" is the block of exhaust points.
constexpr Field kFields[] = {
    {"picture", Kind::Text},
    {"name", Kind::Text},
    {"turn speed", Kind::Real},
    {"cargo", Kind::Whole},
    {"split speed", Kind::Whole},
    {"engine power", Kind::Real},
    {"price", Kind::Whole},
    {"crew places", Kind::Whole},
    {"passenger places", Kind::Whole},
    {"minimum technology", Kind::Real},
    {"availability", Kind::Whole},
    {"missiles", Kind::Whole},
    {"turret", Kind::Whole},
    {"muzzle", Kind::Point},
    {"turret mount", Kind::Point},
    {"thruster", Kind::Points},
    {"description", Kind::Text},
    {"company", Kind::Text},
    {"produced", Kind::Text},
    {"trivia", Kind::Text},
};

struct Failure {
    std::string what;
};

std::string trimmed(const std::string& text) { return platform::trim(text); }

// The source's values by key, each a list (only "thruster" may hold more than one).
std::map<std::string, std::vector<std::string>> readSource(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure{"cannot open " + path};
    std::map<std::string, std::vector<std::string>> values;
    std::string line, lastKey;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string where = path + ":" + std::to_string(number) + ": ";
        if (trimmed(line).empty() || trimmed(line)[0] == '#') continue;
        if (line[0] == ' ' || line[0] == '\t') {
            if (lastKey.empty()) throw Failure{where + "a continuation line needs a value above it"};
            values[lastKey].back() += " " + trimmed(line);
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string::npos) throw Failure{where + "expected \"key: value\""};
        const std::string key = platform::lower(trimmed(line.substr(0, colon)));
        const auto field = std::find_if(std::begin(kFields), std::end(kFields),
                                        [&](const Field& f) { return key == f.key; });
        if (field == std::end(kFields)) throw Failure{where + "unknown key \"" + key + "\""};
        if (field->kind != Kind::Points && values.count(key)) throw Failure{where + "\"" + key + "\" given twice"};
        values[key].push_back(trimmed(line.substr(colon + 1)));
        lastKey = key;
    }
    for (const Field& f : kFields)
        if (f.kind != Kind::Points && !values.count(f.key)) throw Failure{path + ": \"" + f.key + "\" is missing"};
    return values;
}

void checkNumber(const Field& f, const std::string& value) {
    if (!platform::isNumberText(value, f.kind == Kind::Whole))
        throw Failure{std::string("\"") + f.key + "\": \"" + value + "\" is not a " +
                      (f.kind == Kind::Whole ? "whole number" : "number")};
}

// "px,py" inside a frame of width x height.
std::string checkPoint(const Field& f, const std::string& value, int width, int height) {
    const size_t comma = value.find(',');
    const std::string px = comma == std::string::npos ? value : trimmed(value.substr(0, comma));
    const std::string py = comma == std::string::npos ? "" : trimmed(value.substr(comma + 1));
    if (!platform::isNumberText(px, false) || !platform::isNumberText(py, false))
        throw Failure{std::string("\"") + f.key + "\": \"" + value + "\" is not a point px,py"};
    const double x = platform::textToFloat(px), y = platform::textToFloat(py);
    if (x < 0 || y < 0 || x > width || y > height)
        throw Failure{std::string("\"") + f.key + "\": " + value + " lies outside the " + std::to_string(width) + " x " +
                      std::to_string(height) + " frame"};
    return px + "," + py;
}

// The picture must be a listed strip, painted ("image WxHxN") and coded (".ovl").
game::SpriteFileName checkPicture(const std::vector<data_manifest::Entry>& manifest, const std::string& picture) {
    const game::SpriteFileName sprite = game::parseSpriteFileName(picture);
    if (sprite.frameWidth <= 0 || sprite.frameHeight <= 0 || sprite.frameCount <= 0 ||
        platform::lower(picture).find(".png") != picture.size() - 4)
        throw Failure{"\"picture\": \"" + picture + "\" is not a strip name_WxH_N.png"};
    const std::string painted = "data/ships/" + picture;
    const auto entry = std::find_if(manifest.begin(), manifest.end(),
                                    [&](const data_manifest::Entry& e) { return e.path == painted; });
    if (entry == manifest.end() || entry->kind != "image") throw Failure{painted + " is not listed as a picture"};
    if (entry->cellWidth != sprite.frameWidth || entry->cellHeight != sprite.frameHeight ||
        entry->frames != sprite.frameCount)
        throw Failure{painted + " is listed at another size than its name says"};
    const std::string coded = platform::replace(painted, "png", "ovl");
    if (!data_manifest::listed(manifest, coded)) throw Failure{coded + " (the picture the game reads) is not listed"};
    return sprite;
}

std::string definition(const std::map<std::string, std::vector<std::string>>& values, const game::SpriteFileName& frame) {
    // The reader takes the text between the first and a second "=" of each keyed line.
    auto keyed = [](const char* key, const std::string& value) {
        if (value.find('=') != std::string::npos)
            throw Failure{std::string("\"") + key + "\": \"" + value + "\" holds \"=\", which would cut it short"};
        return std::string(key) + "=" + value;
    };
    std::vector<std::string> lines;
    for (const Field& f : kFields) {
        const auto& given = values.count(f.key) ? values.at(f.key) : std::vector<std::string>{};
        switch (f.kind) {
            case Kind::Whole:
            case Kind::Real:
                checkNumber(f, given[0]);
                lines.push_back(keyed(f.key, given[0]));
                break;
            case Kind::Point:
                lines.push_back(keyed(f.key, checkPoint(f, given[0], frame.frameWidth, frame.frameHeight)));
                break;
            case Kind::Points:
                lines.push_back("[thrusters]");
                for (const auto& point : given) lines.push_back(checkPoint(f, point, frame.frameWidth, frame.frameHeight));
                lines.push_back("[/thrusters]");
                break;
            case Kind::Text:
                if (given[0].empty()) throw Failure{std::string("\"") + f.key + "\" is empty"};
                // The description is a whole line; the other texts are keyed.
                lines.push_back(std::string(f.key) == "description" ? given[0] : keyed(f.key, given[0]));
                break;
        }
    }
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: ship_definition_writer MANIFEST SOURCE OUTPUT\n";
        return 2;
    }
    const std::string source = argv[2], output = argv[3];
    try {
        std::vector<data_manifest::Entry> manifest;
        std::string error;
        if (!data_manifest::read(argv[1], manifest, error)) throw Failure{error};
        const std::string outputName = fs::path(output).filename().string();
        if (outputName.find('_') != std::string::npos)
            throw Failure{outputName + ": the game skips definition files whose names hold \"_\""};
        if (!data_manifest::listed(manifest, "data/ships/" + outputName))
            throw Failure{"data/ships/" + outputName + " is not listed in the manifest"};
        const auto values = readSource(source);
        const game::SpriteFileName frame = checkPicture(manifest, values.at("picture")[0]);
        const std::string text = definition(values, frame);
        game::Bytes coded;
        if (!game::encodeData(game::Bytes(text.begin(), text.end()), coded, error)) throw Failure{error};
        fs::create_directories(fs::path(output).parent_path());
        std::ofstream out(output, std::ios::binary);
        out.write(reinterpret_cast<const char*>(coded.data()), static_cast<std::streamsize>(coded.size()));
        if (!out.flush()) throw Failure{"cannot write " + output};
    } catch (const Failure& failure) {
        std::cerr << "ship_definition_writer: " << source << ": " << failure.what << "\n";
        std::error_code ignored;
        fs::remove(output, ignored);
        return 1;
    }
    return 0;
}
