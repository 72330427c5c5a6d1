// The front end of a compilation: both passes of scanner and parser over a script text against the command set
// of the compilation, with the records the front end keeps for each script function.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/runtime/symbol_table.h"

namespace kestrel {

struct AstNode;

// What the front end keeps of a script function besides its symbol.
struct ParsedFunction {
    AstNode* body = nullptr;
    std::vector<std::unique_ptr<VarSymbol>> locals;  // the locals after the parameters
    std::string sourceName;                          // the source the function was declared in
};

// Records of the script functions of the compilation, by symbol.
std::unordered_map<const FuncSymbol*, ParsedFunction>& functionRecords();

// Empties the compiler's tables together with the front end's records and syntax trees.
void clearFrontEndTables();

// The per-pass reset: source-file flag, pending class and field annotations, line counter, documentation texts;
// in the declaration pass also every table.
void resetParserState();

// Runs the parser over a text held in memory in the scanner's current pass; true when it was accepted.
bool parseScriptText(std::string_view text);

// Both passes over a script text against compileCommandSet, under the source name "<string>". True when the
// front end accepted the script with no error recorded; otherwise the tables are emptied and the error is set.
bool compileScriptText(std::string_view text);

}  // namespace kestrel
