// Small text helpers of the game: lower-casing (ASCII letters, as the game's byte texts hold them), comparison
// ignoring case, trimming, the integer value of a text, and reading text lines that end in CR LF or LF.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

namespace game {

inline std::string lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

inline bool equalsIgnoreCase(const std::string& a, const std::string& b) { return lowerCase(a) == lowerCase(b); }

inline std::string trimText(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The integer value of a text: optional spaces and sign, then the leading digits; 0 when there are none.
inline int32_t leadingInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value <= INT32_MAX; ++i)
        value = value * 10 + (text[i] - '0');
    if (value > INT32_MAX) value = INT32_MAX;
    return static_cast<int32_t>(negative ? -value : value);
}

// Reads a text line: stops at the LF and drops the CR of a CR LF ending; at the end of the data it gives "".
inline std::string readTextLine(std::istream& in) {
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace game
