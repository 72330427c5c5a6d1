// Test helper: collects the trace lines (debugLog) written while it lives.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "game/base/diagnostics.h"

namespace game {

class TraceCapture {
public:
    TraceCapture() {
        setDebugOutput([this](const std::string& line) { lines.push_back(line); });
    }
    ~TraceCapture() { setDebugOutput(nullptr); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    bool has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    // The lines that start with `prefix`.
    std::vector<std::string> startingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& line : lines)
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        return found;
    }

    std::vector<std::string> lines;
};

}  // namespace game
