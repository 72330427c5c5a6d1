// Compile-error reporting shared by the whole front end: every message gets the scanner's line and source name in
// front of it and becomes the engine's last error with the parse code.
#pragma once

namespace kestrel {

// Formats the message, prefixes "Line %d of file '%s': " with the scanner's position and sets error code 2. Each
// report replaces an earlier one.
void reportCompileError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The parser's syntax-error report: recorded only when no engine error is recorded yet, so the first error wins.
void parserErrorHook(const char* text);

// True while an engine error is recorded (the front end stops building nodes then).
bool compileErrorRecorded();

}  // namespace kestrel
