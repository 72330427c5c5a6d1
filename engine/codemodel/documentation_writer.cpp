// The documentation writer: parses a script with both passes of the front end (no code is generated), then writes
// what the compiler's tables hold as one XML document. Names, types, defaults and comments are written as they
// are; annotation values go into CDATA sections, split where a value holds the section's end marker.
#include "engine/codemodel/documentation_writer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/codemodel/code_writer.h"
#include "engine/compiler/compilation.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/file_bytes.h"

namespace kestrel {

namespace {

constexpr const char* kAccessSections[] = {"public", "protected", "friendly", "private"};

// The text before the last "." of its last path component; the whole text when that has none.
std::string withoutExtension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name;
    return name.substr(0, dot);
}

bool isReceiver(std::string_view name) { return sameName(name, "self"); }

// A getter and a setter of one property, keyed by name (byte-wise) and type.
struct PropertyKey {
    std::string name;
    const TypeDesc* type;
    bool operator<(const PropertyKey& other) const {
        if (name != other.name) return name < other.name;
        return type->lessThan(*other.type);
    }
};
struct PropertyMethods {
    const FuncSymbol* getter = nullptr;
    const FuncSymbol* setter = nullptr;
};

class DocumentWriter {
public:
    DocumentWriter(const Compilation& compilation, const DocumentationRequest& request)
        : c_(compilation), request_(request) {}

    std::string write(const std::string& relativePath) {
        line("<?xml version=\"1.0\"?>");
        if (!request_.styleSheetHref.empty()) {
            out_ += "<?xml-stylesheet href=\"" + request_.styleSheetHref + "\" type=\"" + request_.styleSheetType +
                    "\"?>\n";
        }
        line("<doc name=\"" + withoutExtension(request_.scriptFile) + "\" root=\"" + request_.root + "\">");
        line("\t<code path=\"" + relativePath + "\"/>");
        for (const auto& imported : c_.imports.modules()) {
            line("\t<import name=\"" + withoutExtension(imported->name) + "\"/>");
        }
        annotations("\t", &c_.scanner.pendingModuleAnnotations, c_.scanner.moduleDocText);
        group("interface", true);
        if (request_.withImplementation) group("implementation", false);
        line("</doc>");
        return std::move(out_);
    }

private:
    void line(const std::string& text) {
        out_ += text;
        out_ += '\n';
    }

    void group(const char* element, bool exported) {
        line(std::string("\t<") + element + ">");
        for (const auto& function : c_.functions.functions()) {
            if (function->importedModule || function->isExported != exported) continue;
            line("\t\t<function name=\"" + std::string(function->name.view()) + "\" return=\"" +
                 function->resultType().toString() + "\">");
            annotations("\t\t\t", nullptr, function->description());
            parameters("\t\t\t", *function);
            line("\t\t</function>");
        }
        for (const auto& cls : c_.classes.classes()) {
            if (cls->importedModule || cls->isExported != exported) continue;
            line("\t\t<type name=\"" + cls->name + "\" base=\"" + (cls->parent() ? cls->parent()->name : "") + "\">");
            annotations("\t\t\t", &cls->annotations, cls->description);
            for (int level = 0; level <= std::min(request_.accessLevel, 3); ++level) accessSection(*cls, level);
            line("\t\t</type>");
        }
        line(std::string("\t</") + element + ">");
    }

    void accessSection(const ClassSymbol& cls, int level) {
        line(std::string("\t\t\t<") + kAccessSections[level] + ">");
        for (const auto& field : cls.fields) {
            if (field->accessLevel != level) continue;
            line("\t\t\t\t<field name=\"" + field->name + "\" type=\"" + field->type.toString() + "\">");
            annotations("\t\t\t\t\t", &field->annotations, field->description);
            line("\t\t\t\t</field>");
        }
        const bool properties = c_.options().properties;
        std::map<PropertyKey, PropertyMethods> accessors;
        for (const auto& method : cls.methods) {
            if (method->accessLevel != level) continue;
            if (properties && method->isPropertyGetter()) {
                accessors[{std::string(method->name.view().substr(3)), &method->resultType()}].getter = method.get();
                continue;
            }
            // The value is the setter's first parameter: the receiver comes last.
            if (properties && method->isPropertySetter()) {
                accessors[{std::string(method->name.view().substr(3)), &method->parameterType(0)}].setter =
                    method.get();
                continue;
            }
            line("\t\t\t\t<method name=\"" + std::string(method->name.view()) + "\" return=\"" +
                 method->resultType().toString() + "\">");
            parameters("\t\t\t\t\t", *method);
            annotations("\t\t\t", nullptr, method->description());
            line("\t\t\t\t</method>");
        }
        for (const auto& [key, methods] : accessors) {
            line("\t\t\t\t<property name=\"" + key.name + "\" type=\"" + key.type->toString() + "\" read=\"" +
                 (methods.getter ? "true" : "false") + "\" write=\"" + (methods.setter ? "true" : "false") + "\">");
            const std::string setterComment = methods.setter ? methods.setter->description() : "";
            const std::string getterComment = methods.getter ? methods.getter->description() : "";
            annotations("\t\t\t", nullptr, setterComment + "\n" + getterComment);
            line("\t\t\t\t</property>");
        }
        line(std::string("\t\t\t</") + kAccessSections[level] + ">");
    }

