// Splitting a text at a one-character separator.
#include "game/base/split_text.h"

namespace game {

std::optional<std::vector<std::string>> KRL_SplitText_(std::string_view text, std::string_view separator) {
    if (separator.size() != 1) return std::nullopt;
    std::vector<std::string> pieces;
    size_t start = 0;
    // Neighbouring separators give an empty piece: "a,,b" becomes "a", "" and "b".
    for (size_t at; (at = text.find(separator[0], start)) != std::string_view::npos; start = at + 1)
        pieces.emplace_back(text.substr(start, at - start));
    // The rest after the last separator is added even when empty, so an empty text yields one
    // empty piece.
    pieces.emplace_back(text.substr(start));
    return pieces;
}

}  // namespace game
