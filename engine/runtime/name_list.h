// A list of names packed into one text, each name ended by a NUL: the variable names a module keeps per function
// and for its globals take one block (none while the text fits in place) instead of one text each.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class NameList {
public:
    // Adds a name at the end; a name ends at its first NUL.
    void add(std::string_view name);
    // Gives back the room the list does not use; done once the list is complete.
    void shrink() { text_.shrink_to_fit(); }

    bool empty() const { return text_.empty(); }
    std::size_t size() const;
    // The name at the index, "" outside the list. The name is followed by a NUL in memory.
    std::string_view at(std::size_t index) const;
    // Every name in order.
    std::vector<std::string_view> names() const;

private:
    std::string text_;
};

}  // namespace kestrel
