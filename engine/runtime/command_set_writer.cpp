// Prints a command set back as command-set text: options, commands, host types (each after its parent), globals,
// then included sets.
#include "engine/runtime/command_set.h"

namespace kestrel {

namespace {

// "%", "#", "$" or ":" and the class name; nothing for other kinds. Dimensions are written by the caller.
void writeTypeCode(const TypeDesc& type, std::string& out) {
    TypeDesc scalar = type;
    scalar.setDimensions(0);
    std::string code(scalar.getEncodedLength(), '\0');
    scalar.encode(code.data());
    out += code;
}

void writeDimensions(const TypeDesc& type, char open, char close, std::string& out) {
    if (type.dimensionCount == 0) return;
    out += open;
    out.append(type.dimensionCount - 1, ',');
    out += close;
}

// The name, and the host's own name in angle brackets when it has one: commands are bound by that name.
void writeDeclaredName(const FuncSymbol& function, std::string& out) {
    out.append(function.name);
    if (function.internalName() != function.name) out.append("<").append(function.internalName()).append(">");
}

}  // namespace

void CommandSet::writeOptions(std::string& out) const {
    for (const CommandSetOptionName& option : commandSetOptionNames) {
        if (options.*option.flag) out.append("!").append(option.name).append("\n");
    }
    if (options.heapLimitMegabytes > 0) {
        out.append("!").append(kHeapLimitOptionName).append(" ").append(std::to_string(options.heapLimitMegabytes));
        out.append("\n");
    }
}

void CommandSet::writeText(std::string& out) const {
    out.append(".set \"").append(name).append("\"\n");
    writeOptions(out);
    for (const auto& [functionName, function] : functions) {
        out.append("Function ");
        writeDeclaredName(*function, out);
        out.append(function->signatureText()).append("\n");
    }
    writeClasses(out);
    for (const auto& [variableName, variable] : globals) {
        out.append(variable->type.dimensionCount > 0 ? "Dim " : "Global ").append(variable->name);
        writeTypeCode(variable->type, out);
        writeDimensions(variable->type, '(', ')', out);
        out.append("\n");
    }
    for (const auto& included : includedSets) {
        included->writeText(out);
        out.append(".EndSet\n");
    }
}

void CommandSet::writeClasses(std::string& out) const {
    // A class is written after its parent, so that reading the text back links it under that parent again, and
    // subclasses in the order they were linked, which their numbering follows; the commands and class indexes of
    // the text read back are then those of this set. A class whose parent belongs to another set starts a tree of
    // its own here. The trees are walked with a stack of their own, so a deep tree cannot exhaust the call stack.
    auto inThisSet = [this](const ClassSymbol* cls) {
        const auto found = cls ? classes.find(cls->name) : classes.end();
        return found != classes.end() && found->second.get() == cls;
    };
    std::vector<const ClassSymbol*> pending;
    for (auto root = classes.rbegin(); root != classes.rend(); ++root) {
        if (!inThisSet(root->second->parent())) pending.push_back(root->second.get());
    }
    while (!pending.empty()) {
        const ClassSymbol& cls = *pending.back();
        pending.pop_back();
        out.append("Type ").append(cls.name);
        if (cls.internalName != cls.name) out.append("<").append(cls.internalName).append(">");
        if (cls.parent()) out.append(" Extends ").append(cls.parent()->name);
        out.append("\n");
        for (const auto& field : cls.fields) {
            out.append("\tField ").append(field->name);
            writeTypeCode(field->type, out);
            writeDimensions(field->type, '[', ']', out);
            out.append("\n");
        }
        for (const auto& method : cls.methods) {
            out.append("\tMethod ");
            writeDeclaredName(*method, out);
            out.append(method->signatureText()).append("\n");
        }
        out.append("End Type\n");
        // Subclasses are kept newest first: pushed in that order, the oldest is written first.
        for (const ClassSymbol* subclass : cls.subclasses()) {
            if (inThisSet(subclass)) pending.push_back(subclass);
        }
    }
}

std::string CommandSet::writeToString() const {
    std::string text;
    writeText(text);
    return text;
}

}  // namespace kestrel
