// The text report of the generated galaxy.
#include "game/ships/galaxy_report.h"

#include <cstdarg>
#include <cstdio>

#include "game/ships/station.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/body.h"
#include "game/universe/factions.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"

namespace game {

namespace {

// Builds the galaxy dump as one growing string. galaxyReport walks the systems in stored order and
// writes each one's own lines, then passes every planet that is not a moon to reportPlanet,
// followed by its moons, and ends the system with its belts. Formatted lines go through appendf,
// whose 1024-byte buffer lets one call add at most 1023 characters; longer text is cut. Positions
// and factors are rounded to fixed decimals, so smaller differences do not show.
void appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Defined apart from its declaration because GCC takes no trailing attribute on a definition.
void appendf(std::string& out, const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    out += buffer;
}

void reportPlanet(std::string& out, const planet& p, const char* indent) {
    appendf(out, "%s%s \"%s\" orbit %d angle %.4f size %.4f image %d ring %d population %.0f\n", indent,
            p.amAMoon ? "moon" : "planet", p.name.c_str(), p.orbitRadius, p.angle, p.sx, p.image, p.ring,
            p.population);
    if (!p.information.empty()) appendf(out, "%s  %s\n", indent, p.information.c_str());
    // A null list means the planet has no station lines, and it must not reach the dereference
    // below.
    if (!p.stats) return;
    for (const auto& st : *p.stats)
        appendf(out, "%s  station \"%s\" at (%.0f, %.0f) heading %.4f picture %s%s seed %s\n", indent,
                st->name.c_str(), st->x, st->y, st->angle, st->imageFileName.c_str(),
                st->pirateStation ? " PIRATE" : "", st->randomSeed.c_str());
}

}  // namespace

std::string galaxyReport(const Tuniverse& u) {
    std::string out;
    for (const auto& s : u.systems) {
        // An id below 0 or past the end of regionNames prints "?" as its name; the raw number is
        // still printed.
        const bool knownFaction = s->factionID >= 0 && s->factionID < static_cast<int32_t>(regionNames.size());
        const std::string region = knownFaction ? regionNames[static_cast<std::size_t>(s->factionID)] : "?";
        appendf(out, "system \"%s\" at (%.2f, %.2f) grid (%d, %d) map (%.2f, %.2f) faction %d %s\n", s->name.c_str(),
                s->x, s->y, s->gx, s->gy, s->map_x, s->map_y, s->factionID, region.c_str());
        appendf(out, "  sun %s (class %d) colour (%d, %d, %d) flares %d\n", s->sunInfo.c_str(), s->sunClass, s->r,
                s->g, s->b, s->sun1 ? s->sun1->actual_flares : 0);
        const auto closest = s->closestSystemToThisSystem.lock();
        appendf(out, "  planets %d habited %d technology %.4f security %s lightning %d closest %s\n",
                s->numberOfPlanets, s->habited, s->technology, s->getStringSecurity().c_str(), s->lightningSystem,
                closest ? closest->name.c_str() : "-");
        appendf(out, "  quant %.4f price %.4f variables", s->quantModifier, s->priceModifier);
        // Starts at 1, so variable[0] is not part of the report.
        for (std::size_t j = 1; j <= 10; ++j) appendf(out, " %.4f", s->variable[j]);
        out += "\n";
        // Planets in generation order, each followed by its moons (which stand before it in `planets`).
        for (const auto& b : s->planets) {
            // The list holds bodies of other classes too; the cast gives null for those and they
            // are skipped.
            auto p = std::dynamic_pointer_cast<planet>(b);
            if (!p || p->amAMoon) continue;
            reportPlanet(out, *p, "  ");
            for (const auto& m : s->planets) {
                auto moon = std::dynamic_pointer_cast<planet>(m);
                // A moon whose parent is gone locks to null, never equals p, and so gets no line.
                if (moon && moon->parent.lock() == p) reportPlanet(out, *moon, "    ");
            }
        }
        for (const auto& belt : s->compileAsteroidsHere())
            appendf(out, "  belt at (%.0f, %.0f) radius %d asteroids %d index %d angle %.4f\n", belt->x, belt->y,
                    belt->radius, belt->number, belt->index, belt->angle);
    }
    return out;
}

}  // namespace game
