// The galaxy map screen: one call a frame draws the systems, route, history, zoomed view, side panel, toolbar and
// hover label, and handles the map's clicks and keys.
#include "game/frontend/galaxy_map.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/frontend/pages.h"
#include "game/ships/system_stations.h"
#include "game/ui_kit/timed_texts.h"
#include "game/ui_kit/widgets.h"
#include "game/base/draw_helpers.h"
#include "game/base/geometry.h"
#include "game/base/input_sampling.h"
#include "game/base/draw_text.h"
#include "game/base/session.h"
#include "game/base/resources.h"
#include "game/base/text_helpers.h"
#include "game/ships/player_ship.h"
#include "game/base/goods_table.h"
#include "game/ships/station.h"
#include "game/stations/trade_routes.h"
#include "game/universe/body.h"
#include "game/universe/factions.h"
#include "game/universe/nebulae.h"
#include "game/universe/star_system.h"
#include "game/ships/system_map.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

constexpr float kOpenSize = 300, kOpenDim = 0.97f;

// Systems whose names are written above their glow instead of below it, clear of a neighbour.
bool nameGoesAbove(const std::string& upperName) {
    for (const char* n : {"HISH-UI", "LOAAY", "EDANTI", "BELFALA", "ARESSWA"})
        if (upperName == n) return true;
    return false;
}

bool isHovered(const system& s) {
    const int32_t mx = platform::mouseX(), my = platform::mouseY();
    return mx > s.map_x - 4 && mx < s.map_x + 4 && my > s.map_y - 4 && my < s.map_y + 4;
}

std::string shownName(const system& s) { return s.visible != 0 ? s.name : std::string("UNKNOWN"); }

// The good's name, or "" for an index outside the goods table.
std::string goodNameOf(int32_t index) {
    return index >= 0 && index < kGoodCount ? goodName[static_cast<std::size_t>(index)] : std::string();
}

bool leftShiftDebug() { return platform::keyDown(platform::key::kLeftShift) && debugMode != 0; }

// The planets of a system (its moons and its sun left out), in list order.
std::vector<std::shared_ptr<planet>> planetsOf(const system& s) {
    std::vector<std::shared_ptr<planet>> found;
    for (const auto& b : s.planets)
        if (auto p = std::dynamic_pointer_cast<planet>(b); p && p->amAMoon == 0) found.push_back(std::move(p));
    return found;
}

// Types out the description of the selected system at the map's left edge: the name in the big font, the other
// lines in the small font.
void typeDescription(const system& s, int32_t x, int32_t y) {
    fadeOutTexties(1);
    int32_t d = 0;
    const auto line = [&](const std::string& text, int32_t left, int32_t big, int32_t step) {
        texty::Create(text, left, y + 70 + d, -1, 255, 255, 255, big, 0, 0);
        d += step;
    };
    const bool visible = s.visible != 0, destroyed = s.destroyed != 0;
    line(platform::upper(shownName(s)), x + 20, 1, 22);
    if (visible && !destroyed) {
        line(s.sunInfo, x + 20, 0, 8);
        line(regionNameOf(s.factionID), x + 20, 0, 12);
        line("SECURITY: " + s.getStringSecurity(), x + 30, 0, 12);
    } else if (!visible && !destroyed) {
        line("UNKNOWN SUN TYPE", x + 20, 0, 8);
        line("UNKNOWN FACTION", x + 20, 0, 12);
        line("UNKNOWN SECURITY STATUS", x + 30, 0, 12);
    } else if (visible) {
        line(s.sunInfo, x + 20, 0, 8);
        line("RECENT SUPERNOVA ACTIVITY", x + 20, 0, 12);
        line("KEEP DISTANCE, HIGH RADIATION", x + 30, 0, 12);
    }
    const auto listLine = [&](const std::string& name, bool last, int32_t stepAfterLast) {
        const std::string text = !visible ? "?????????" : destroyed ? "MINOR DEBRIS FIELD" : platform::upper(name);
        line(text, x + 30, 0, last ? stepAfterLast : 8);
    };
    std::size_t i = 0;
    for (const auto& b : s.planets) listLine(b->name, ++i == s.planets.size(), 17);
    const auto stations = compileStationsHere(s, 1);
    for (std::size_t j = 0; j < stations.size(); ++j) listLine(stations[j]->name, j + 1 == stations.size(), 12);
    line("----------------------", x + 30, 0, 12);
    if (destroyed) return;
    line("POSITION: " + platform::intToText(s.gx) + ", " + platform::intToText(s.gy), x + 30, 0, 12);
    if (visible && !stations.empty()) {
        line("MAJOR IMPORT: " + platform::upper(goodNameOf(s.majorImportIndex)), x + 30, 0, 12);
        line("MAJOR EXPORT: " + platform::upper(goodNameOf(s.majorExportIndex)), x + 30, 0, 0);
    } else if (visible) {
        line("UNINHABITED", x + 30, 0, 0);
    } else if (!stations.empty()) {
        line("MAJOR IMPORT: UNKNOWN", x + 30, 0, 12);
        line("MAJOR EXPORT: UNKNOWN", x + 30, 0, 0);
    } else {
        line("POPULATION UNKNOWN", x + 30, 0, 0);
    }
}

