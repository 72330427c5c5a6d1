// The script parser: a recursive descent over the script language with one semantic action per construct. In the
// declaration pass it declares function heads; in the full pass it builds every body as a typed syntax tree and
// declares variables and constants. The first error ends the parse.
#pragma once

namespace kestrel {

class Compilation;

// Parses the compilation's scanner input in the scanner's current pass; a syntax or semantic error is thrown as a
// CompileError ("parser stack overflow" when the source nests beyond the compilation's nesting limit).
void parseScript(Compilation& compilation);

}  // namespace kestrel
