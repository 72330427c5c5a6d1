// Text helpers (see text.h).
#include "platform/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform {
namespace {

// Cuts the 0-based half-open range [begin, end) to the text. `end` is clamped against the already
// clamped `begin`, so a reversed range gives an empty view instead of a negative length. The view
// points into `text` and must not outlive it.
std::string_view clippedWindow(std::string_view text, int64_t begin, int64_t end) {
    const int64_t size = static_cast<int64_t>(text.size());
    begin = std::clamp<int64_t>(begin, 0, size);
    end = std::clamp<int64_t>(end, begin, size);
    return text.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin));
}

// Space and the codes 9 to 13, tab to carriage return. This is narrower than what `trim` drops,
// which is every code up to 32.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// printf's "%#.<digits>g" without the locale: fixed notation while the decimal exponent lies in
// [-4, digits), scientific otherwise; trailing zeros and the decimal point stay; exponents get three digits.
template <class Float>
std::string formatSignificant(Float value, int digits) {
    char buf[64];
    // The scientific form comes first because its exponent is taken after rounding, so a value
    // that rounds up to the next power of ten is judged by the rounded result. One digit stands
    // before the point, hence digits - 1 after it.
    auto sci = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits - 1);
    std::string text(buf, sci.ptr);
    const size_t e = text.find('e');
    if (e == std::string::npos) return text;  // inf or nan
    const int exponent = std::stoi(text.substr(e + 1));
    if (exponent >= -4 && exponent < digits) {
        // The precision keeps the total of significant digits constant. With 9 digits, 100 has
        // exponent 2 and gets 6 decimals, "100.000000"; 0.5 has exponent -1 and gets 9,
        // "0.500000000".
        auto fixed = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, digits - 1 - exponent);
        text.assign(buf, fixed.ptr);
        // At exponent digits - 1 no decimals remain and to_chars writes no point, so it is added:
        // 123456792 as a float becomes "123456792.".
        if (text.find('.') == std::string::npos) text += '.';
        return text;
    }
    std::string mantissa = text.substr(0, e);
    if (mantissa.find('.') == std::string::npos) mantissa += '.';
    std::string expDigits = std::to_string(std::abs(exponent));
    // Pads to three digits, so 10 becomes "010"; an exponent such as 308 is already long enough.
    if (expDigits.size() < 3) expDigits.insert(0, 3 - expDigits.size(), '0');
    return mantissa + (exponent < 0 ? "e-" : "e+") + expDigits;
}

// For a decimal number too large or too small for a double: whether it is too large, judged by the decimal
// exponent of its first significant digit.
bool overflows(std::string_view number) {
    const size_t e = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, e);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return false;
    // Places the first nonzero digit relative to the point: 3 for "123", 1 for "1.5", -2 for
    // "0.05". The written exponent is added below, so "1e400" gives 401 and counts as too large,
    // while "123e-400" gives -397 and does not.
    int64_t exponent = first < point ? static_cast<int64_t>(point - first) : -static_cast<int64_t>(first - point);
    if (e != std::string_view::npos) {
        // Reading one past the `e` is within bounds because `scanNumber` takes in an exponent only
        // when a digit follows it.
        const bool negative = number[e + 1] == '-';
        int64_t explicitExp = 0;
        // Capped at 2^30 on each step, so an exponent of any length cannot overflow the 64-bit
        // sum. The sign character is skipped as a non-digit.
        for (size_t j = e + 1; j < number.size(); ++j)
            if (isDigit(number[j])) explicitExp = std::min<int64_t>(explicitExp * 10 + (number[j] - '0'), 1 << 30);
        exponent += negative ? -explicitExp : explicitExp;
    }
    return exponent > 0;
}

}  // namespace

std::string mid(std::string_view text, int32_t pos, int32_t count) {
    // Worked out in 64 bits, so extreme positions and counts cannot overflow. The count runs from
    // the unclipped start: mid("abcdef", 0, 3) covers -1 to 2 and gives "ab", not "abc".
    const int64_t begin = int64_t{pos} - 1;
    const int64_t end = count < 0 ? static_cast<int64_t>(text.size()) : begin + count;
    return std::string(clippedWindow(text, begin, end));
}

std::string left(std::string_view text, int32_t count) { return std::string(clippedWindow(text, 0, count)); }

std::string right(std::string_view text, int32_t count) {
    const int64_t size = static_cast<int64_t>(text.size());
    // A count beyond the length makes the start negative, which the clipping turns into the whole
    // text; a negative count gives an empty one.
    return std::string(clippedWindow(text, size - std::max<int64_t>(count, 0), size));
}

