// Packed name lists: names are found by walking the NULs that end them.
#include "engine/runtime/name_list.h"

#include <algorithm>

namespace kestrel {

void NameList::add(std::string_view name) {
    // Cutting at the first NUL keeps one call to one entry; an embedded NUL would split the name
    // and shift later indexes.
    text_.append(name.substr(0, name.find('\0')));
    text_.push_back('\0');
}

std::size_t NameList::size() const { return static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\0')); }

std::string_view NameList::at(std::size_t index) const {
    std::size_t start = 0;
    // With "a\0bc\0", index 1 moves start to 2 ("bc"); index 2 moves it to 5, the size, giving an
    // empty view.
    for (; index > 0 && start < text_.size(); --index) start = text_.find('\0', start) + 1;
    if (start >= text_.size()) return {};
    return std::string_view(text_.data() + start);
}

std::vector<std::string_view> NameList::names() const {
    std::vector<std::string_view> list;
    for (std::size_t start = 0; start < text_.size(); start = text_.find('\0', start) + 1) {
        // The view ends at the name's NUL and points into text_, so a later add can invalidate it.
        list.emplace_back(text_.data() + start);
    }
    return list;
}

}  // namespace kestrel