// The numbered route with its remove buttons and the CLEAR button (buttons not on a bare map).
void drawRoute(int32_t x, int32_t y, bool bare) {
    if (mapRoute.empty()) return;
    platform::setColor(0, 255, 0);
    platform::setScale(0.3f, 0.3f);
    platform::setAlpha(0.3f);
    for (const auto& s : mapRoute) platform::drawImage(flarePicture(1), s->map_x, s->map_y);
    platform::setScale(1, 1);

    std::vector<std::shared_ptr<system>> removed;
    const auto route = mapRoute.snapshot();
    for (std::size_t i = 0; i < route.size(); ++i) {
        const auto& s = route[i];
        const int32_t k = static_cast<int32_t>(i) + 1;
        platform::setColor(0, 255, 0);
        if (i > 0) {
            const auto& previous = route[i - 1];
            platform::setLineWidth(3);
            platform::setAlpha(0.19f);
            platform::drawLine(previous->map_x, previous->map_y, s->map_x, s->map_y);
            platform::setLineWidth(1);
            platform::setAlpha(1);
            platform::drawLine(previous->map_x, previous->map_y, s->map_x, s->map_y);
        }
        platform::setAlpha(1);
        platform::drawText(platform::intToText(k) + ". " + platform::upper(shownName(*s)),
                           static_cast<float>(x + 22), static_cast<float>(y + 80 + 8 * k));
        if (bare) continue;
        platform::setColor(255, 0, 0);
        if (takeClickOn(qButton(x + 9, y + 78 + 8 * k, 11, 8, "X", 0, 0, 0, 0))) {
            removed.push_back(s);
        }
    }
    for (const auto& s : removed) mapRoute.remove(s);
    if (!bare) {
        platform::setColor(255, 0, 0);
        const int32_t n = static_cast<int32_t>(route.size());
        if (takeClickOn(qButton(x + 22, y + 80 + 8 * (n + 2), 64, 17, "CLEAR", 1, 0, 0, 0))) {
            mapRoute.clear();
        }
    }
    platform::setColor(255, 255, 255);
}

// The systems the player went through, older steps fainter; a name without a system breaks the chain.
void drawHistory(int32_t x, int32_t y) {
    if (!yourShip || yourShip->record.footsteps.empty()) {
        platform::drawText("NO SYSTEM HISTORY", static_cast<float>(x + 22), static_cast<float>(y + 40));
        return;
    }
    const auto& steps = yourShip->record.footsteps;
    const auto n = static_cast<float>(steps.size());
    platform::setColor(255, 255, 255);
    std::shared_ptr<system> previous;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        auto here = getSystemFromName(steps[k]);
        if (here && previous) {
            const auto share = static_cast<float>(k) / n;
            platform::setLineWidth(3);
            platform::setAlpha(0.3f * share);
            platform::drawLine(previous->map_x, previous->map_y, here->map_x, here->map_y);
            platform::setLineWidth(1);
            platform::setAlpha(0.2f * share);
            platform::drawLine(previous->map_x, previous->map_y, here->map_x, here->map_y);
        }
        previous = std::move(here);
    }
    platform::setLineWidth(1);
    platform::setAlpha(1);
}

// Targets a body or station of the selected system from its panel button: in the player's own system always,
// elsewhere only when the system has been visited. True when it was targeted.
bool targetFromPanel(system& s, const HudTarget& object) {
    if (!yourShip) return false;
    const bool here = playerSystem().get() == &s;
    if (!here && s.visible == 0) return false;
    yourShip->targetObject(object, here ? 0 : 1);
    s.hasSomethingtargettedInIt = 1;
    return true;
}

