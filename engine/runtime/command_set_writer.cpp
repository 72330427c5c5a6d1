// Prints a command set back as command-set text: options, commands, host types, globals, then included sets.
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

}  // namespace

void CommandSet::writeOptions(std::string& out) const {
    for (const CommandSetOptionName& option : commandSetOptionNames) {
        if (options.*option.flag) out.append("!").append(option.name).append("\n");
    }
}

void CommandSet::writeText(std::string& out) const {
    out.append(".set \"").append(name).append("\"\n");
    writeOptions(out);
    for (const auto& [functionName, function] : functions) {
        out.append("Function ").append(function->name);
        if (function->internalName != function->name) out.append("<").append(function->internalName).append(">");
        out.append(function->signatureText()).append("\n");
    }
    for (const auto& [className, cls] : classes) {
        out.append("Type ").append(cls->name).append("\n");
        for (const auto& field : cls->fields) {
            out.append("\tField ").append(field->name);
            writeTypeCode(field->type, out);
            writeDimensions(field->type, '[', ']', out);
            out.append("\n");
        }
        for (const auto& method : cls->methods) {
            out.append("\tMethod ").append(method->name).append(method->signatureText()).append("\n");
        }
        out.append("End Type\n");
    }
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

std::string CommandSet::writeToString() const {
    std::string text;
    writeText(text);
    return text;
}

}  // namespace kestrel
