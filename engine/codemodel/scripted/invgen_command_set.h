// The embedded command set 'invgen' that generator scripts are written against: its text, and the set made from
// it once, with what the library reads back from it (type ids, the number of types below each, the command of
// each number).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kestrel {

class ClassSymbol;
class CommandSet;
class FuncSymbol;

extern const char* const KRL_MAIN_CMD_SET_DEF_invgen;

inline constexpr int kFirstCommandNumber = 256;

class InvgenSet {
public:
    // The set, made from the text on first use and kept; null, with the engine's error of the making, when the
    // text does not make a set (a later call tries again).
    static const InvgenSet* get();

    uint32_t handle() const { return handle_; }
    const CommandSet& set() const { return *set_; }
    int typeCount() const { return static_cast<int>(types_.size()); }
    // The type id of a type, or -1 when the set has none of that name.
    int typeId(std::string_view name) const;
    const ClassSymbol& type(int id) const { return *types_[static_cast<std::size_t>(id)]; }
    // The number of types below the type (direct and indirect subtypes).
    int below(int id) const { return below_[static_cast<std::size_t>(id)]; }
    // The function or method of a command number, or null for a number the set does not have.
    const FuncSymbol* command(int number) const;
    int commandCount() const { return static_cast<int>(commands_.size()); }

private:
    uint32_t handle_ = 0;
    const CommandSet* set_ = nullptr;
    std::vector<const ClassSymbol*> types_;  // by type id
    std::vector<int> below_;                  // by type id
    std::vector<const FuncSymbol*> commands_;  // by number - kFirstCommandNumber
};

}  // namespace kestrel
