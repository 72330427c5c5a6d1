// Text helpers: money and thousands formatting, separated fields, character counts, wrapped block heights.
#include "game/base/text_helpers.h"

#include <algorithm>

#include "platform/font.h"

namespace game {

std::string formatThousands(int64_t value) {
    const bool negative = value < 0;
    // Works on the magnitude as unsigned, so that the most negative value has digits too.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return negative ? "-" + grouped : grouped;
}

std::string formatMoney(int64_t value) { return "$" + formatThousands(value); }

std::string getStringField(std::string_view text, std::string_view separator, int32_t n) {
    if (n < 0) return "";
    if (separator.empty()) return n == 0 ? std::string(text) : "";
    const char sep = separator[0];
    std::size_t start = 0;
    for (int32_t field = 0; field < n; ++field) {
        const std::size_t next = text.find(sep, start);
        if (next == std::string_view::npos) return "";
        start = next + 1;
    }
    const std::size_t end = text.find(sep, start);
    return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

int32_t countChar(std::string_view text, std::string_view ch) {
    if (ch.empty()) return 0;
    return static_cast<int32_t>(std::count(text.begin(), text.end(), ch[0]));
}

int32_t textBlockHeight(std::string_view text, int32_t width, int32_t lineHeight) {
    // A width below one pixel would divide by zero; it counts as one pixel.
    return (platform::textWidth(text) / std::max(width, 1) + 1) * lineHeight;
}

}  // namespace game
