// Both passes of the front end over a script text.
#include "engine/compiler/front_end.h"

#include "engine/compiler/ast.h"
#include "engine/compiler/compile_error.h"
#include "engine/compiler/parser.h"
#include "engine/compiler/scanner.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/compiler_tables.h"
#include "engine/runtime/error_state.h"

namespace kestrel {

// Runs the parser twice over a script text held in memory and keeps per-function records between
// the passes. The passes share the scanner and the tables: the declaration pass empties them, the
// other builds on what it left. The function-local map gives all callers the same records until
// they are cleared.
std::unordered_map<const FuncSymbol*, ParsedFunction>& functionRecords() {
    static std::unordered_map<const FuncSymbol*, ParsedFunction> records;
    return records;
}

void clearFrontEndTables() {
    functionRecords().clear();
    clearCompilerTables();
    astArena().clear();
    scanner().pendingModuleAnnotations.clear();
}

void resetParserState() {
    Scanner& source = scanner();
    source.sourceFileChanged = false;
    source.pendingClassAnnotations.clear();
    source.pendingFieldAnnotations.clear();
    source.currentLine = 0;
    // The pass must already be set here; emptying the tables in the other pass would lose the
    // declarations.
    if (source.isDeclarationPass() == 1) {
        clearFrontEndTables();
    }
    resetParserPassState();
    source.moduleDocText.clear();
    source.fieldDocText.clear();
    source.declarationDocText.clear();
    source.docCommentsEnabled = false;
}

bool parseScriptText(std::string_view text) {
    Scanner& source = scanner();
    source.setInput(text);
    const int result = parseScript();
    source.releaseInput();
    return result == 0;
}

bool compileScriptText(std::string_view text) {
    Scanner& source = scanner();
    source.setOptions(compileCommandSet != nullptr ? compileCommandSet->options : CommandSetOptions{});
    for (int pass = 1; pass <= 2; ++pass) {
        source.setCompilePass(pass);
        source.beginSourceFile("<string>");
        resetParserState();
        // A recorded error counts only after pass 2, where it fails even a text the parser
        // accepted.
        if (!parseScriptText(text) || (pass == 2 && compileErrorRecorded())) {
            clearFrontEndTables();
            return false;
        }
    }
    return true;
}

}  // namespace kestrel
