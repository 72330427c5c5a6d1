// The settings values.
#include "game/shell/settings.h"

namespace game {

std::array<int32_t, 50> settingsInts{};
std::array<std::string, 50> settingsTexts{};

}  // namespace game