// Notes the panel button under the mouse and where its body was drawn.
void hoverPanelButton(const HudTarget& object, int32_t buttonX, int32_t buttonY, int32_t drawnX, int32_t drawnY) {
    mapHoverBody = object;
    mapHoverButtonX = buttonX, mapHoverButtonY = buttonY;
    mapHoverBodyX = drawnX, mapHoverBodyY = drawnY;
}

// The side panel of the zoomed view: a button per planet and per station; a click targets it.
void drawSidePanel(system& s, int32_t x, int32_t y, int32_t width, int32_t size) {
    mapPanelOffset = easeValue(mapPanelOffset, mapPanelTargetOffset, 6, -1);
    const int32_t px = platform::toInt(static_cast<float>(x + width - 130) + mapPanelOffset);
    int32_t py = y + 80;
    const bool visible = s.visible != 0;
    platform::setColor(140, 140, 140);
    drawTextBox(px - 25, py - 20, 153, 16, "PLANETS", 0, 0, -1, 0);
    platform::setColor(120, 120, 120);
    for (const auto& p : planetsOf(s)) {
        if (qButton(px - 20, py, 148, 16, visible ? p->name : "????????", 1, 0, -1, 0) != 0) {
            hoverPanelButton(p, px - 20, py + 8, p->drawnMapX, p->drawnMapY);
            mapHoverBodyRadius = platform::toInt(p->sx * systemMapScale(s, static_cast<float>(size)) + 4);
            if (takeClick()) {
                if (targetFromPanel(s, p) && playerSystem().get() == &s)
                    postInformation(p->name + " in the " + s.name + " system has been targetted.", 1, 0);
            }
        }
        py += 17;
    }
    py += 18;
    platform::setColor(140, 140, 140);
    drawTextBox(px - 25, py, 153, 16, "STATIONS", 0, 0, -1, 0);
    platform::setColor(120, 120, 120);
    py += 20;
    const auto stations = compileStationsHere(s, 1);
    for (std::size_t i = 0; i < stations.size(); ++i) {
        const auto& st = stations[i];
        const int32_t k = static_cast<int32_t>(i);
        const std::string caption = platform::intToText(k) + ". " + (visible ? st->name : std::string("????????"));
        bool clicked = false;
        if (qButton(px - 20, py, 148, 16, caption, 1, 0, -1, 0) != 0) {
            hoverPanelButton(st, px - 20, py + 8, st->drawnMapX, st->drawnMapY);
            if (leftShiftDebug() && mouseHit3 != 0 && yourShip && yourShip->docked == 0) {
                takeClick(3);
                yourShip->x = st->x - 200, yourShip->y = st->y - 200;
                globalX = yourShip->x, globalY = yourShip->y;
            }
            if (takeClick()) clicked = true;
        }
        if (k < 10 && keyHitThisFrame(platform::key::digit(k)) != 0) clicked = true;
        if (clicked && targetFromPanel(s, st) && visible)
            postInformation(st->name + " station in the " + s.name + " system has been targetted.", 1, 0);
        py += 17;
    }
}

// The line from the hovered panel button down the map and across to the body it names.
void drawHoverConnector() {
    platform::setAlpha(0.3f);
    const int32_t d = std::abs(mapHoverButtonX - mapHoverBodyX) - 10;
    const auto bx = static_cast<float>(mapHoverButtonX - 10), by = static_cast<float>(mapHoverButtonY);
    platform::drawRect(bx, by, 10, 1);
    platform::drawLine(bx, by, bx, 474);
    platform::drawRect(bx - static_cast<float>(d), 474, static_cast<float>(d + 1), 1);
    platform::drawLine(bx - static_cast<float>(d), 474, static_cast<float>(mapHoverBodyX),
                       static_cast<float>(mapHoverBodyY - mapHoverBodyRadius / 2 + 2));
    platform::setAlpha(1);
}

