// Splitting a text at a one-character separator: the binding splits its library folders and the station games'
// fields with it, the developer console its command lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The pieces of `text` between occurrences of the one-character `separator`, left to right, empty pieces
// included; nothing for a separator of any other length.
std::optional<std::vector<std::string>> KRL_SplitText_(std::string_view text, std::string_view separator);

}  // namespace game
