// The one text sink of the code generators: writes to an open C stream or appends to a text, puts one tab per
// indent level before the first text of a line, and writes every line feed as carriage return and line feed, the
// line end of the generated sources.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/codemodel/node_base.h"

namespace kestrel {

class CodeWriter {
public:
    // Writes to the open stream, which stays the caller's to close.
    explicit CodeWriter(std::FILE* file) : file_(file) {}
    // Appends to the text, which must outlive the writer.
    explicit CodeWriter(std::string* text) : text_(text) {}

    // Pending indentation, then the text (nothing for a null text).
    CodeWriter& writeText(const char* text);
    CodeWriter& writeString(const std::string& text);
    // Pending indentation, then the value as "%d".
    CodeWriter& writeInt(int32_t value);
    // Pending indentation, then the value widened to double as "%f" (six decimals), whatever the C locale.
    CodeWriter& writeFloat(float value);
    // Prints the node with this writer; a null node prints nothing.
    CodeWriter& writeNode(NodeRef node);
    // Ends the line; the next write indents.
    CodeWriter& newLine();
    CodeWriter& indent();
    CodeWriter& unindent();
    void setIndentLevel(int level) { indentLevel_ = level; }

    bool atLineStart() const { return atLineStart_; }
    int indentLevel() const { return indentLevel_; }
    // The bytes written so far, line ends counted as the two they are.
    std::size_t bytesWritten() const { return bytesWritten_; }

private:
    void beginWrite();
    void put(std::string_view text);

    std::FILE* file_ = nullptr;
    std::string* text_ = nullptr;
    bool atLineStart_ = true;
    int indentLevel_ = 0;  // may go below 0, which indents nothing
    std::size_t bytesWritten_ = 0;
};

// Stream-style writing: writer << "text" << node << nl << indent ...
struct NewLineMarker {};
struct IndentMarker {};
struct UnindentMarker {};
inline constexpr NewLineMarker nl{};
inline constexpr IndentMarker indent{};
inline constexpr UnindentMarker unindent{};

inline CodeWriter& operator<<(CodeWriter& w, const char* text) { return w.writeText(text); }
inline CodeWriter& operator<<(CodeWriter& w, const std::string& text) { return w.writeString(text); }
inline CodeWriter& operator<<(CodeWriter& w, int32_t value) { return w.writeInt(value); }
inline CodeWriter& operator<<(CodeWriter& w, float value) { return w.writeFloat(value); }
inline CodeWriter& operator<<(CodeWriter& w, NodeRef node) { return w.writeNode(node); }
inline CodeWriter& operator<<(CodeWriter& w, NewLineMarker) { return w.newLine(); }
inline CodeWriter& operator<<(CodeWriter& w, IndentMarker) { return w.indent(); }
inline CodeWriter& operator<<(CodeWriter& w, UnindentMarker) { return w.unindent(); }

}  // namespace kestrel