// The player's position on the galaxy map, with lines across the screen through it.
void drawPlayerMarker() {
    if (!yourShip) return;
    const auto mx = static_cast<float>(400 + yourShip->x / 45600);
    const auto my = static_cast<float>(platform::graphicsHeight() / 2 + yourShip->y / 57000);
    platform::setColor(255, 255, 255);
    platform::setAlpha(0.16f);
    platform::drawRect(0, my, static_cast<float>(platform::graphicsWidth()), 1);
    platform::drawRect(mx, 0, 1, static_cast<float>(platform::graphicsHeight()));
    drawCross(mx, my);
    const int32_t now = platform::millisecs();
    platform::setRotation(static_cast<float>(now / 6));
    platform::setAlpha(0.2f + 0.8f * static_cast<float>(platform::sinDeg(now / 2)));
    platform::setBlend(platform::kLightBlend);
    platform::drawImage(selectedHudImage, mx, my);
    platform::setBlend(platform::kAlphaBlend);
    platform::setAlpha(1);
    platform::setRotation(0);
}

// The five toolbar buttons; inactive and faint while a mission offer opened the map.
void drawToolbar(int32_t x, int32_t y, int32_t cx, int32_t cy) {
    const bool active = mapSelectionTime == 0;
    const auto button = [&](int32_t i, const char* caption, const char* letter, int32_t key) {
        platform::setColor(120, 120, 120);
        platform::setAlpha(active ? 1.0f : 0.3f);
        const bool pressed = hotkeyButton(x + 5 + 122 * i, y, 120, 17, caption, letter, key) != 0;
        if (!pressed || !active) return false;
        takeClick();
        return true;
    };
    if (button(0, mapShowNebula != 0 ? "HIDE NEBULA" : "SHOW NEBULA", "L", 76)) mapShowNebula = 1 - mapShowNebula;
    if (button(1, mapShowRegions != 0 ? "HIDE REGIONS" : "SHOW REGIONS", "r", 82)) {
        mapShowRegions = 1 - mapShowRegions;
        if (universe)
            for (const auto& label : universe->regionLabels) label->a2 = static_cast<float>(mapShowRegions);
    }
    if (button(2, "CURRENT SYSTEM", "c", platform::key::letter('C'))) {
        if (const auto here = playerSystem()) selectMapSystem(here, cx, cy);
        mapSelectionTime = 0;
    }
    if (button(3, mapShowStations != 0 ? "HIDE STATIONS" : "SHOW STATIONS", "a", 65))
        mapShowStations = 1 - mapShowStations;
    if (button(4, mapShowHistory != 0 ? "HIDE HISTORY" : "SHOW HISTORY", "y", 89))
        mapShowHistory = 1 - mapShowHistory;
    platform::setAlpha(1);
}

// BACK (and GO TO MAP while a mission offer opened the map) over the zoomed view.
void drawViewButtons(int32_t x, int32_t y, int32_t width) {
    platform::setColor(120, 120, 120);
    if (mapSelectionTime != 0) {
        if (hotkeyButton(x + width - 148, y, 64, 17, "BACK", "b", platform::key::letter('B')) != 0) {
            mapSelectionTime = 0;
            activeScreen = kMissionsPage;
            fadeOutTexties(1);
        }
        if (hotkeyButton(x + width - 82, y, 64, 17, "GO TO MAP", "M", platform::key::letter('M')) != 0) {
            mapSelectionTime = 0;
            closeGalaxyMapView();
            takeClick();
        }
    } else if (hotkeyButton(x + width - 82, y, 64, 17, "BACK", "b", platform::key::letter('B')) != 0) {
        closeGalaxyMapView();
        takeClick();
    }
}

// The routes of the good picked on the goods market, while left shift is held in debug mode.
void drawDebugTradeRoutes() {
    if (!leftShiftDebug() || tradeRoutes.empty()) return;
    for (const auto& route : tradeRoutes) {
        const auto from = route->fromStation.lock(), to = route->toStation.lock();
        if (!from || !to || route->carryingIndex != marketPickedGood - 1) continue;
        platform::setAlpha(0.002f * static_cast<float>(route->profit));
        platform::setLineWidth(static_cast<float>(route->life) / 12000);
        platform::drawLine(from->map_x, from->map_y, to->map_x, to->map_y);
        platform::setLineWidth(1);
        platform::setAlpha(1);
        platform::drawText("Item: " + goodNameOf(route->carryingIndex), from->map_x, from->map_y + 12);
        platform::drawText("Profit: " + formatMoney(route->profit), from->map_x, from->map_y + 24);
        const auto au = platform::toInt(getDistance(from->x, from->y, to->x, to->y) / kUnitsPerAu);
        platform::drawText("Distance: " + platform::intToText(au) + " AU", from->map_x, from->map_y + 36);
    }
}

