// Name helpers: seeds from texts, ship seed texts, Roman numerals and person names.
#include "game/base/name_helpers.h"

#include <array>
#include <memory>

#include "game/base/diagnostics.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/stream.h"

namespace game {

platform::TextList firstNames;
platform::TextList surnames;
platform::TextList destroyedShipNames;

int32_t seedFromString(const std::string& text) {
    int32_t sum = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int32_t code = static_cast<unsigned char>(text[i]);
        const int32_t weight = (static_cast<int32_t>(i + 1) + 2337) & 0x1FFFFFF8;
        sum = platform::wrapAdd(sum, platform::wrapMul(code, weight));
    }
    return sum;
}

std::string randomSeedText() {
    const int32_t k = platform::Rand(1, 90);
    std::string text = "random-";
    for (int32_t i = 0; i <= k; ++i) text += static_cast<char>('0' + platform::Rand(0, 9));
    return text;
}

namespace {

// One decimal place written with the symbols one, five and ten of that place.
std::string romanDigit(int32_t d, char one, char five, char ten) {
    if (d <= 3) return std::string(static_cast<std::size_t>(d), one);
    if (d == 4) return {one, five};
    if (d <= 8) return five + std::string(static_cast<std::size_t>(d - 5), one);
    return {one, ten};
}

// Every line of a text file; nothing when it cannot be opened.
platform::TextList readLines(const std::string& path) {
    return platform::readAllLines(path).value_or(platform::TextList{});
}

// The entry at `index`, or the empty text when the list is shorter than the draw expects.
const std::string& entryOrEmpty(const platform::TextList& list, int32_t index) {
    static const std::string empty;
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)]
                                                                          : empty;
}

}  // namespace

std::string toRoman(int32_t n) {
    if (n <= 0 || n > 3000) return "";
    std::string text(static_cast<std::size_t>(n / 1000), 'M');
    text += romanDigit(n / 100 % 10, 'C', 'D', 'M');
    text += romanDigit(n / 10 % 10, 'X', 'L', 'C');
    text += romanDigit(n % 10, 'I', 'V', 'X');
    return text;
}

void loadPersonNameLists() {
    firstNames = readLines("data/text/male.ovl");
    const platform::TextList female = readLines("data/text/female.ovl");
    firstNames.insert(firstNames.end(), female.begin(), female.end());
    surnames = readLines("data/text/surnames.ovl");
}

std::string randomPersonName(int32_t male) {
    if (platform::Rand(1, 1000) == 1) {
        const platform::TextList special = readLines("data/text/specialNames.ovl");
        const auto count = static_cast<int32_t>(special.size());
        // The first line is a header and never taken; a file without further lines falls back to a plain name.
        if (count >= 2) {
            const int32_t n = platform::Rand(1, count - 1);
            debugLog("Getting random special name: " + std::to_string(n) + " of " + std::to_string(count));
            return platform::upper(platform::trim(special[static_cast<std::size_t>(n)]));
        }
    }
    const auto firstCount = static_cast<int32_t>(firstNames.size());
    const int32_t first = male != 0 ? platform::Rand(0, kMaleNameCount - 1)
                                    : platform::Rand(kMaleNameCount, firstCount - 1);
    const int32_t last = platform::Rand(0, static_cast<int32_t>(surnames.size()) - 1);
    const std::string name = entryOrEmpty(firstNames, first) + " " + entryOrEmpty(surnames, last);
    return platform::upper(platform::trim(name));
}

}  // namespace game
