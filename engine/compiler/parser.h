// The script parser: a recursive descent over the script language with one semantic action per construct. In the
// declaration pass it declares function heads; in the full pass it builds every body as a typed syntax tree and
// declares variables and constants. The first error ends the parse.
#pragma once

namespace kestrel {

// Parses the scanner's current input in the scanner's current pass: 0 when accepted, 1 after an error (reported),
// 2 when the nesting of the source exhausted the parser's depth ("parser stack overflow").
int parseScript();

// The per-pass reset of the parser's own state: no current function, declarations exported, no lookahead.
void resetParserPassState();

// How deep constructs may nest (statements within statements, expressions within expressions).
inline constexpr int kMaxParseDepth = 400;

}  // namespace kestrel