// The black layer over the map at mapDimAlpha, then the zoomed map of `s` in that grey at the view's centre and size.
void drawZoomedSystem(const system& s, int32_t x, int32_t y, int32_t width, int32_t height, int32_t grey,
                      int32_t showShips, int32_t finished) {
    platform::setColor(0, 0, 0);
    platform::setAlpha(mapDimAlpha);
    platform::drawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                       static_cast<float>(height));
    platform::setColor(grey, grey, grey);
    platform::setAlpha(1);
    drawMapOfYourself(s, platform::toInt(mapZoomX), platform::toInt(mapZoomY),
                      static_cast<float>(platform::toInt(mapZoomSize)), 1, showShips, 1, finished, 1);
}

// The debug jump to a hovered system (left shift, middle click, debug mode, in space). True when it jumped.
bool debugJumpTo(const system& s) {
    if (!leftShiftDebug() || mouseHit3 == 0 || !yourShip || yourShip->docked != 0) return false;
    const int32_t a = platform::Rand(1, 360);
    yourShip->positionShip(platform::toInt(s.x + platform::cosDeg(a) * 52000),
                           platform::toInt(s.y + platform::sinDeg(a) * 52000), 0);
    postInformation("debug jumped to " + s.name, 1, 0);
    takeClick(3);
    globalX = yourShip->x, globalY = yourShip->y;
    yourShip->changeSystemTo = s.name;
    return true;
}

// The right click's close: as GO TO MAP, and the side panel slides away.
void rightClickCloseView() {
    if (!mapSelectedSystem) return;
    closeGalaxyMapView();
    mapPanelTargetOffset = 500;
}

// A system's glow in its sun's colour, with the rotating marker while something in it is targeted.
void drawSystemGlow(const system& s, int32_t now) {
    platform::setBlend(platform::kLightBlend);
    platform::setColor(s.r, s.g, s.b);
    const int32_t flares = s.sun1 ? s.sun1->actual_flares : 0;
    for (int32_t i = 1; i < flares && i < static_cast<int32_t>(s.sun1->flare.size()); ++i) {
        const float scale = std::min(0.1f, 0.3f * static_cast<float>(3 * i + 3) * 0.0045f);
        platform::setAlpha(0.99f);
        platform::setScale(scale, scale);
        platform::drawImage(flarePicture(s.sun1->flare[i]), s.map_x, s.map_y);
    }
    if (s.hasSomethingtargettedInIt == 1) {
        platform::setAlpha(1);
        platform::setColor(255, 255, 255);
        platform::setScale(1, 1);
        platform::setRotation(static_cast<float>(now / 12));
        platform::drawImage(selectedHudImage, s.map_x, s.map_y);
        platform::setRotation(0);
    }
    resetDrawing();
}

// The names while N is held (unvisited systems faintly as "UNKNOWN"), and a newly revealed system's name
// flashing for that many drawn frames.
void drawSystemNames(system& s, int32_t now, bool bare) {
    if (platform::keyDown(platform::key::letter('N')) && !bare) {
        if (s.visible != 0) {
            const std::string upperName = platform::upper(s.name);
            const float o = nameGoesAbove(upperName) ? -12.0f : 0.0f;
            platform::drawText(upperName, s.map_x - static_cast<float>(platform::textWidth(upperName)) / 2,
                               s.map_y + 4 + o);
        } else {
            platform::setAlpha(0.15f);
            platform::drawText("UNKNOWN", s.map_x - static_cast<float>(platform::textWidth("UNKNOWN")) / 2,
                               s.map_y + 1);
            platform::setAlpha(1);
        }
    }
    if (s.visibleFor != 0) {
        --s.visibleFor;
        const std::string upperName = platform::upper(s.name);
        platform::setAlpha(static_cast<float>(platform::sinDeg(now / 6)));
        platform::drawText(upperName, s.map_x - static_cast<float>(platform::textWidth(upperName)) / 2,
                           s.map_y + 4);
    }
}

// A cross per station under a visited system that stands, pirate stations first in red.
void drawStationMarks(const system& s) {
    if (s.visible == 0 || s.destroyed != 0) return;
    const auto stations = compileStationsHere(s, 1);
    const auto pirates = std::count_if(stations.begin(), stations.end(),
                                       [](const auto& st) { return st->pirateStation != 0; });
    for (int32_t k = 1; k <= static_cast<int32_t>(stations.size()); ++k) {
        if (k <= pirates) platform::setColor(255, 100, 100);
        else platform::setColor(255, 255, 255);
        drawCross(s.map_x, s.map_y + static_cast<float>(5 * k));
    }
    platform::setColor(255, 255, 255);
}

