// One compilation: everything the compiler keeps while it turns one script into a module (the command set compiled
// against, the scanner, the tables, the syntax trees, the records of the script's functions), made per compile and
// passed down through the front end and the module builder. Compile errors travel as CompileError exceptions and
// become the engine's last error once, where the compilation was started.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/compiler/ast.h"
#include "engine/compiler/compiler_tables.h"
#include "engine/compiler/scanner.h"

namespace kestrel {

class CommandSet;
struct CommandSetOptions;

// A failed compilation: the engine error code (2 for the front end, 1 for the module builder's own failures) and
// the whole message, position included.
struct CompileError {
    int code;
    std::string message;
};

// A compile error's text: "Line %d of file '%s': " in front of the message.
std::string compileErrorText(int32_t line, const std::string& sourceName, const char* message);
// Throws code 2 with "Line %d of file '%s': " in front of the formatted message.
[[noreturn]] void throwCompileError(int32_t line, const std::string& sourceName, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Throws the code with the formatted message as it is.
[[noreturn]] void throwBuildError(int code, const char* format, ...) __attribute__((format(printf, 2, 3)));

// How deep the compiler's recursive walks (nested statements and expressions in the parser, their code in the code
// generator) may go: a nesting depth, and the room left on the calling thread's stack, so that a deeply nested
// script is a compile error on any thread instead of overflowing its stack. Compiles start on a stack with room
// (runWithDeepStack), so the guard ends only scripts that nest deeply.
class NestingLimit {
public:
    static constexpr int kMaxDepth = 10000;

    // Measures the stack of the calling thread, which must be the one that compiles.
    NestingLimit();

    // One level deeper; false (and no level taken) beyond the depth or when the stack runs short. Inline, as the
    // test below: the parser and the code generator ask once a node.
    bool enter() {
        if (depth_ >= kMaxDepth || !stackRoomLeft()) {
            return false;
        }
        ++depth_;
        return true;
    }
    void leave() { --depth_; }
    // False when the stack of the calling thread runs short.
    bool stackRoomLeft() const { return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) > stackFloor_; }

private:
    int depth_ = 0;
    std::uintptr_t stackFloor_ = 0;
};

// What the front end keeps of a script function besides its symbol once the full pass has read its body.
struct ParsedFunction {
    AstNode* body = nullptr;
    std::vector<std::unique_ptr<VarSymbol>> locals;  // the locals after the parameters
};

// Takes the script's functions as the full pass reads their bodies, so that each is built while its tree is fresh
// and the tree's nodes are reused for the next; without one the compilation keeps every tree in parsedFunctions.
// The main program comes item by item (its statements, and markers of source-file changes) as the full pass reads
// the top level, and its tree is never kept whole.
class FunctionSink {
public:
    // Every declaration is known: called once the declaration pass is done, before the full pass.
    virtual void declarationsRead() = 0;
    // The full pass has read the function's body; the record (its tree and locals) is gone after the call.
    virtual void bodyRead(FuncSymbol& function, const ParsedFunction& parsed) = 0;
    // The full pass has read the next item of the main program; its nodes are gone after the call.
    virtual void mainItemRead(const AstNode& item) = 0;
    // The full pass has read the whole top level: the record holds the main program's locals and what is left of
    // its body (a trailing empty statement, whose line its closing instructions take, or none); gone after the call.
    virtual void mainRead(FuncSymbol& main, const ParsedFunction& rest) = 0;

protected:
    ~FunctionSink() = default;
};

class Compilation {
public:
    // A compilation against the command set (none: no host symbols and no language options); included files are
    // read through the resolver.
    explicit Compilation(const CommandSet* commandSet, IncludeResolver includes = {});
    Compilation(const Compilation&) = delete;
    Compilation& operator=(const Compilation&) = delete;

    // Both passes of scanner and parser over the script text under the source name; throws CompileError.
    void parse(std::string_view text, std::string sourceName = "<string>");

    // The full pass has read the function's body into its record: with a sink the sink takes it and the record
    // goes (its room serves what comes next), else the record stays.
    void bodyRead(FuncSymbol& function);
    // The same for the main program, whose items a sink took as they were read.
    void mainRead(FuncSymbol& main);

    // Keeps the name of the source a function is declared in for as long as the compilation, each name of a run of
    // functions from one source once: the function symbols hold it by reference.
    const std::string* keepSourceName(std::string name);

    // The language options of the command set.
    const CommandSetOptions& options() const;

    // Throws a compile error at the current line of the current source.
    [[noreturn]] void fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The same at the given line.
    [[noreturn]] void failAt(int32_t atLine, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Reports a compile error at the current line and goes on (Scanner::reportedError): a later report replaces it,
    // and the compilation fails with it at the next node made or at the end of the pass.
    void report(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Throws the error reported while the parse went on, when there is one.
    void stopAtReportedError() const;

    // The symbols the compile makes while it builds its tables and parses come from its pool (first: it goes last).
    SymbolPool symbols;
    const CommandSet* commandSet;
    // Whether the command set or a set it includes declares globals or constants: variable lookups ask it only then.
    bool commandSetHasVariables = false;
    Scanner scanner;
    AstArena nodes;
    Scope scope;
    FunctionTable functions;
    std::vector<std::unique_ptr<FuncSymbol>> builtinCommands;  // the engine's built-in commands, in `functions`
    ClassTable classes;
    ImportedModuleTable imports;
    MethodSlotTable methodSlots;
    std::unordered_map<const FuncSymbol*, ParsedFunction> parsedFunctions;
    // The variables the parameters are in the bodies of parsedFunctions (the function symbols keep only records of
    // their parameters): with a sink, those of the body being read, else of every body.
    std::vector<std::unique_ptr<VarSymbol>> parameterVariables;
    NestingLimit nesting;
    FunctionSink* sink = nullptr;
    // Whether the scanner collects documentation comments (for the documentation writer); ordinary compiles don't.
    bool collectDocumentation = false;

    // The source line of the construct being read: the line of the token the parser took last. Nodes made now take
    // it, and the compile errors of the actions name it.
    int32_t line = 0;
    // The type whose body is being read, and the function, method, constructor or destructor whose body is being
    // read in the full pass; none outside them. Inside a class, names resolve to its fields and methods on Self.
    ClassSymbol* currentClass = nullptr;
    FuncSymbol* currentFunction = nullptr;
    // Numbers the enumerator variables of EachIn loops ("_tmpEnumerator1", ...). Per compilation: with variable
    // information the names are in the module file, which must not depend on what the process compiled before.
    int eachInCounter = 0;

private:
    std::deque<std::string> sourceNames_;
};

}  // namespace kestrel
