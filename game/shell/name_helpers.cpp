// Name helpers: seeds from texts, ship seed texts and Roman numerals.
#include "game/shell/name_helpers.h"

#include "platform/maths.h"
#include "platform/random.h"

namespace game {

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

}  // namespace

std::string toRoman(int32_t n) {
    if (n <= 0 || n > 3000) return "";
    std::string text(static_cast<std::size_t>(n / 1000), 'M');
    text += romanDigit(n / 100 % 10, 'C', 'D', 'M');
    text += romanDigit(n / 10 % 10, 'X', 'L', 'C');
    text += romanDigit(n % 10, 'I', 'V', 'X');
    return text;
}

}  // namespace game
