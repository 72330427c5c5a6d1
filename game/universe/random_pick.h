// Picking one element of a candidate list with the game's generator.
#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/random.h"

namespace game {

// Element Rand(0, n - 1) of the candidates (one draw); null for an empty list, without a draw.
template <class T>
std::shared_ptr<T> pickRandom(const std::vector<std::shared_ptr<T>>& candidates) {
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<std::size_t>(platform::Rand(0, static_cast<int32_t>(candidates.size()) - 1))];
}

// Element Rand(0, n - 1) of a container that must not be empty (one draw).
template <class Container>
const auto& pickRandomEntry(const Container& entries) {
    return entries[static_cast<std::size_t>(platform::Rand(0, static_cast<int32_t>(std::size(entries)) - 1))];
}

// pickRandom among the objects of a list (of shared objects) that `accepted` takes, in list order.
template <class List, class Accept>
auto pickRandomWhere(const List& list, Accept accepted) {
    std::vector<std::decay_t<decltype(*std::begin(list))>> candidates;
    for (const auto& object : list)
        if (accepted(*object)) candidates.push_back(object);
    return pickRandom(candidates);
}

}  // namespace game
