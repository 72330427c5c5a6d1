// The in-flight HUD. Not built yet: nothing is drawn. The two HUD layers keep the
// alpha and colour the start-up loader gives them and their markers (which object each marks), so that
// entering a system and ships arriving and leaving can give and take markers.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/object_list.h"

namespace game {

class hud;

// A marker of an object in space on a HUD layer.
class hud_item {
public:
    // A new visible marker of `target`, appended to the layer's markers (the two numbers are not used).
    static std::shared_ptr<hud_item> Create(const std::shared_ptr<hud>& layer, std::shared_ptr<void> target,
                                            int32_t ignored1, int32_t ignored2);

    std::shared_ptr<void> target;
    int32_t special = 0;     // 1: the highlighted target or the system's own marker
    int32_t extraSolar = 0;  // 1: the target marker
    int32_t visible = 1;
};

class hud {
public:
    // Slides the markers in again (a new game); the markers are not drawn yet.
    void openUp() {}
    void setHudAlpha(float alpha) { a = alpha; }
    void setHudColour(int32_t red, int32_t green, int32_t blue) { r = red, g = green, b = blue; }
    // The first marker of the object, or null.
    std::shared_ptr<hud_item> getHudItemFromObject(const void* object) const {
        for (const auto& item : items)
            if (item->target.get() == object) return item;
        return nullptr;
    }
    // Removes every marker of the object.
    void deleteHudItem(const void* object) {
        while (auto item = getHudItemFromObject(object)) items.remove(item);
    }

    float a = 1;
    int32_t r = 255, g = 255, b = 255;
    int32_t visible = 1;
    platform::ObjectList<hud_item> items;
};

inline std::shared_ptr<hud_item> hud_item::Create(const std::shared_ptr<hud>& layer, std::shared_ptr<void> target,
                                                  int32_t, int32_t) {
    auto item = std::make_shared<hud_item>();
    item->target = std::move(target);
    if (layer) layer->items.add(item);
    return item;
}

// The two HUD layers, created by the start-up loader.
inline std::shared_ptr<hud> mainHud, secondaryHud;

inline void drawHud() {}

}  // namespace game
