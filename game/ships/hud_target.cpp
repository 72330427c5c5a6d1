// What every object a HUD target may hold has in common: its identity and its position in the galaxy.
#include "game/ships/hud_target.h"

#include "game/ships/small_ship.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/body.h"
#include "game/universe/debris.h"
#include "game/universe/explosions.h"
#include "game/universe/star_system.h"

namespace game {

namespace {

// `visit` applied to the object held, or `none` when there is none or it is gone.
template <class Result, class Variant, class Visit>
Result visitHeld(const Variant& ref, Result none, Visit visit) {
    return std::visit(
        [&](const auto& held) -> Result {
            if constexpr (std::is_same_v<std::decay_t<decltype(held)>, std::monostate>) {
                return none;
            } else {
                const auto object = held.lock();
                return object ? visit(object) : none;
            }
        },
        ref);
}

}  // namespace

const void* HudTarget::get() const {
    return visitHeld<const void*>(ref_, nullptr, [](const auto& held) -> const void* { return held.get(); });
}

HudTarget::operator bool() const {
    return visitHeld(ref_, false, [](const auto&) { return true; });
}

std::shared_ptr<void> HudTarget::shared() const {
    return visitHeld<std::shared_ptr<void>>(ref_, nullptr,
                                            [](const auto& held) { return std::shared_ptr<void>(held); });
}

double HudTarget::x() const {
    return visitHeld(ref_, 0.0, [](const auto& held) { return static_cast<double>(held->x); });
}

double HudTarget::y() const {
    return visitHeld(ref_, 0.0, [](const auto& held) { return static_cast<double>(held->y); });
}

}  // namespace game
