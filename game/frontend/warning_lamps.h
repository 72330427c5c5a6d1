// The cockpit warning lamps. The player's ship switches them each frame; drawing them is not built yet: start-up
// creates none and nothing is drawn, the switches only record which lamps are lit.
#pragma once

#include <array>
#include <cstdint>

namespace game {

// The six lamps, in the order of their pictures (warningLampImages).
enum class WarningLamp { StarProximity, CabinTemperature, SplitScrambled, Autofly, NebulaProximity, FuelScoop };
inline std::array<int32_t, 6> warningLampOn{};

inline void switchWarningLamp(WarningLamp lamp, int32_t on) { warningLampOn[static_cast<size_t>(lamp)] = on; }
inline int32_t warningLampLit(WarningLamp lamp) { return warningLampOn[static_cast<size_t>(lamp)]; }

// The switches the ships' code calls: 1 lights the lamp, 0 puts it out.
inline void enableStarProximityLight(int32_t on) { switchWarningLamp(WarningLamp::StarProximity, on); }
inline void enableCabinTemperatureLight(int32_t on) { switchWarningLamp(WarningLamp::CabinTemperature, on); }
inline void enableSplitScrambledLight(int32_t on) { switchWarningLamp(WarningLamp::SplitScrambled, on); }
inline void enableAutoflyLight(int32_t on) { switchWarningLamp(WarningLamp::Autofly, on); }
inline void enableNebulaProximityLight(int32_t on) { switchWarningLamp(WarningLamp::NebulaProximity, on); }
inline void enableFuelScoopLight(int32_t on) { switchWarningLamp(WarningLamp::FuelScoop, on); }

inline void updateWarningLights() {}
inline void setupWarningLights() {}

}  // namespace game
