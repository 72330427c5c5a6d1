// The nebula position list and its file reader.
#include "game/universe/nebula_positions.h"

#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace game {

platform::ObjectList<nebulaPosition> nebulaPositionList;

std::shared_ptr<nebulaPosition> nebulaPosition::createNebulaPosition(int32_t mapx, int32_t mapy, int32_t radius) {
    auto n = std::make_shared<nebulaPosition>();
    n->mapx = mapx;
    n->mapy = mapy;
    n->radius = static_cast<float>(radius);
    n->m2 = 40;
    n->m = platform::millisecs() + platform::Rand(0, 40);
    nebulaPositionList.add(n);
    return n;
}

void nebulaPosition::loadNebulaPositions(const std::string& path) {
    auto in = platform::Stream::open(path, platform::OpenMode::Read);
    if (!in) throw GalaxyError("Cannot read the nebula positions file " + path);
    while (!in->eof()) {
        const std::string line = in->readLine();
        // Fields 0, 1 and 2 of the line split at ","; a missing field reads as 0.
        std::string fields[3];
        std::size_t start = 0;
        for (auto& field : fields) {
            if (start > line.size()) break;
            const auto comma = line.find(',', start);
            field = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            start = comma == std::string::npos ? line.size() + 1 : comma + 1;
        }
        createNebulaPosition(platform::textToInt(fields[0]), platform::textToInt(fields[1]),
                             platform::textToInt(fields[2]));
    }
}

}  // namespace game
