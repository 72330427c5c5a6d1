// The indenting code writer.
#include "engine/codemodel/code_writer.h"

#include <charconv>

namespace kestrel {

// Turns text, numbers and nodes into output with tab indentation and two-byte line ends. The text
// and number writers first call beginWrite for the pending tabs and then put, the one place that
// reaches the string or stream and counts bytes. put leaves the line-start flag alone, so a line
// feed inside a text starts a line without tabs; newLine is what makes the next write indent.
void CodeWriter::put(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t lf = text.find('\n', start);
        const std::string_view run =
            text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
        if (text_) {
            text_->append(run);
            if (lf != std::string_view::npos) text_->append("\r\n");
        } else if (file_) {
            std::fwrite(run.data(), 1, run.size(), file_);
            if (lf != std::string_view::npos) std::fwrite("\r\n", 1, 2, file_);
        }
        // Counts the expanded line end: "a\nb" adds 1 + 2 and then 1, so 4 bytes for 3 characters.
        bytesWritten_ += run.size() + (lf != std::string_view::npos ? 2 : 0);
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
}

void CodeWriter::beginWrite() {
    if (atLineStart_) {
        for (int level = 0; level < indentLevel_; ++level) {
            put("\t");
        }
        // Cleared even when the text that follows is empty or null, so such a write still uses up
        // the line's tabs.
        atLineStart_ = false;
    }
}

CodeWriter& CodeWriter::writeText(const char* text) {
    beginWrite();
    if (text) put(text);
    return *this;
}

CodeWriter& CodeWriter::writeString(const std::string& text) {
    beginWrite();
    put(text);
    return *this;
}

CodeWriter& CodeWriter::writeInt(int32_t value) {
    char buffer[16];
    // to_chars writes no terminating zero, so the length comes from the end pointer; the longest
    // value, -2147483648, takes 11 of the 16 characters.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    beginWrite();
    put(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    return *this;
}

CodeWriter& CodeWriter::writeFloat(float value) {
    // Fixed notation with six decimals, exactly rounded like "%f" in the C locale. 400 characters hold the
    // longest float in this form.
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                   std::chars_format::fixed, 6).ptr;
    beginWrite();
    put(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    return *this;
}

CodeWriter& CodeWriter::writeNode(NodeRef node) {
    // No beginWrite here: the node's own writes put the tabs, and a node that prints nothing
    // leaves them pending.
    if (node) node->gen(*this);
    return *this;
}

CodeWriter& CodeWriter::newLine() {
    // Goes straight to put, so an empty line carries no tabs.
    put("\n");
    atLineStart_ = true;
    return *this;
}

CodeWriter& CodeWriter::indent() {
    ++indentLevel_;
    return *this;
}

CodeWriter& CodeWriter::unindent() {
    // Not clamped: from level -1 it takes two indents to get one tab again.
    --indentLevel_;
    return *this;
}

}  // namespace kestrel
