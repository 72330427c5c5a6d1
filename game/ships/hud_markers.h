// The HUD's layers and their markers, as data kept by the code that makes and removes objects in space; the HUD
// (game/frontend/hud.h) draws them. Every object of interest around the player's ship carries a marker: a small
// icon on the object while it is on screen, and on a ring around the screen centre, pointing toward it, while it
// is off screen. Two layers exist for the whole game: `mainHud` (stations, planets, systems, ships, belts, buoys,
// cargo) with the compass ring of coloured arcs around the screen centre, and `secondaryHud` (split gates,
// speakers and target markers). The code that creates an object in space gives it its marker; the code that
// removes it deletes its markers from both layers. A marker does not keep its object alive.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/ships/hud_target.h"
#include "platform/object_list.h"

namespace game {

class hud;

// The kinds of marker, first match in this order (ships first). Columns: the kind, its `class` text, the
// scale of its off-screen ring radius, its fade range in galaxy units (kNeverFades: always fully visible; 0:
// counts as fully faded, so it can be neither hovered nor clicked) and its icon frame in hudItemsImage.
inline constexpr int32_t kNeverFades = -1;
#define VOIDREND_MARKER_KINDS(X)                                    \
    X(Pirate, "pirate", 1.0, 225600, 8)                              \
    X(Station, "station", 1.1, 75200, 3)                             \
    X(Police, "police", 1.0, 37600, 6)                               \
    X(Cargo, "cargo", 1.0, 37600, 7)                                 \
    X(Derelict, "unknown object", 1.0, 0, 0)                         \
    X(OtherShip, "", 1.0, 0, 0) /* the class text stays unchanged */  \
    X(Planet, "planet", 0.7, 112800, 2) /* frame 10 for a moon */    \
    X(System, "system", 1.44, kNeverFades, 1)                        \
    X(Asteroids, "asteroids", 1.3, 112800, 5)                        \
    X(Hypergate, "hypergate", 1.0, 9400, 4)                          \
    X(Buoy, "buoy", 1.0, 188000, 9)                                  \
    X(CargoContainer, "cargo container", 1.0, 188000, 9)             \
    X(Unknown, "unknown", 1.0, 0, 0)

enum class MarkerKind {
#define VOIDREND_MARKER_KIND_ENUM(kind, text, ring, fade, frame) kind,
    VOIDREND_MARKER_KINDS(VOIDREND_MARKER_KIND_ENUM)
#undef VOIDREND_MARKER_KIND_ENUM
};

struct MarkerKindInfo {
    const char* classText;
    double ringScale;
    int32_t fadeRange;
    int32_t iconFrame;
};

inline constexpr std::array kMarkerKinds = {
#define VOIDREND_MARKER_KIND_INFO(kind, text, ring, fade, frame) MarkerKindInfo{text, ring, fade, frame},
    VOIDREND_MARKER_KINDS(VOIDREND_MARKER_KIND_INFO)
#undef VOIDREND_MARKER_KIND_INFO
};

inline const MarkerKindInfo& markerKindInfo(MarkerKind kind) { return kMarkerKinds[static_cast<size_t>(kind)]; }

// The kind of marker an object gets, from its class.
MarkerKind markerKindOf(const HudTarget& object);

// A marker of an object on a layer.
class hud_item : public std::enable_shared_from_this<hud_item> {
public:
    // A new visible marker of `object`, appended to the layer. The ring radius is 250 for a ship and 200 for
    // anything else, whatever `delta` says; `ignored` is not used.
    static std::shared_ptr<hud_item> Create(const std::shared_ptr<hud>& layer, HudTarget object, int32_t ignored,
                                            int32_t delta);

    void makeSpecial() { special = 1; }

    std::weak_ptr<hud> parentHud;
    int32_t huddedover = 0;  // 1 while moved aside by the hover stack (not its first marker)
    int32_t visible = 1;
    int32_t ox = 0, oy = 0;      // the object's galaxy position
    int32_t hdox = 0, hdoy = 0;  // the stacked screen position used while huddedover
    float angle = 0;             // bearing from the camera centre, degrees (as the drawing last stored it)
    int32_t distance = 0;        // from the camera centre, truncated
    int32_t vip = 0;             // 1: very important (rotating red marker)
    int32_t delta = 200;         // ring radius in pixels
    int32_t special = 0;         // 1: the player's current target (yellow, never fades)
    float tx = 0, ty = 0;        // where the marker is drawn this frame
    std::string dd;              // the label while hovered: name, distance and unit
    std::string kindText;        // the kind's class text; "" until the drawing has recognised the kind
    HudTarget target;
    MarkerKind kind = MarkerKind::Unknown;
    int32_t drawX = 0, drawY = 0;
    int32_t extraSolar = 0;       // set by the targeting code on the markers it makes
    int32_t os = 0;               // 1 while the object itself is on screen
    int32_t missionRelation = 0;  // 1: tied to a mission (red wobbling ring)
    int32_t comms = 0;            // set on the marker of a ship that speaks on the radio
    int32_t recently_added = 0;
};

// A HUD layer.
class hud {
public:
    // The markers slide back in from (openUp) or out to (closeDown) five times their ring radius.
    void openUp();
    void closeDown();
    void setHudAlpha(float alpha) { a = alpha; }
    void setHudColour(int32_t red, int32_t green, int32_t blue) { r = red, g = green, b = blue; }
    void addHudItem(std::shared_ptr<hud_item> item) { items.add(std::move(item)); }
    // Every marker of the object becomes very important.
    void makeItemVeryImporant(const void* object);
    // Removes every marker of the object.
    void deleteHudItem(const void* object);
    // Hides (shows) every marker and the layer.
    void hide();
    void show();
    void setAllUnSpecial();
    // The first marker of the object, or null.
    std::shared_ptr<hud_item> getHudItemFromObject(const void* object) const;
    // Every later marker of an object already marked earlier in the list goes.
    void pruneDuplicates();

    platform::ObjectList<hud_item> items;  // in insertion order
    float a = 1;                           // layer alpha and colour, as set (markers draw in fixed colours)
    int32_t r = 255, g = 255, b = 255;
    int32_t visible = 1;
    int32_t realHudItems = 0;
    float distance = 1.0f;   // the ring scale now, eased toward distanceA
    float distanceA = 1.0f;  // 1 open, 5 closed
    int32_t closed = 0;
};

// The two layers, created by the first start-up loader.
inline std::shared_ptr<hud> mainHud, secondaryHud;

}  // namespace game
