// Screenshots: the whole back buffer saved as a numbered PNG file.
#pragma once

#include <string>

namespace game {

// Saves the screen as prefix + the first free number (at least three digits: 000, 001, ...) + ".png", as PNG at
// compression level 5, creating the folder when needed. Returns the path written, or "" when saving failed.
std::string takeScreenshot(const std::string& prefix);

}  // namespace game
