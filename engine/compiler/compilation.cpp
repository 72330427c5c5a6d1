// One compilation: its state, the two front-end passes, the compile-error channel and the nesting limit.
#include "engine/compiler/compilation.h"

#include <cstdarg>
#include <cstdio>

#include "engine/compiler/parser.h"
#include "engine/runtime/builtin_commands.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/thread_stack.h"

namespace kestrel {

namespace {

std::string formatted(const char* format, va_list arguments) {
    char message[kErrorMessageCapacity];
    std::vsnprintf(message, sizeof message, format, arguments);
    return message;
}

// Stack kept free below the deepest level the nesting limit allows: the frames between two checks, an error's
// formatting and unwinding. AddressSanitizer makes frames several times larger.
#if defined(__SANITIZE_ADDRESS__)
#define KESTREL_LARGE_FRAMES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTREL_LARGE_FRAMES 1
#endif
#endif
#ifdef KESTREL_LARGE_FRAMES
constexpr std::uintptr_t kStackReserve = 512 * 1024;
#else
constexpr std::uintptr_t kStackReserve = 192 * 1024;
#endif

}  // namespace

std::string compileErrorText(int32_t line, const std::string& sourceName, const char* message) {
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "Line %d of file '", line);
    return prefix + sourceName + "': " + message;
}

void throwCompileError(int32_t line, const std::string& sourceName, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string message = formatted(format, arguments);
    va_end(arguments);
    throw CompileError{kErrParse, compileErrorText(line, sourceName, message.c_str())};
}

void throwBuildError(int code, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string message = formatted(format, arguments);
    va_end(arguments);
    throw CompileError{code, std::move(message)};
}

NestingLimit::NestingLimit() {
    // On a stack whose bounds are unknown no level is taken: the walk ends with its error, never past the stack's end.
    const std::uintptr_t bottom = callingThreadStackBottom();
    stackFloor_ = bottom != 0 ? bottom + kStackReserve : UINTPTR_MAX;
}

namespace {

TypeDesc builtinType(BuiltinValue kind, ClassSymbol& objectClass) {
    switch (kind) {
        case BuiltinValue::INT: return TypeDesc(kTypeInt);
        case BuiltinValue::STRING: return TypeDesc(kTypeString);
        case BuiltinValue::OBJECT: return TypeDesc(kTypeScriptClass, &objectClass);
        default: return TypeDesc(kTypeVoid);
    }
}

// The function symbol of a built-in command, its object parameters and result typed as the root class "Object".
std::unique_ptr<FuncSymbol> builtinSymbol(int32_t builtinId, const BuiltinDeclaration& declaration,
                                          ClassSymbol& objectClass) {
    auto symbol = std::make_unique<FuncSymbol>(declaration.name, builtinType(declaration.result, objectClass), "", -1);
    symbol->isBuiltin = true;
    symbol->functionIndex = builtinId;
    SlotCounts counts{};
    std::vector<std::unique_ptr<VarSymbol>> parameters;
    for (const BuiltinParameter& parameter : declaration.parameters) {
        auto variable = std::make_unique<VarSymbol>(parameter.name, builtinType(parameter.kind, objectClass),
                                                    STORAGE_LOCAL);
        ++counts[static_cast<std::size_t>(valueClassOf(variable->type))];
        parameters.push_back(std::move(variable));
    }
    symbol->setParameters(std::move(parameters));
    symbol->setParamCounts(counts);
    symbol->setLocalCounts(counts);
    return symbol;
}

bool declaresVariables(const CommandSet& set) {
    if (!set.globals.empty()) return true;
    for (const std::unique_ptr<CommandSet>& included : set.includedSets) {
        if (declaresVariables(*included)) return true;
    }
    return false;
}

}  // namespace

Compilation::Compilation(const CommandSet* set, IncludeResolver includes)
    : commandSet(set), commandSetHasVariables(set != nullptr && declaresVariables(*set)) {
    scanner.includeResolver = std::move(includes);
    scanner.setOptions(options());
    const SymbolPool::Active active(symbols);
    const std::vector<BuiltinCommand>& builtins = engine().builtinCommands;
    for (std::size_t id = 0; id < builtins.size(); ++id) {
        if (!builtins[id].declaration.name) continue;
        builtinCommands.push_back(
            builtinSymbol(static_cast<int32_t>(id), builtins[id].declaration, classes.objectClass()));
        functions.addBuiltin(builtinCommands.back().get());
    }
}

const CommandSetOptions& Compilation::options() const {
    static const CommandSetOptions none;
    return commandSet != nullptr ? commandSet->options : none;
}

void Compilation::parse(std::string_view text, std::string sourceName) {
    const SymbolPool::Active active(symbols);
    // The scanner reads the text where it is, which outlives the parse; each pass reads it afresh from its start.
    scanner.beginSourceFile(sourceName);
    scanner.setInput(text);
    // The declaration pass's tree is dropped once read (the symbols it declared keep no node): its room takes the
    // full pass's nodes.
    const AstArena::Mark start = nodes.mark();
    // An error reported while the parse goes on ends the compilation at the next node made, or at the end of the
    // pass that reported it: the full pass does not run after an error of the declaration pass.
    scanner.reportedError.reset();
    for (int pass = 1; pass <= 2; ++pass) {
        if (pass == 2) {
            nodes.release(start);
            if (sink != nullptr) sink->declarationsRead();
        }
        scanner.setCompilePass(pass);
        scanner.beginSourceFile(sourceName);
        scanner.docCommentsEnabled = collectDocumentation;
        line = 0;
        parseScript(*this);
        stopAtReportedError();
    }
    scanner.releaseInput();
}

const std::string* Compilation::keepSourceName(std::string name) {
    if (sourceNames_.empty() || sourceNames_.back() != name) sourceNames_.push_back(std::move(name));
    return &sourceNames_.back();
}

void Compilation::bodyRead(FuncSymbol& function) {
    if (sink == nullptr) return;
    const auto parsed = parsedFunctions.find(&function);
    sink->bodyRead(function, parsed->second);
    parsedFunctions.erase(parsed);
    parameterVariables.clear();
}

void Compilation::mainRead(FuncSymbol& main) {
    if (sink == nullptr) return;
    const auto parsed = parsedFunctions.find(&main);
    sink->mainRead(main, parsed->second);
    parsedFunctions.erase(parsed);
}

void Compilation::fail(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string message = formatted(format, arguments);
    va_end(arguments);
    throwCompileError(line, scanner.currentSourceName, "%s", message.c_str());
}

void Compilation::report(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string message = formatted(format, arguments);
    va_end(arguments);
    scanner.reportedError = compileErrorText(line, scanner.currentSourceName, message.c_str());
}

void Compilation::stopAtReportedError() const {
    // The recorded text already holds its position: it is thrown as it stands.
    if (scanner.reportedError) throw CompileError{kErrParse, *scanner.reportedError};
}

void Compilation::failAt(int32_t atLine, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string message = formatted(format, arguments);
    va_end(arguments);
    throwCompileError(atLine, scanner.currentSourceName, "%s", message.c_str());
}

}  // namespace kestrel