struct HoverLabel {
    std::string name, grid;
    int32_t x = 0, y = 0;
    bool shown = false;
};

}  // namespace

void selectMapSystem(const std::shared_ptr<system>& s, int32_t centreX, int32_t centreY) {
    mapSelectedSystem = s;
    mapZoomSize = 0, mapZoomTargetSize = kOpenSize;
    mapZoomX = s->map_x, mapZoomY = s->map_y;
    mapZoomTargetX = static_cast<float>(centreX), mapZoomTargetY = static_cast<float>(centreY);
    mapDimAlpha = 0, mapDimTargetAlpha = kOpenDim;
    takeClick();
    fadeOutTexties(0);  // clears mapInfoTyped too
    mapPanelTargetOffset = 0, mapPanelOffset = 200;
}

void closeGalaxyMapView() {
    if (!mapSelectedSystem) return;
    mapZoomTargetSize = 0, mapDimTargetAlpha = 0;
    mapZoomTargetX = mapSelectedSystem->map_x, mapZoomTargetY = mapSelectedSystem->map_y;
    mapClosingSystem = mapSelectedSystem;
    mapSelectedSystem = nullptr;
    fadeOutTexties(0);
    mapHoverBody.reset();
}

void resetGalaxyMapView() {
    rightClickCloseView();
    mapClosingSystem = nullptr;
    mapZoomX = mapZoomY = mapZoomTargetX = mapZoomTargetY = 0;
    mapZoomSize = mapZoomTargetSize = 1;
    mapDimAlpha = mapDimTargetAlpha = 0;
    mapInfoTyped = 0;
    mapPanelOffset = 200, mapPanelTargetOffset = 0;
    mapHoverBody.reset();
    mapSelectionTime = 0;
}