int32_t instr(std::string_view text, std::string_view part, int32_t start) {
    if (part.empty()) return 0;
    // A start below 1 searches from the beginning. The result counts from the start of the text,
    // not from `start`.
    const int64_t from = std::max<int64_t>(int64_t{start} - 1, 0);
    if (from >= static_cast<int64_t>(text.size())) return 0;
    const size_t found = text.find(part, static_cast<size_t>(from));
    return found == std::string_view::npos ? 0 : static_cast<int32_t>(found + 1);
}

std::string replace(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(text);
    std::string out;
    size_t pos = 0;
    // The search resumes behind the match in the source text, so inserted text is never searched
    // again and a `to` that contains `from` cannot loop. Replacing "aa" by "b" in "aaa" gives
    // "ba".
    for (size_t found; (found = text.find(from, pos)) != std::string_view::npos; pos = found + from.size()) {
        out.append(text.substr(pos, found - pos));
        out.append(to);
    }
    out.append(text.substr(pos));
    return out;
}

std::string trim(std::string_view text) {
    // Compared as unsigned: where char is signed, accented Latin-1 letters are negative and would
    // otherwise be trimmed as control characters.
    auto low = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    size_t begin = 0, end = text.size();
    while (begin < end && low(text[begin])) ++begin;
    while (end > begin && low(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string upper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), upperChar);
    return out;
}

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lowerChar);
    return out;
}

std::string intToText(int64_t value) { return std::to_string(value); }
// Nine significant digits for a float, and seventeen for a double, are enough for the text to
// convert back to the same finite value.
std::string floatToText(float value) { return formatSignificant(value, 9); }
std::string doubleToText(double value) { return formatSignificant(value, 17); }

int32_t textToInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    uint32_t value = 0;  // unsigned, so that overflow wraps instead of being undefined
    for (; i < text.size() && isDigit(text[i]); ++i) value = value * 10u + static_cast<uint32_t>(text[i] - '0');
    // Negated while still unsigned, so "-2147483648" reaches the smallest int32_t without signed
    // overflow. Wrapping also makes "4294967297" give 1.
    return static_cast<int32_t>(negative ? 0u - value : value);
}

namespace {

// The end of the number that starts at `i` (after any sign): digits, and unless `whole` a fraction and an
// exponent; `i` itself when no digit is there. Only digits count (no "inf", "nan" or hex forms).
size_t scanNumber(std::string_view text, size_t i, bool whole) {
    const size_t begin = i;
    size_t intDigits = 0, fracDigits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++intDigits;
    if (whole) return i;
    if (i < text.size() && text[i] == '.') {
        size_t j = i + 1;
        while (j < text.size() && isDigit(text[j])) ++j, ++fracDigits;
        // The point is taken in only when a digit stands on either side, so "5." and ".5" are
        // numbers and a lone "." is not.
        if (intDigits + fracDigits > 0) i = j;
    }
    if (intDigits + fracDigits == 0) return begin;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // Looks ahead with `j` and commits only once a digit is found: in "1e" or "1e+x" the
        // number ends after the 1.
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) ++j;
            i = j;
        }
    }
    return i;
}

}  // namespace

double textToFloat(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const size_t begin = i;
    i = scanNumber(text, begin, false);
    if (i == begin) return 0.0;
    double value = 0.0;
    // The sign is handled outside because from_chars takes no leading plus. When the result is out
    // of range from_chars leaves `value` unchanged and does not tell which way, so `overflows`
    // decides between infinity and 0.
    if (std::from_chars(text.data() + begin, text.data() + i, value).ec == std::errc::result_out_of_range)
        value = overflows(text.substr(begin, i - begin)) ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

bool isNumberText(std::string_view text, bool whole) {
    size_t i = 0, end = text.size();
    while (i < end && isBlank(text[i])) ++i;
    while (end > i && isBlank(text[end - 1])) --end;
    // Only the tail is cut off, so `i` remains a valid index into the shortened text.
    text = text.substr(0, end);
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const size_t stop = scanNumber(text, i, whole);
    // The first test rejects an empty text and a bare sign, where the scan does not move; the
    // second rejects leftovers, as in "1 2" or "12x".
    return stop > i && stop == text.size();
}

bool contains(const TextList& list, std::string_view text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// Equality is byte for byte, so case matters. Later duplicates stay and the remaining entries keep
// their order; the erase invalidates iterators and references from the removed entry onwards.
bool removeFirst(TextList& list, std::string_view text) {
    auto it = std::find(list.begin(), list.end(), text);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace platform
