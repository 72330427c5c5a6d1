// The target panel in the upper right corner: the target's name, distance and time to reach it, and what the
// player's scanners tell about it, kind by kind; the hail button of a station, the tractor beam's reach, the
// target and pilot imagers and the close button.
#include <algorithm>
#include <string>
#include <vector>

#include "game/frontend/cockpit.h"
#include "game/base/hud_sounds.h"
#include "game/frontend/pages.h"
#include "game/ui_kit/widgets.h"
#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/geometry.h"
#include "game/base/graphics_mode.h"
#include "game/base/input_sampling.h"
#include "game/base/resources.h"
#include "game/base/text_helpers.h"
#include "game/ships/pirate.h"
#include "game/ships/player_ship.h"
#include "game/ships/upgrades.h"
#include "game/ships/wanted_list.h"
#include "game/stations/conversations.h"
#include "game/base/goods_table.h"
#include "game/ships/station.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/body.h"
#include "game/universe/buoys.h"
#include "game/universe/debris.h"
#include "game/universe/factions.h"
#include "game/universe/junk.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/maths.h"
#include "platform/text.h"

namespace game {

namespace {

// Targets beyond these distances are dropped; the others stay at any distance.
constexpr int32_t kShipDropDistance = 144000;
// Asteroids are dropped at a quarter of the other limit. That other limit serves police ships,
// cargo containers and floating cargo, while pirates and plain ships are kept however far away
// they are.
constexpr int32_t kAsteroidDropDistance = 36000;

// The panel's pen: its left edge, width and the y of the next line.
struct Pen {
    // The left edge and the width are filled in by drawTargetPanel once the title has been
    // measured; only the starting height is fixed.
    int32_t px = 0, w = 0, py = 20;

