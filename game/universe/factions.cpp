// The factions file reader and writer.
#include "game/universe/factions.h"

#include "game/base/diagnostics.h"
#include "game/base/text_helpers.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/files.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace game {

void loadFactions(Tuniverse& u, const std::string& path) {
    fillRegionTable();

    auto in = platform::Stream::open(path, platform::OpenMode::Read);
    if (!in) throw GalaxyError("Cannot read the factions file " + path);

    // As many lines as there are systems: the line's name picks the system, whatever the order.
    for (std::size_t i = 0; i < u.systems.size(); ++i) {
        const std::string line = in->readLine();
        const std::string lineName = platform::lower(getStringField(line, "=", 0));
        // A line without "=" gives 0.
        const int32_t faction = platform::textToInt(getStringField(line, "=", 1));
        for (const auto& s : u.systems) {
            if (platform::lower(s->name) == lineName) {
                s->factionID = faction;
                break;
            }
        }
    }

    const int32_t labels = in->readInt();
    for (int32_t i = 0; i < labels && !in->eof(); ++i) {
        auto label = std::make_shared<regionLabel>();
        label->txt = in->readLine();
        label->x = in->readInt();
        label->y = in->readInt();
        if (in->failed()) break;  // a record cut short by the end of the file is dropped
        u.regionLabels.add(label);
    }
    debugLog("factions (" + std::to_string(regionNames.size()) + ") loaded");
}

bool saveFactions(const Tuniverse& u, const std::string& path) {
    return platform::writeFileAtomically(path, [&u](platform::Stream& out) {
        for (const auto& s : u.systems) out.writeLine(s->name + "=" + std::to_string(s->factionID));
        out.writeInt(static_cast<int32_t>(u.regionLabels.size()));
        for (const auto& label : u.regionLabels) {
            out.writeLine(label->txt);
            out.writeInt(label->x);
            out.writeInt(label->y);
        }
        return true;
    });
}

}  // namespace game