    // The parameters but the receiver, each with its default when it has one and is not an array. The defaulted
    // parameters are the last ones before the receiver.
    void parameters(const std::string& indent, const FuncSymbol& function) {
        const int count = function.parameterCount();
        const int ownCount = count > 0 && isReceiver(function.parameterName(count - 1)) ? count - 1 : count;
        for (int i = 0; i < count; ++i) {
            if (isReceiver(function.parameterName(i))) continue;
            const TypeDesc& type = function.parameterType(i);
            out_ += indent + "<param name=\"" + std::string(function.parameterName(i)) + "\" type=\"" +
                    type.toString() + "\"";
            if (i >= ownCount - function.defaultCount && i < ownCount && type.dimensionCount == 0) {
                const VarDefault& value = function.parameterDefault(i);
                if (type.kind == kTypeInt) {
                    out_ += " default=\"" + std::to_string(value.intValue) + "\"";
                } else if (type.kind == kTypeFloat) {
                    char text[64];
                    const auto end = std::to_chars(text, text + sizeof text, static_cast<double>(value.floatValue),
                                                   std::chars_format::general, 6).ptr;
                    out_ += " default=\"" + std::string(text, end) + "\"";
                } else if (type.kind == kTypeString) {
                    out_ += " default='\"" + value.text + "\"'";
                }
            }
            out_ += "/>\n";
        }
    }

    // The runtime annotations and the comment of an item; nothing when it has neither.
    void annotations(const std::string& indent, const AnnotationList* runtime, const std::string& comment) {
        const bool hasRuntime = runtime && !runtime->empty();
        if (!hasRuntime && comment.empty()) return;
        line(indent + "<annotations>");
        if (hasRuntime) {
            line(indent + "\t<runtime>");
            for (const Annotation& annotation : *runtime) {
                std::string name = annotation.name.substr(0, 127);
                std::transform(name.begin(), name.end(), name.begin(),
                               [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
                line(indent + "\t\t<" + name + "><![CDATA[" + cdataText(annotation.value) + "]]></" + name + ">");
            }
            line(indent + "\t</runtime>");
        }
        if (!comment.empty()) line(indent + "\t<informative>" + comment + "</informative>");
        line(indent + "</annotations>");
    }

    // The value with every "]]>" closing the section and a new one opened after it.
    static std::string cdataText(const std::string& value) {
        std::string text;
        std::size_t from = 0;
        for (std::size_t at = value.find("]]>"); at != std::string::npos; at = value.find("]]>", from)) {
            text.append(value, from, at - from);
            text += "]]>]]&gt;<![CDATA[";
            from = at + 3;
        }
        text.append(value, from, std::string::npos);
        return text;
    }

    const Compilation& c_;
    const DocumentationRequest& request_;
    std::string out_;
};

}  // namespace

int writeScriptDocumentation(const DocumentationRequest& request) {
    const Repository& scripts = engine().repositories.script;
    const std::optional<std::string> path = scripts.resolve(request.scriptFile, false);
    if (!path) {
        setError(kErrFile, "Script file '%s', not found", request.scriptFile.c_str());
        return 0;
    }
    clearError();
    if (!request.commandSet) {
        setError(kErrCommandSetHandle, "%s", "Invalid Command set handle");
        return 0;
    }
    const FileBytes text = readFileBytes(*path);
    if (text.status != FileReadStatus::Ok) {
        setError(kErrFile, "Source file '%s' not found", request.scriptFile.c_str());
        return 0;
    }
    // The tables live as long as the compilation: they are gone on every path out of here.
    auto compilation = std::make_unique<Compilation>(request.commandSet, [&scripts](const std::string& name) {
        return scripts.resolve(name, false);
    });
    compilation->collectDocumentation = true;
    try {
        compilation->parse({reinterpret_cast<const char*>(text.bytes.data()), text.bytes.size()}, *path);
    } catch (const CompileError& error) {
        setError(error.code, "%s", error.message.c_str());
        return 0;
    }
    if (getErrorCode() != kErrNone) return 0;

    // Written as a text file is: every line feed, also one inside a comment, as carriage return and line feed.
    std::string document;
    CodeWriter(&document).writeString(
        DocumentWriter(*compilation, request).write(scripts.relativePath(request.scriptFile, false).value_or(*path)));
    // Written beside the output and put in its place once complete, so that a failed write leaves no partial
    // document and an older one stays as it was.
    bool writeFailed = false;
    if (!writeFileReplacing(request.outputFile,
                            {reinterpret_cast<const uint8_t*>(document.data()), document.size()}, writeFailed)) {
        if (writeFailed) {
            setError(kErrGeneral, "Write error (file '%s')", request.outputFile.c_str());
        } else {
            setError(kErrFile, "Unable to open file '%s' for writing", request.outputFile.c_str());
        }
        return 0;
    }
    return 1;
}

}  // namespace kestrel
