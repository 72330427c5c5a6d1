// Value texts and conversions, independent of the C locale.
#include "engine/runtime/value_text.h"

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/runtime/object_heap.h"

namespace kestrel {

// Converts ints and floats to text and back, decodes "~" escapes, dumps objects as bracketed text
// and holds small helpers for lower-casing and sleeping. Number texts come from std::to_chars,
// ints are parsed by hand, and float parsing uses a locale object of its own, so a setlocale
// elsewhere changes nothing here. objectText drives a recursive writer that appends to one string
// and carries depth, root and length limit down with it.
std::string floatToNewString(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // Formatted as by "%.6g" in the C locale, whatever locale the process has set.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::general, 6);
    std::string text(buffer, result.ptr);
    // The engine writes exponents with at least three digits.
    const std::size_t e = text.find('e');
    // to_chars writes at least two exponent digits, so a third may be missing. For 1000000 it
    // gives "1e+06": e is 1, digits is 3, count is 2, and one '0' inserted at 3 makes "1e+006".
    if (e != std::string::npos) {
        const std::size_t digits = e + 2;  // after the exponent's sign
        const std::size_t count = text.size() - digits;
        if (count < 3) {
            text.insert(digits, 3 - count, '0');
        }
    }
    return text;
}

float textToFloat(const char* text) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return strtof_l(text, nullptr, cLocale);
}

int32_t textToInt(const char* text) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) {
        ++text;
    }
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        // Digits past the int range are still consumed but no longer added, so value stays at or
        // below 21474836479 and cannot overflow 64 bits. "99999999999" stops growing at 9999999999
        // and is clamped to 2147483647.
        if (value <= INT32_MAX) {
            value = value * 10 + (*text - '0');
        }
    }
    return static_cast<int32_t>(std::clamp<int64_t>(negative ? -value : value, INT32_MIN, INT32_MAX));
}

int32_t floatToInt(float value) {
    // Adding 0.5 in float could round up by itself: the float just below 0.5 would become 1. In
    // double the sum stays below 1 and truncates to 0.
    const double v = static_cast<double>(value);
    const double rounded = v >= 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5);
    // Written as a negated range test so that NaN, which fails both comparisons, also lands here;
    // casting such a value to int32_t would be undefined.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(rounded);
}

const char* floatToText(float value) {
    static std::string buffer;
    buffer = floatToNewString(value);
    return buffer.c_str();
}

std::string intToNewString(int32_t value) {
    char buffer[kIntDigits];
    return std::string(buffer, writeIntDigits(buffer, value));
}

std::optional<std::string> unescapeString(const char* text, std::size_t length) {
    std::string result;
    result.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] != '~') {
            result += text[i];
            continue;
        }
        if (++i == length) {
            return std::nullopt;
        }
        switch (text[i]) {
            case 'n': result += '\n'; break;
            case 'q': result += '"'; break;
            case 'r': result += '\r'; break;
            case 't': result += '\t'; break;
            case '~': result += '~'; break;
            default: return std::nullopt;
        }
    }
    return result;
}

namespace {

// The root is the object the text is made of; none while that object itself is being written. Appending stops once
// the text has reached the limit.
void appendObjectText(std::string& out, const ObjectHeader* object, int depth, bool withNames,
                      const ObjectHeader* root, std::size_t limit) {
    if (out.size() >= limit) return;
    // Tested before the null check, so even a null field at the depth limit reads "<...>". This
    // bound is also what ends a cycle that does not pass through the root.
    if (depth <= 0) {
        out += "<...>";
        return;
    }
    if (!object || object->collected()) {
        out += "<Null>";
        return;
    }
    if (object == root) {
        out += "<Root>";
        return;
    }
    const MappedClass& cls = *object->cls;
    if (withNames) out += cls.record->name + ":";
    out += '[';
    const FieldSlot* fields = object->fields();
    for (std::size_t i = 0; i < cls.fieldCount() && out.size() < limit; ++i) {
        const FieldEntry& field = cls.record->fields[i];
        if (i > 0) out += ',';
        if (withNames) out += field.name + "=";
        char number[64];
        switch (cls.fieldClasses[i]) {
            case VALUE_INT:
                if (field.flags & FIELD_HOST_TYPE) out += '#';
                out += intToNewString(fields[i].intValue);
                break;
            case VALUE_FLOAT:
                out.append(number, std::to_chars(number, number + sizeof number,
                                                 static_cast<double>(fields[i].floatValue),
                                                 std::chars_format::fixed, 6).ptr);
                break;
            case VALUE_STRING:
                out += '"';
                // The opening quote may already have taken the text past the limit; the inner min
                // then makes the remainder 0 instead of wrapping round. With limit 10 and 8 bytes
                // written, a 5-byte string adds 2.
                out.append(fields[i].text, std::min(textLength(fields[i].text), limit - std::min(limit, out.size())));
                out += '"';
                break;
            case VALUE_OBJECT:
                appendObjectText(out, fields[i].object, depth - 1, withNames, root ? root : object, limit);
                break;
            default: out += "<?}"; break;
        }
    }
    out += ']';
}

}  // namespace

std::string objectText(const ObjectHeader* object, int depth, bool withNames, std::size_t limit) {
    std::string text;
    appendObjectText(text, object, depth, withNames, nullptr, limit);
    // Brackets, names and numbers are appended whole and can overshoot the limit, so the excess is
    // cut here.
    if (text.size() > limit) text.resize(limit);
    return text;
}

void toLowerInPlace(std::string& text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
}

void sleepMilliseconds(int milliseconds) {
    if (milliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

}  // namespace kestrel
