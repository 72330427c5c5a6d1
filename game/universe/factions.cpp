// The factions file reader and writer.
#include "game/universe/factions.h"

#include <fstream>

#include "game/shell/text_helpers.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"

namespace game {

std::array<std::string, 6> regionNames;
std::array<int32_t, 6> regionColours{};

namespace {

// Reads a little-endian int32; 0 once the data has ended.
int32_t readInt(std::istream& in) {
    unsigned char bytes[4] = {0, 0, 0, 0};
    if (!in.read(reinterpret_cast<char*>(bytes), 4)) return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

void writeLine(std::ostream& out, const std::string& text) { out << text << "\r\n"; }

void writeInt(std::ostream& out, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    const char bytes[4] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF),
                           static_cast<char>(v >> 16 & 0xFF), static_cast<char>(v >> 24 & 0xFF)};
    out.write(bytes, 4);
}

}  // namespace

void loadFactions(Tuniverse& u, const std::string& path) {
    regionNames = {"", "SHOU DE", "JIA KUN", "TAOIST", "COLONIAL", "PIRATE/OUTER"};
    regionColours = {0, 255 << 16, 255 << 8, 255, 255 << 16 | 255 << 8, 255 << 8 | 255};

    std::ifstream in(path, std::ios::binary);
    if (!in) throw GalaxyError("Cannot read the factions file " + path);

    // As many lines as there are systems: the line's name picks the system, whatever the order.
    for (std::size_t i = 0; i < u.systems.size(); ++i) {
        const std::string line = readTextLine(in);
        const auto eq = line.find('=');
        const std::string lineName = lowerCase(line.substr(0, eq));
        // Field 1 of the line split at "=": up to a further "=", if any; a line without "=" gives 0.
        const int32_t faction = eq == std::string::npos ? 0 : leadingInt(line.substr(eq + 1));
        for (const auto& s : u.systems) {
            if (lowerCase(s->name) == lineName) {
                s->factionID = faction;
                break;
            }
        }
    }

    const int32_t labels = readInt(in);
    for (int32_t i = 0; i < labels && in; ++i) {
        auto label = std::make_shared<regionLabel>();
        label->txt = readTextLine(in);
        label->x = readInt(in);
        label->y = readInt(in);
        if (!in) break;  // a record cut short by the end of the file is dropped
        u.regionLabels.add(label);
    }
}

bool saveFactions(const Tuniverse& u, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    for (const auto& s : u.systems) writeLine(out, s->name + "=" + std::to_string(s->factionID));
    writeInt(out, static_cast<int32_t>(u.regionLabels.size()));
    for (const auto& label : u.regionLabels) {
        writeLine(out, label->txt);
        writeInt(out, label->x);
        writeInt(out, label->y);
    }
    out.close();
    return static_cast<bool>(out);
}

}  // namespace game
