// The script scanner: turns the bytes of a script (a text held in memory and the files it includes) into tokens for
// the parser, in the declaration pass (only what declarations need; function bodies skipped) or the full pass, under
// the language options of the command set compiled against. Each compilation has its own; an error it finds is
// thrown as a CompileError naming the line the offending token starts on.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/compiler/tokens.h"
#include "engine/runtime/annotation.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/include_budget.h"

namespace kestrel {

// The semantic value of the last token.
struct TokenValue {
    int32_t line = 0;         // the source line the token starts on, 1 for the first line of its source
    int32_t intValue = 0;     // integer literals; 1 for the two-word "Method New" and "Method Delete" of pass 2
    float floatValue = 0.0f;  // float literals
    // Names as written, decoded string literals, an included file's name. It points into the scanner's texts and
    // holds only until the next token is scanned: a caller that keeps it copies it first.
    std::string_view text;
    AnnotationList annotations;  // pass-1 Type: the pending class annotations; Field: the pending field annotations
    std::optional<std::string> docText;  // Field, when documentation is collected
};

// Finds an included script by the name written in its Include line; the path to open, or nothing.
using IncludeResolver = std::function<std::optional<std::string>(const std::string& name)>;

class Scanner {
public:
    Scanner() { setOptions(CommandSetOptions{}); }
    Scanner(const Scanner&) = delete;  // it points into the texts it holds
    Scanner& operator=(const Scanner&) = delete;

    // Start conditions; which pass each belongs to decides isDeclarationPass.
    enum Condition : int {
        MAIN = 0,
        DECL_TOP = 1,
        DECL_FUNCTION_HEADER = 2,
        DECL_FUNCTION_BODY = 3,
        DECL_METHOD_HEADER = 4,
        DECL_METHOD_BODY = 5,
        DECL_CLASS_HEADER = 6,
        DECL_CLASS_BODY = 7,
        DECL_INCLUDE = 8,
        DECL_USING = 18,
        MAIN_INCLUDE = 20,
    };

    // Included files open at once, the including sources not counted.
    static constexpr int kMaxIncludeDepth = 20;

    // Pass 1 starts the declaration conditions, pass 2 the full token set.
    void setCompilePass(int pass);
    // 1 while a declaration-pass condition is current, else 2.
    int isDeclarationPass() const;

    // Makes name the current source for a new pass: line 0, no include levels, input read afresh, no pending class
    // or field annotations and no documentation texts.
    void beginSourceFile(std::string name);
    // Makes the text the current input of the main source. It is read where it is, so it must stay in place until
    // releaseInput or the next setInput; a carriage return in it reads as a blank.
    void setInput(std::string_view text);
    // Drops the input of every source.
    void releaseInput();

    // The next token code; its semantic value is left in value.
    int scanToken();

    // The current source's name as markers and line tables record it: the part after the last "/" or "\".
    std::string currentSourceDisplayName() const;

    // The language options that switch tokens on: those of the command set compiled against.
    const CommandSetOptions& options() const { return options_; }
    void setOptions(const CommandSetOptions& options);

    TokenValue value;
    int currentLine = 0;  // newlines consumed so far in the current source
    std::string currentSourceName;
    bool sourceFileChanged = false;  // raised on every switch into or out of an included file
    // A compile error reported while scanning and parsing went on (its whole text, position in front): a later
    // report replaces it, a syntax error does not, and the compilation fails with it at the next node made or at
    // the end of the pass (Compilation::stopAtReportedError).
    std::optional<std::string> reportedError;

    AnnotationList pendingClassAnnotations;
    AnnotationList pendingFieldAnnotations;
    AnnotationList pendingModuleAnnotations;
    std::string moduleDocText;
    std::string declarationDocText;
    std::string fieldDocText;
    bool docCommentsEnabled = false;

    IncludeResolver includeResolver;  // none: every Include fails with "not found"

private:
    struct Source {
        std::string_view text;  // what is scanned: the caller's text, or the contents of an included file
        std::unique_ptr<const std::vector<uint8_t>> file;  // an included file's contents; none for the main source
        std::size_t fastEnd = 0;  // the text's fastEnd_, found once
        std::size_t pos = 0;  // where scanning goes on once the source is current again
        std::string name;
        int savedLine = 0;  // line counter of the including source at its Include line
    };

    // The current source is read through text_, size_ and pos_. Nothing follows its last byte: every read is bounded
    // by size_, but for the token loop's fast path before fastEnd_ (see fastEndOf).
    void enterCurrentSource();
    bool atEnd() const { return pos_ >= size_; }
    char peek(std::size_t ahead = 0) const { return pos_ + ahead < size_ ? text_[pos_ + ahead] : '\0'; }
    void advance(std::size_t count = 1) { pos_ += count; }
    std::size_t find(char c, std::size_t from) const;  // std::string::npos when c is not there
    bool matchWordAt(std::size_t offset, std::string_view lowerWord) const;
    std::size_t identifierLengthAt(std::size_t offset) const;
    std::size_t blanksAt(std::size_t offset) const;
    std::string takeText(std::size_t length);

    int endOfInput();
    int scanTokenClearingExtras();
    int scanCommonWord(const char* p, std::size_t length, std::size_t slot);
    int scanTokenByRules();
    int scanFullToken();
    int scanClassHeaderToken();
    int scanSkippingTop();
    int scanSkippingBody(std::string_view endWord);
    int scanIncludeLine();
    int scanUsingLine();
    int scanWord();
    int scanNumber();
    int scanStringLiteral();
    int scanSymbol(bool& produced);
    bool skipQuoted();
    void skipTextOrQuote();
    void skipContinuationOrDot();
    bool tryBlockComment();
    void skipBlockComment();
    int lineContinuation();
    void skipComment(int docKind);
    int annotation(bool inClassBody);
    void skipMainAnnotation();
    bool isCommentStart(char c) const;
    [[noreturn]] void fail(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    // Reports a compile error at the current token's line and scans on.
    void report(const char* format, ...) __attribute__((format(printf, 2, 3)));

    std::vector<Source> sources_;
    const char* text_ = "";
    std::size_t size_ = 0;
    std::size_t fastEnd_ = 0;  // the token loop's fast path takes the tokens that start before it
    std::size_t pos_ = 0;
    Condition condition_ = MAIN;
    Condition includeReturn_ = MAIN;  // the condition an Include line came from
    CommandSetOptions options_;
    // By keyword (in the order of the scanner's keyword table): the token the full pass's common path gives it under
    // the options, or -1 when the rules take it. Made by setOptions.
    std::array<int16_t, 128> commonKeywordTokens_{};
    int32_t tokenLine_ = 0;  // the line the token being scanned starts on
    std::string ownText_;    // the text of a token that is not in the source as written (decoded, an include name)
    bool valueExtras_ = false;  // value holds annotations or documentation, cleared with the next token
    IncludeBudget includeBudget_;  // the Include lines of both passes of the compile
};

}  // namespace kestrel