int32_t drawMapAtHere(int32_t x, int32_t y, int32_t width, int32_t height, int32_t bare, int32_t selectOnHover) {
    if (!universe) return 0;
    // 1. Set-up, clipped to the map.
    mapHoverBody.reset();
    const int32_t cx = x + width / 2, cy = y + height / 2;
    const bool isBare = bare != 0;
    const int32_t now = platform::millisecs();
    platform::setColor(120, 120, 120);
    platform::setViewport(x, y, width, height);
    platform::setColor(255, 255, 255);
    platform::setAlpha(0.012f);
    platform::setBlend(platform::kAlphaBlend);
    if (isBare) mapShowNebula = 0;

    // 2. The systems.
    HoverLabel label;
    std::vector<std::shared_ptr<system>> hovered;
    const auto here = playerSystem();
    for (const auto& s : universe->systems.snapshot()) {
        drawSystemGlow(*s, now);
        drawSystemNames(*s, now, isBare);
        platform::setAlpha(1);
        platform::setColor(255, 255, 255);
        const bool hover = isHovered(*s);
        if (hover) hovered.push_back(s);
        if (!mapSelectedSystem && hover) {
            if (isBare) {
                if (selectOnHover != 0) selectMapSystem(s, cx, cy);
            } else {
                label = {shownName(*s), platform::intToText(s->gx) + ", " + platform::intToText(s->gy),
                         platform::toInt(s->map_x), platform::toInt(s->map_y), true};
                if (here) {
                    platform::setAlpha(0.6f + 0.8f * static_cast<float>(platform::sinDeg(now / 3)));
                    platform::drawLine(here->map_x, here->map_y, s->map_x, s->map_y);
                    platform::setAlpha(1);
                }
                if (debugJumpTo(*s)) {
                    // Nothing more of the map this frame; the screen is no longer clipped to it.
                    platform::setViewport(0, 0, platform::graphicsWidth(), platform::graphicsHeight());
                    return 0;
                }
                if (mouseHit1 != 0 || selectOnHover != 0) selectMapSystem(s, cx, cy);
            }
        }

        if (mapShowStations != 0) drawStationMarks(*s);
        if (mapSelectionTime != 0 && mapSelectedSystem == s && s->destroyed == 0 && s->sun1) {
            // The mission's destination pulses.
            platform::setScale(0.2f, 0.2f);
            platform::setAlpha(static_cast<float>(platform::sinDeg(now / 12)));
            platform::drawImage(flarePicture(s->sun1->flare[2]), s->map_x, s->map_y);
            platform::setScale(1, 1);
            platform::setAlpha(1);
        }
    }

    // 3. The description of the selected system, typed out once.
    if (mapInfoTyped == 0 && !isBare && mapSelectedSystem) {
        typeDescription(*mapSelectedSystem, x, y);
        mapInfoTyped = 1;
    }

    // 4. The route: a right click marks or unmarks every hovered system.
    if (mouseHit2 != 0)
        for (const auto& s : hovered) {
            if (mapRoute.contains(s.get())) mapRoute.remove(s);
            else mapRoute.add(s);
        }
    drawRoute(x, y, isBare);

    // 5. to 7. History, nebula share, region labels.
    if (mapShowHistory != 0) drawHistory(x, y);
    if (mapShowNebula != 0 && nebulaGrid)
        drawShadowText("NEBULA FOUND: " + platform::intToText(nebulaGrid->countPartsFoundPercentage()) + "%",
                       static_cast<float>(x + 22), static_cast<float>(y + 60));
    platform::setAlpha(1);
    platform::setColor(255, 255, 255);
    for (const auto& regionLabelOnMap : universe->regionLabels) regionLabelOnMap->Draw();

    // 8. Zoom easing.
    mapZoomX = easeValue(mapZoomX, mapZoomTargetX, 17, -1);
    mapZoomY = easeValue(mapZoomY, mapZoomTargetY, 17, -1);
    mapZoomSize = easeValue(mapZoomSize, mapZoomTargetSize, 12, -1);
    mapDimAlpha = easeValue(mapDimAlpha, mapDimTargetAlpha, 14, -1);

    // 9. The zoomed view, or the player's marker and a closing view.
    if (const auto selected = mapSelectedSystem) {
        const int32_t finished = mapZoomSize > mapZoomTargetSize - 1 ? 1 : 0;
        drawZoomedSystem(*selected, x, y, width, height, 120, 1, finished);
        if (selected->destroyed == 0 && !isBare) drawSidePanel(*selected, x, y, width, platform::toInt(mapZoomSize));
        platform::setColor(255, 255, 255);
        if (mouseHit2 != 0) rightClickCloseView();
    } else {
        drawPlayerMarker();
        if (mapClosingSystem) {
            drawZoomedSystem(*mapClosingSystem, x, y, width, height, 255, 0, 0);
            if (mapDimAlpha < 0.001f) mapClosingSystem = nullptr;
        }
    }

    // 10. The connector from a hovered panel button to its body.
    if (mapSelectedSystem && mapHoverBody) drawHoverConnector();

    // 11. Buttons and the C key.
    const bool selectedNow = mapSelectedSystem != nullptr;
    platform::setColor(120, 120, 120);
    if (!isBare && selectedNow) drawViewButtons(x, y, width);
    else if (!isBare) drawToolbar(x, y, cx, cy);
    if ((selectedNow || isBare) && mapSelectedSystem && mapSelectionTime == 0 &&
        keyHitThisFrame(platform::key::letter('C')) != 0)
        closeGalaxyMapView();

    // 12. Debug trade routes.
    drawDebugTradeRoutes();

    // 13. The whole screen again, and the map's overlay picture (which follows the screen shake).
    resetDrawing();
    platform::setViewport(0, 0, platform::graphicsWidth(), platform::graphicsHeight());
    platform::setAlpha(mapSelectedSystem ? 0.1f : 1.0f);
    platform::drawImage(nebulaMapImage, static_cast<float>((800 - platform::graphicsWidth()) / 2), 0);
    if (!mapSelectedSystem && mapShowNebula != 0 && nebulaGrid) nebulaGrid->drawGrid();
    platform::setAlpha(1);
    platform::setColor(255, 255, 255);

    // 14. The hover label.
    if (label.shown && !isBare) {
        drawButton(static_cast<float>(label.x - platform::textWidth(label.name) / 2), static_cast<float>(label.y - 5),
                   label.name, -1, -1, -1, "");
        drawButton(static_cast<float>(label.x - platform::textWidth(label.grid) / 2), static_cast<float>(label.y + 36),
                   label.grid, -1, -1, -1, "");
    }
    return 0;
}

}  // namespace game
