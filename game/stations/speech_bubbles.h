// Speech bubbles: a portrait with a line of text, queued and shown one at a time over space. Not built yet: no
// bubble is queued or drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/image.h"

namespace game {

class man;
class smallShip;

class speecher {
public:
    // Queues a bubble showing `text` beside `image` for `frames`; the image, person and ship may be null.
    static void Create(const platform::ImagePtr& /*image*/, const std::string& /*text*/,
                       const std::shared_ptr<man>& /*person*/, int32_t /*frames*/,
                       const std::shared_ptr<smallShip>& /*ship*/) {}
};

}  // namespace game
