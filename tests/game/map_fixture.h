// Test support for the maps: the HUD test screen with a small hand-made galaxy. "Alpha" (visited, the player's
// system) has a sun, two planets, a moon and two stations; "Beta" (never visited) has a planet and a station;
// "Gamma" lies within a pixel or two of Beta on the galaxy map. The map state goes back to its start afterwards.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ships/ship_lists.h"
#include "game/base/input_sampling.h"
#include "game/ships/station.h"
#include "game/universe/body.h"
#include "game/frontend/galaxy_map.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "tests/game/hud_fixture.h"

namespace game::testing {

class MapTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        universe = std::make_shared<Tuniverse>();
        roidsImage = std::make_shared<platform::Image>(64, 64, 4, 0);
        universe->glow_image = std::make_shared<platform::Image>(32, 32, 1, 0);
        for (auto& flare : universe->sunFlares) flare = std::make_shared<platform::Image>(16, 16, 1, 0);

        alpha = makeSystem("Alpha", 0, 0, 100, 100, 1);
        alphaSun = addSun(*alpha);
        inner = addPlanet(*alpha, alphaSun, "Inner", 100000, 0);
        outer = addPlanet(*alpha, alphaSun, "Outer", 200000, 90);
        moon = addPlanet(*alpha, outer, "Moonlet", 20000, 0);
        moon->amAMoon = 1;
        alphaPort = addStation(*alpha, "Alpha Port", 50000, 0);
        alphaYard = addStation(*alpha, "Alpha Yard", -50000, 0);
        alpha->sunInfo = "YELLOW DWARF";
        alpha->factionID = 1;
        alpha->technology = 1;
        alpha->gx = 3, alpha->gy = 4;

        beta = makeSystem("Beta", 5000000, 0, 300, 200, 0);
        addPlanet(*beta, addSun(*beta), "Hidden", 100000, 0);
        betaStation = addStation(*beta, "Beta Station", 5050000, 0);
        gamma = makeSystem("Gamma", 6000000, 0, 302, 202, 1);

        ship->sys = alpha;
        ship->x = 10000, ship->y = 0;
    }

    void TearDown() override {
        resetGalaxyMapView();
        mapRoute.clear();
        mapShowNebula = mapShowRegions = mapShowStations = mapShowHistory = 0;
        mapSelectionTime = 0;
        specialShips2.clear();
        universe = nullptr;
        roidsImage = nullptr;
        HudTest::TearDown();
    }

    static std::shared_ptr<system> makeSystem(const std::string& name, float x, float y, float mapX, float mapY,
                                              int32_t visible) {
        auto s = system::New();
        s->name = name;
        s->x = x, s->y = y;
        s->map_x = mapX, s->map_y = mapY;
        s->visible = visible;
        return s;
    }
    static std::shared_ptr<sun> addSun(system& s) {
        auto star = std::make_shared<sun>();
        star->name = s.name + " Sun";
        s.sun1 = star;
        s.planets.add(star);
        return star;
    }
    static std::shared_ptr<planet> addPlanet(system& s, const std::shared_ptr<body>& parent, const std::string& name,
                                             int32_t orbit, double angle) {
        auto p = std::make_shared<planet>();
        p->name = name;
        p->parent = parent;
        p->orbitRadius = orbit;
        p->angle = angle;
        p->sx = 20;
        s.planets.add(p);
        s.furthestPlanetInAU = s.getFurthestPlanet();
        return p;
    }
    static std::shared_ptr<station> addStation(system& s, const std::string& name, double x, double y) {
        auto st = smallShip::New<station>();
        st->name = name;
        st->sys = s.shared_from_this();
        st->x = x, st->y = y;
        st->available = 1;
        specialShips2.add(st);
        return st;
    }

    // One frame of the map page's map with the mouse at (mx, my): these mouse buttons hit (1 left, 2 right,
    // 3 middle), these keys hit and these held.
    int32_t mapFrame(int mx, int my, std::vector<int> buttons = {}, std::vector<int> keys = {},
                     std::vector<int> held = {}, int32_t bare = 0, int32_t selectOnHover = 0) {
        platform::ScriptedFrame frame;
        frame.mouseX = mx, frame.mouseY = my;
        frame.hits = std::move(keys);
        frame.held = std::move(held);
        sample(std::move(frame));
        updateFrameInput();
        mouseHit1 = mouseHit2 = mouseHit3 = 0;
        for (const int b : buttons) (b == 1 ? mouseHit1 : b == 2 ? mouseHit2 : mouseHit3) = 1;
        return drawMapAtHere(kMapX, kMapY, 640, 440, bare, selectOnHover);
    }
    // Frames with the mouse parked in an empty corner of the map, long enough for the view and panel to settle.
    void settle(int frames = 80) {
        for (int i = 0; i < frames; ++i) mapFrame(kIdleX, kIdleY);
    }

    // The typed texts of the description, in order.
    static std::vector<std::string> typedLines() {
        std::vector<std::string> lines;
        for (const auto& t : texties) lines.push_back(t->txt);
        return lines;
    }

    static constexpr int32_t kMapX = 2, kMapY = 7;
    static constexpr int kIdleX = 600, kIdleY = 430;
    // The first panel button (planets) once the panel has slid in, and the step between buttons.
    static constexpr int kPanelX = 500, kFirstPlanetY = kMapY + 80 + 8, kButtonStep = 17;

    std::shared_ptr<system> alpha, beta, gamma;
    std::shared_ptr<sun> alphaSun;
    std::shared_ptr<planet> inner, outer, moon;
    std::shared_ptr<station> alphaPort, alphaYard, betaStation;
};

}  // namespace game::testing