    // A line in shadow text at (px + indent, py); the pen moves down by `advance`.
    void line(const std::string& text, int32_t advance = 8, int32_t indent = 0) {
        drawShadowText(text, static_cast<float>(px + indent), static_cast<float>(py));
        py += advance;
    }
};

// The upper-cased name of a fitted upgrade of the department; "" when none is fitted.
std::string fittedPart(const std::string& department) {
    // The name is returned in capitals, so callers must compare it with capital literals.
    const auto fitted = getFittedUpgradeOfDepartment(department);
    return fitted ? platform::upper(fitted->name) : "";
}

// The scanner lines of a ship: its shield and hull, with the "combat ship scanner" upgrade.
void scannerLines(Pen& pen, const smallShip& ship, bool decimal) {
    if (yourShip->hasUpgrade("combat ship scanner") == 0) return;
    // The decimal form keeps the first three characters, so 9.25 reads 9.2 and 100.0 reads 100;
    // the other form shows a whole number.
    const auto percent = [decimal](float v) {
        return (decimal ? platform::left(platform::floatToText(v), 3) : platform::intToText(platform::toInt(v))) + "%";
    };
    pen.line("SHIELD: " + percent(ship.shield));
    pen.line("HULL: " + percent(ship.hull));
}

// The goods the ship carries, as far as the fitted cargo scanner tells.
void cargoManifest(Pen& pen, const smallShip& ship) {
    const std::string part = fittedPart("cargo scanner");
    if (part.empty()) return;
    // The basic scanner lists only the names of the goods, the advanced one adds their amounts.
    const int32_t level = part == "BASIC CARGO SCANNER" ? 1 : part == "ADVANCED CARGO SCANNER" ? 2 : 0;
    pen.line("CARGO MANIFEST: ", 12);
    bool any = false;
    for (int32_t good = 0; good < kGoodCount && level != 0; ++good) {
        // The hold and the name table share the same index, so a good's position must match in
        // both.
        const int32_t count = ship.cargo[static_cast<size_t>(good)];
        if (count == 0) continue;
        std::string text = "     + " + platform::upper(goodName[static_cast<size_t>(good)]);
        if (level == 2) text += " x " + platform::intToText(count);
        pen.line(text);
        any = true;
    }
    if (!any) pen.line("     NO CARGO ON BOARD");
}

// The region of a system, in red.
void regionLine(Pen& pen, const system& s) {
    platform::setColor(255, 0, 0);
    pen.line(platform::upper(regionNameOf(s.factionID)));
    // White is restored because the lines that follow do not set a colour of their own.
    platform::setColor(255, 255, 255);
}

// What the tractor beam may take: the target while it is within reach. Without a beam the hint (none for a
// ship).
void tractorReach(Pen& pen, const HudTarget& object, int32_t d, const char* hint) {
    // The range is 0 without a beam, and no distance is below 0, so the beam then stays without a
    // target.
    const int32_t range = tractorRange();
    if (!getFittedUpgradeOfDepartment("tractor beam") && hint) pen.line(hint);
    // This is assigned on each call, so a target that drifts out of reach is released in the same
    // frame. The limit itself is outside: with a range of 140, 139 is in reach and 140 is not.
    yourShip->tractorEnabled = d < range ? object : nullptr;
}

// The distance line and the ETA line.
void distanceAndEta(Pen& pen, int32_t d, bool police) {
    // The units text is prepared in either case, but panelDistanceText uses it only when the
    // distance is not given in AU or LY.
    pen.line("DISTANCE: " +
             panelDistanceText(d, police ? platform::left(platform::intToText(d), 5) : formatThousands(d)));
    pen.line("ETA: " + yourShip->getETA());
}

// The target imager: the object's picture in a 40 x 40 window at the top right.
void drawTargetImager(const std::string& kind, const HudTarget& object) {
    if (yourShip->hasUpgrade("target imager") == 0) return;
    const int32_t width = platform::graphicsWidth();
    // This is the middle of the window set below: 20 pixels in from its corner at (width - 45,
    // 25).
    const auto cx = static_cast<float>(width - 25), cy = 45.0f;
    // The viewport cuts off whatever part of the picture reaches beyond the window.
    platform::setViewport(width - 45, 25, 40, 40);
    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
    // Each branch casts to the class that belongs to its kind. Kinds without a branch, such as
    // stations and buoys, draw no picture but still pass through the reset at the end.
    if (kind == "floating cargo") {
        const auto bit = object.as<TExplosionBit>();
        platform::setScale(0.5f, 0.5f);
        platform::setRotation(bit->rotangel);
        // Debris with cargo inside shows the flotsam picture, other debris its own frame of the
        // junk animation.
        if (bit->containsCargo != 0) platform::drawImage(flotsamImage, cx, cy);
        else platform::drawImage(junkAnimImage, cx, cy, bit->bitFrame);
    } else if (kind == "asteroid field") {
        platform::setScale(0.35f, 0.35f);
        platform::setRotation(object.as<asteroidPosition>()->angle - 90);
        drawImageClipped(asteroidParticleImages[0], cx, cy, 0, 0, 45, 45, 0);
    } else if (kind == "planet") {
        const auto b = object.as<body>();
        platform::setScale(0.05f, 0.05f);
        platform::setRotation(static_cast<float>(b->angle));
        platform::drawImage(planetPicture(b->image), cx, cy);
    } else if (kind == "asteroid") {
        const auto rock = object.as<TAsteroid>();
        platform::setScale(0.25f, 0.25f);
        platform::setRotation(rock->rotangel);
        platform::drawImage(rock->image, cx, cy, rock->frame);
    } else if (kind == "police" || kind == "pirate" || kind == "ship") {
        const auto ship = object.as<smallShip>();
        platform::setScale(0.5f, 0.5f);
        platform::setRotation(ship->angle - 270);
        platform::drawImage(ship->image, cx, cy, 2);
    }
    // The viewport must be widened to the full screen again, or everything drawn later would be
    // cut to the small window.
    platform::setRotation(0);
    platform::setScale(1, 1);
    platform::setViewport(0, 0, width, platform::graphicsHeight());
}

// The panel lines of a ship kind; false when the target was dropped.
bool shipLines(Pen& pen, const std::string& kind, const HudTarget& object) {
    const auto ship = object.as<smallShip>();
    const int32_t d = platform::toInt(getDistance(yourShip->x, yourShip->y, ship->x, ship->y));
    // Only police are dropped for distance here. The false result tells drawTargetPanel to stop,
    // because the ship no longer has a target.
    if (kind == "police" && d > kShipDropDistance) {
        yourShip->targetObject(nullptr, 0);
        return false;
    }
    distanceAndEta(pen, d, kind == "police");
    if (kind != "police") yourShip->targettedObjectDistance = d;
    if (kind == "ship") {
        // The null hint means that a plain ship gets no line about a missing beam.
        tractorReach(pen, object, d, nullptr);
        pen.line("CAPTAIN: " + ship->crew_captain);
        // A plain ship shows shield and hull straight after the captain and with decimals; the
        // other kinds get them further down as whole numbers.
        scannerLines(pen, *ship, true);
        pen.py += 12;
    } else {
        pen.line("CAPTAIN: " + ship->crew_captain);
    }
    if (kind == "pirate") {
        const int32_t ms = platform::millisecs();
        const bool mostWanted = wantedList.isOnTheWantedList(ship->crew_captain) != 0;
        // The red pulses with the clock read as degrees: a cycle takes 720 ms for a most wanted
        // pirate and 3600 ms for an ordinary one.
        platform::setColor(platform::toInt(120 + 255 * platform::sinDeg(mostWanted ? ms / 2 : ms / 10)), 0, 0);
        pen.line(mostWanted ? "MOST WANTED" : "WANTED", 12);
        platform::setColor(255, 255, 255);
        pen.line("STATUS: " + pirateStatusText(ship->securityRating));
        const auto bounty = object.as<pirate>();
        // If the target cannot be seen as a pirate object, the bounty reads 0 instead of reading
        // through a null pointer.
        pen.line("BOUNTY: " + formatMoney(bounty ? bounty->bounty : 0));
    }
    if (kind != "ship") scannerLines(pen, *ship, false);
    cargoManifest(pen, *ship);
    return true;
}

// A station's hail button (within hailing range of the nearest station) and, with the "whos docking" upgrade,
// its docking queue.
void stationLines(Pen& pen, const std::shared_ptr<station>& st, int32_t d) {
    const auto comms = getFittedUpgradeOfDepartment("comms");
    // The comms upgrade multiplies the basic range: a value of 1.5 gives 1500, no upgrade gives
    // 1000.
    const int32_t hailRange = comms ? platform::toInt(1000 * comms->value) : 1000;
    if (d < hailRange) {
        platform::setColor(120, 120, 120);
        // Hailing also needs this to be the nearest station, with no conversation running and the
        // station not destroyed. Being in range alone gives no button.
        if (st == yourShip->nearestStation && conversationActive == 0 && st->destroyed == 0) {
            // The button is drawn as part of this test, so it appears whether or not the Tab key
            // is then used.
            const bool clicked = takeClickOn(drawImageButton(radioImage, pen.px - 25, 40, 0, ""));
            // Tab does the same as a click, except on the chat page, where the key is left alone.
            if (clicked || (activeScreen != kChatPage && keyHitThisFrame(platform::key::kTab) > 0)) {
                playHudSound(-1);
                st->communicate(yourShip);
            }
        }
        platform::setColor(255, 255, 255);
    }
    // The gap is added in and out of range alike, so the lines below do not jump when the button
    // appears.
    pen.py += 7;
    if (yourShip->hasUpgrade("whos docking") == 0) return;
    pen.line("SHIPS DOCKING:", 12);
    for (const std::string& name : st->dockingListOfShips) pen.line(platform::upper(name), 8, 6);
    if (st->dockingListOfShips.empty()) pen.line("NOBODY IS CURRENTLY DOCKING.");
}

// The panel lines of the kinds that are not ships; false when the target was dropped.
bool objectLines(Pen& pen, const std::string& kind, const HudTarget& object) {
    // A system brings its own stored distance; for everything else it is measured from the two
    // positions.
    const int32_t d = kind == "system" ? object.as<system>()->distanceToPlayer
                                       : platform::toInt(getDistance(yourShip->x, yourShip->y, object.x(), object.y()));

    // Asteroids are finished inside this block and return from it, so they get neither the
    // distance nor the ETA line.
    if (kind == "asteroid") {
        const auto rock = object.as<TAsteroid>();
        const std::string part = fittedPart("asteroid scanner");
        // The clamp keeps an ore index outside the goods table from reading beyond the names.
        const std::string mineral = "MINERAL: " + platform::upper(goodName[static_cast<size_t>(
                                                      std::clamp(rock->oreIndex, 0, kGoodCount - 1))]);
        if (part == "ASTEROID SURVEY SCANNER") {
            pen.line(mineral);
        } else if (part == "ADVANCED ASTEROID SURVEY SCANNER" || part == "RANGE ASTEROID SCANNER") {
            pen.line(mineral);
            pen.line("MASS: " + platform::intToText(rock->mass) + " T");
        } else if (part.empty()) {
            pen.line("MASS: UNKNOWN");
            pen.line("MINERAL: UNKNOWN");
        }
        // The lines above are already drawn when the target is dropped, so they still show in this
        // last frame.
        if (d > kAsteroidDropDistance) {
            yourShip->targetObject(nullptr, 0);
            return false;
        }
        yourShip->targettedObjectDistance = d;
        tractorReach(pen, object, d, "REQUIRE TRACTOR BEAM TO MINE");
        return true;
    }

    if ((kind == "cargo container" || kind == "floating cargo") && d > kShipDropDistance) {
        yourShip->targetObject(nullptr, 0);
        return false;
    }
    // The region is shown only for a system that is already visible.
    if (kind == "system" && object.as<system>()->visible != 0) regionLine(pen, *object.as<system>());
    if (kind == "station") {
        // The station holds its system weakly, so the system may be gone, and then the region line
        // is left out.
        const auto home = object.as<smallShip>()->sys.lock();
        if (home) regionLine(pen, *home);
    }
    distanceAndEta(pen, d, false);
    yourShip->targettedObjectDistance = d;

    if (kind == "cargo container") {
        pen.line("OWNER: " + object.as<cargoContainer>()->owner);
        pen.line("CONTAINS: CONTENTS SHIELDED");
        tractorReach(pen, object, d, "REQUIRE TRACTOR BEAM");
    } else if (kind == "buoy") {
        // The ship that dropped the buoy is also held weakly; once it no longer exists, no owner
        // is shown.
        if (const auto dropper = object.as<buoy>()->droppedBy.lock()) pen.line("OWNED BY: " + dropper->name);
        tractorReach(pen, object, d, "REQUIRE TRACTOR BEAM");
    } else if (kind == "floating cargo") {
        const auto bit = object.as<TExplosionBit>();
        pen.line("FLOATING CARGO");
        // An upgrade in the debris is named in place of the tonnage.
        pen.line("CONTAINS: " + (!bit->upgradeName.empty() ? bit->upgradeName
                                                           : platform::intToText(bit->howMuchCargo) + " T"),
                 12);
        tractorReach(pen, object, d, "REQUIRE TRACTOR BEAM");
    } else if (kind == "asteroid field") {
        // Any fitted asteroid scanner is enough for the count; its model does not matter here.
        pen.line("ESTIMATED ASTEROIDS: " + (getFittedUpgradeOfDepartment("asteroid scanner")
                                                ? platform::intToText(object.as<asteroidPosition>()->number)
                                                : std::string("UNKNOWN")));
    } else if (kind == "system") {
        const auto s = object.as<system>();
        std::vector<std::shared_ptr<body>> orbiting;
        // Only planets whose parent is the main sun count, so moons are left out. The check that
        // the sun exists matters: without it, a planet with no parent would equal the missing sun
        // and be counted.
        for (const auto& b : s->planets)
            if (dynamic_cast<const planet*>(b.get()) && s->sun1 && b->parent.lock() == s->sun1) orbiting.push_back(b);
        const auto n = static_cast<int32_t>(orbiting.size());
        pen.line(n == 0   ? "CONTAINS NO PLANETS"
                 : n == 1 ? "CONTAINS 1 PLANET"
                          : "CONTAINS " + platform::intToText(n) + " PLANETS",
                 12);
        // The number of planets is given for any system, but their names stay masked until the
        // system is visible.
        for (const auto& b : orbiting) pen.line(s->visible != 0 ? platform::upper(b->name) : "?????????", 8, 10);
    } else if (kind == "station") {
        stationLines(pen, object.as<station>(), d);
    } else if (kind == "planet") {
        const auto p = object.as<planet>();
        // The station list can be absent, in which case the line is skipped and not shown as 0.
        if (p && p->stats) {
            const auto n = static_cast<int32_t>(p->stats->size());
            pen.line(n == 1 ? "1 STATION" : platform::intToText(n) + " STATIONS");
        }
        pen.py += 13;
        // The text wraps to the panel's width. The pen is not moved after it, so a line added
        // below would be drawn over it.
        if (p) drawWrappedText(p->information, pen.px, pen.py, pen.w, 1);
    }
    return true;
}

}  // namespace

int32_t tractorRange() {
    const auto beam = getFittedUpgradeOfDepartment("tractor beam");
    if (!beam) return 0;
    // The upgrade's value picks the range from a fixed table and is not the range itself. A value
    // outside the table gives 0, which makes the beam reach nothing.
    switch (platform::toInt(beam->value)) {
        case 18: return 140;
        case 19: return 250;
        case 20: return 500;
        default: return 0;
    }
}

std::string panelDistanceText(int32_t distance, const std::string& units) {
    // The conversion to float keeps the fraction; the text is then cut to four characters, not
    // rounded.
    if (distance > kUnitsPerLy)
        return platform::left(platform::floatToText(static_cast<float>(distance) / kUnitsPerLy), 4) + " LY";
    // Both limits are exclusive: 6000 still reads in OM and 6001 is the first distance given in
    // AU.
    if (distance > 6000 && distance < kUnitsPerLy)
        return platform::left(platform::floatToText(static_cast<float>(distance) / kUnitsPerAu), 3) + " AU";
    return units + " OM";
}

std::string pirateStatusText(float securityRating) {
    // The tests run upwards and the first match wins, so a lower rating means a more dangerous
    // pirate. A limit belongs to the next step: 0.4 is MEDIUM, and 0.9 or more is FLEDGLING.
    if (securityRating < 0.1f) return "DREAD PIRATE ROBERTS";
    if (securityRating < 0.4f) return "HARD";
    if (securityRating < 0.7f) return "MEDIUM";
    if (securityRating < 0.9f) return "EASY PICKINGS";
    return "FLEDGLING";
}

bool drawTargetPanel() {
    // This is a copy of the ship's target, since the helpers may clear the original while the
    // panel is being drawn.
    const HudTarget object = yourShip->target;
    // No target counts as success; false is returned only when a target was dropped for its
    // distance.
    if (!object) return true;
    // The class name is lower-cased once here, and the kind comparisons in the helpers rely on
    // that.
    const std::string kind = platform::lower(yourShip->targetClass);
    const bool isShip = kind == "police" || kind == "pirate" || kind == "ship";
    static const std::string kOtherKinds[] = {"cargo container", "buoy",    "floating cargo", "asteroid field",
                                              "system",          "station", "planet",         "asteroid"};
    // A kind that is in neither group draws nothing at all, not even the close button.
    if (!isShip && std::find(std::begin(kOtherKinds), std::end(kOtherKinds), kind) == std::end(kOtherKinds))
        return true;

    const std::string title = platform::upper(yourShip->targetName);
    // The big font must be set before the title is measured, because the width depends on the
    // current font.
    platform::setFont(bigFont);
    Pen pen;
    // A title 300 pixels wide makes the panel 317 wide; short titles get the minimum of 240.
    pen.w = std::max(240, platform::textWidth(title) + 17);
    // The slide shifts the whole panel sideways: on a screen 1024 wide a 240 panel stands at 784
    // when the slide is 0.
    pen.px = platform::toInt(platform::graphicsWidth() - pen.w + targetPanelSlide);
    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
    platform::setScale(1, 1);
    pen.line(title, kind == "asteroid" ? 20 : 23);
    platform::setFont(smallFont);

    // After a drop the imagers and the close button are skipped, since they would belong to a
    // target that is gone.
    if (!(isShip ? shipLines(pen, kind, object) : objectLines(pen, kind, object))) return false;

    drawTargetImager(kind, object);
    // The pilot's picture is left of the panel, and only ship kinds have one; the picture itself
    // may be missing.
    if (isShip && yourShip->hasUpgrade("pilot imager") != 0 && yourShip->targetPersonImage2) {
        platform::setScale(1, 1);
        drawImageClipped(yourShip->targetPersonImage2, static_cast<float>(pen.px - 43), 44, 0, 0, 40, 40, 0);
    }

    platform::setColor(120, 120, 120);
    // Closing drops the target but still returns true, so the caller cannot tell it from an
    // ordinary frame.
    if (takeClickOn(drawImageButton(makeItSoImage, pen.px - 25, 20, 0, ""))) {
        playNegativeBeep();
        yourShip->targetObject(nullptr, 0);
        // With the autopilot fitted, closing the panel also clears all of the ship's tasks and
        // switches the autopilot off.
        if (yourShip->hasUpgrade("autopilot") != 0) {
            yourShip->clearAllTasks();
            yourShip->autopilot = 0;
        }
    }
    platform::setColor(255, 255, 255);
    return true;
}

}  // namespace game
